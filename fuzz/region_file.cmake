# The region-file decoder and the atlas index, fed arbitrary bytes. The domain
# sources it reaches are compiled again with coverage and sanitizers.
wayvista_sources(region_file_domain_sources
  ${PROJECT_SOURCE_DIR}/domain/regions ${PROJECT_SOURCE_DIR}/domain/geo ${PROJECT_SOURCE_DIR}/domain/support)
add_library(RegionFileFuzzDomain STATIC ${region_file_domain_sources})
target_include_directories(RegionFileFuzzDomain PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(RegionFileFuzzDomain PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(RegionFileFuzzDomain PUBLIC Qt6::Core Qt6::Gui)

wayvista_fuzzer(region_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/RegionFileFuzzer.cpp RegionFileFuzzDomain)
