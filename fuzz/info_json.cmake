# The reader of a program's Info.json, fed arbitrary bytes. Seeds:
# fuzz/seeds/info_json, Wayvista/Info.json and WayvistaWidget/Info.json among
# them.
wayvista_fuzz_sources(BundleInfoFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/bundle/BundleInfo.cpp)
wayvista_fuzzer(info_json_fuzzer ${CMAKE_CURRENT_LIST_DIR}/InfoJsonFuzzer.cpp BundleInfoFuzzLayer)
