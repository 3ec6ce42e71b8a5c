# What the more-apps loader keeps beside its cached feed, fed arbitrary bytes
# as the file it reads. Seeds: fuzz/seeds/more_apps_meta, a full record
# ({"etag":"\"a1\"","lastModified":"…","checkedAt":787000000.5,
# "url":"https://…"}) and an empty object among them.
wayvista_sources(more_apps_meta_fuzz_sources ${PROJECT_SOURCE_DIR}/moreapps/feed ${PROJECT_SOURCE_DIR}/moreapps/loader)
wayvista_fuzz_sources(MoreAppsMetaFuzzLayer SOURCES ${more_apps_meta_fuzz_sources} LIBS Qt6::Network PlatformI18n PlatformDefaults)
wayvista_fuzzer(more_apps_meta_fuzzer ${CMAKE_CURRENT_LIST_DIR}/MoreAppsMetaFuzzer.cpp MoreAppsMetaFuzzLayer)
