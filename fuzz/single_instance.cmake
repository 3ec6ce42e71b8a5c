# The running program's single-instance socket, fed arbitrary bytes by a
# local client. Seeds: fuzz/seeds/single_instance.
# The whole instance layer, so a new file of it cannot leave this target
# unlinked, and the private folder its socket lies in and the lock beside it.
wayvista_sources(instance_fuzz_sources ${PROJECT_SOURCE_DIR}/platform/instance)
wayvista_fuzz_sources(SingleInstanceFuzzLayer SOURCES ${instance_fuzz_sources}
                      ${PROJECT_SOURCE_DIR}/platform/defaults/PrivateFolder.cpp
                      ${PROJECT_SOURCE_DIR}/platform/defaults/FileLock.cpp LIBS Qt6::Network)
wayvista_fuzzer(single_instance_fuzzer ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceFuzzer.cpp SingleInstanceFuzzLayer)
