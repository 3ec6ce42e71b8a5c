# The walk of the photo library's folders, fed a small tree of folders, files,
# links and FIFOs built from each input in a scratch folder. The metadata
# reader comes along (from the photo metadata target) but is not called.
# Seeds: fuzz/seeds/photo_library.
wayvista_fuzz_sources(PhotoLibraryFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/photos/PhotoLibrary.cpp
                      LIBS PhotoMetadataFuzzLayer)
wayvista_fuzzer(photo_library_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PhotoLibraryFuzzer.cpp PhotoLibraryFuzzLayer)
