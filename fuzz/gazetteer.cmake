# The gazetteer reader, fed arbitrary bytes.
wayvista_fuzz_sources(GazetteerFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/geocode/Gazetteer.cpp)
wayvista_fuzzer(gazetteer_fuzzer ${CMAKE_CURRENT_LIST_DIR}/GazetteerFuzzer.cpp GazetteerFuzzLayer)
