# The photo metadata reader (exiv2 underneath), fed arbitrary bytes. Seeds:
# fuzz/seeds/photo_metadata, real photos that make-test-photos writes.
#
# Only our reader is instrumented. Debian ships exiv2 as a compiled shared
# library alone (no static archive, no instrumented build), so its parsing
# code cannot be compiled with coverage here: the fuzzer steers by our
# file's branches, and the sanitizers check our side of each call into
# exiv2 (inside it, only what passes through the C library's memory calls).
# Instrumenting exiv2 would mean building it from its source package as part
# of this build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(EXIV2_FUZZ REQUIRED IMPORTED_TARGET exiv2)

add_library(PhotoMetadataFuzzLayer STATIC ${PROJECT_SOURCE_DIR}/platform/photos/PhotoMetadata.cpp
                                          ${PROJECT_SOURCE_DIR}/platform/photos/CheckedFileIo.cpp)
target_include_directories(PhotoMetadataFuzzLayer PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(PhotoMetadataFuzzLayer PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(PhotoMetadataFuzzLayer PUBLIC Qt6::Core PRIVATE PkgConfig::EXIV2_FUZZ)

wayvista_fuzzer(photo_metadata_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PhotoMetadataFuzzer.cpp PhotoMetadataFuzzLayer)
