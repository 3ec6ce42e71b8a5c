# The place-file decoder, fed arbitrary bytes. The domain sources it reaches
# are compiled again here with coverage and sanitizers so the fuzzer can see
# inside them; the regular Sitemere library stays uninstrumented.
wayvista_sources(place_file_domain_sources
  ${PROJECT_SOURCE_DIR}/domain/places ${PROJECT_SOURCE_DIR}/domain/geo ${PROJECT_SOURCE_DIR}/domain/support)
add_library(PlaceFileFuzzDomain STATIC ${place_file_domain_sources})
target_include_directories(PlaceFileFuzzDomain PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(PlaceFileFuzzDomain PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(PlaceFileFuzzDomain PUBLIC Qt6::Core Qt6::Gui)

wayvista_fuzzer(place_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PlaceFileFuzzer.cpp PlaceFileFuzzDomain)
