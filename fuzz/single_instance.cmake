# The running program's single-instance socket, fed arbitrary bytes by a
# local client. Seeds: fuzz/seeds/single_instance.
wayvista_fuzz_sources(SingleInstanceFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/instance/SingleInstance.cpp
                      LIBS Qt6::Network)
wayvista_fuzzer(single_instance_fuzzer ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceFuzzer.cpp SingleInstanceFuzzLayer)
