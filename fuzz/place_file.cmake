# The place-file decoder, fed arbitrary bytes.
wayvista_fuzz_domain(PlaceFileFuzzDomain
  ${PROJECT_SOURCE_DIR}/domain/places ${PROJECT_SOURCE_DIR}/domain/geo ${PROJECT_SOURCE_DIR}/domain/support)

wayvista_fuzzer(place_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PlaceFileFuzzer.cpp PlaceFileFuzzDomain)
