# The more-apps feed decoder and validator, fed arbitrary bytes.
wayvista_fuzz_domain(MoreAppsFeedFuzzDomain ${PROJECT_SOURCE_DIR}/moreapps/feed)

wayvista_fuzzer(more_apps_feed_fuzzer ${CMAKE_CURRENT_LIST_DIR}/MoreAppsFeedFuzzer.cpp MoreAppsFeedFuzzDomain)
