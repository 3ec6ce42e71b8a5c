# The settings files: the defaults suite and the shared suite of the
# application group with the widget snapshot in it, fed arbitrary bytes.
wayvista_sources(defaults_fuzz_sources ${PROJECT_SOURCE_DIR}/platform/defaults)
wayvista_fuzz_sources(DefaultsFuzzLayer SOURCES ${defaults_fuzz_sources})
wayvista_fuzzer(defaults_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/DefaultsFileFuzzer.cpp DefaultsFuzzLayer)
wayvista_fuzzer(shared_defaults_fuzzer ${CMAKE_CURRENT_LIST_DIR}/SharedDefaultsFuzzer.cpp DefaultsFuzzLayer DomainFuzz)
