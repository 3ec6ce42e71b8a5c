# The photo metadata reader (exiv2 underneath), fed arbitrary bytes. Seed it
# with a few real photos: build/fuzz/tools/photo-testdata/make-test-photos
# <corpus> 4 (from the test preset's build) and pass <corpus> to the fuzzer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(EXIV2_FUZZ REQUIRED IMPORTED_TARGET exiv2)

add_library(PhotoMetadataFuzzLayer STATIC ${PROJECT_SOURCE_DIR}/platform/photos/PhotoMetadata.cpp)
target_include_directories(PhotoMetadataFuzzLayer PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(PhotoMetadataFuzzLayer PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(PhotoMetadataFuzzLayer PUBLIC Qt6::Core PRIVATE PkgConfig::EXIV2_FUZZ)

wayvista_fuzzer(photo_metadata_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PhotoMetadataFuzzer.cpp PhotoMetadataFuzzLayer)
