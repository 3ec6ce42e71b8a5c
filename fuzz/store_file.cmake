# The check of a store file before it is opened for writing, fed arbitrary
# bytes as a database and, at times, a rollback journal or a write-ahead log
# beside it. An input is a shape byte (0 alone, 1 journal, 2 log), then the
# database and the file beside it as two halves of one length (the shorter
# padded with zeros). Seeds: fuzz/seeds/store_file, small stores (page size
# 512) that make-store-seeds writes: one alone, one with the hot journal of
# a writer killed in a transaction, and one with the log of a writer killed
# before a checkpoint.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3_FUZZ REQUIRED IMPORTED_TARGET sqlite3)
wayvista_sources(store_fuzz_sources ${PROJECT_SOURCE_DIR}/platform/store)
wayvista_fuzz_sources(StoreFuzzLayer SOURCES ${store_fuzz_sources} ${PROJECT_SOURCE_DIR}/records/StoreSchema.cpp
                      LIBS DomainFuzz PkgConfig::SQLITE3_FUZZ PlatformDefaults)
wayvista_fuzzer(store_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/StoreFileFuzzer.cpp StoreFuzzLayer)

# Not among the fuzzers: run by fuzz/seeds/make-seeds.
add_executable(make-store-seeds EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/seeds/StoreSeeds.cpp)
target_include_directories(make-store-seeds PRIVATE ${PROJECT_SOURCE_DIR})
target_link_options(make-store-seeds PRIVATE -fsanitize=address,undefined)
target_link_libraries(make-store-seeds PRIVATE RecordsFuzzLayer)
