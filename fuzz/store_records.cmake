# The records of a store that passes the file check: a store of one record of
# each kind is made at the start, and each input overwrites its cells with
# values of any storage class before it is checked, opened, loaded and read
# field by field. Seeds: fuzz/seeds/store_records; an empty input reads the
# store as made.
wayvista_sources(records_fuzz_sources ${PROJECT_SOURCE_DIR}/records)
list(FILTER records_fuzz_sources EXCLUDE REGEX "/StoreSchema\\.cpp$") # already in the store's layer
wayvista_fuzz_sources(RecordsFuzzLayer SOURCES ${records_fuzz_sources} LIBS StoreFuzzLayer)
wayvista_fuzzer(store_records_fuzzer ${CMAKE_CURRENT_LIST_DIR}/StoreRecordsFuzzer.cpp RecordsFuzzLayer)
