# The check of a store file before it is opened for writing, fed arbitrary
# bytes as a database and, at times, a rollback journal beside it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3_FUZZ REQUIRED IMPORTED_TARGET sqlite3)
wayvista_sources(store_fuzz_sources ${PROJECT_SOURCE_DIR}/platform/store)
wayvista_fuzz_sources(StoreFuzzLayer SOURCES ${store_fuzz_sources} ${PROJECT_SOURCE_DIR}/records/StoreSchema.cpp
                      LIBS DomainFuzz PkgConfig::SQLITE3_FUZZ)
wayvista_fuzzer(store_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/StoreFileFuzzer.cpp StoreFuzzLayer)
