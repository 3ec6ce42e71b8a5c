# The gazetteer reader, fed arbitrary bytes. Seeds: fuzz/seeds/gazetteer, a
# dozen rows cut from Wayvista/resources/gazetteer.json, names with commas
# among them.
wayvista_fuzz_sources(GazetteerFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/geocode/Gazetteer.cpp)
wayvista_fuzzer(gazetteer_fuzzer ${CMAKE_CURRENT_LIST_DIR}/GazetteerFuzzer.cpp GazetteerFuzzLayer)
