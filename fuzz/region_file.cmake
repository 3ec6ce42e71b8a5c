# The region-file decoder and the atlas index, fed arbitrary bytes.
wayvista_fuzz_domain(RegionFileFuzzDomain
  ${PROJECT_SOURCE_DIR}/domain/regions ${PROJECT_SOURCE_DIR}/domain/geo ${PROJECT_SOURCE_DIR}/domain/support)

wayvista_fuzzer(region_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/RegionFileFuzzer.cpp RegionFileFuzzDomain)
