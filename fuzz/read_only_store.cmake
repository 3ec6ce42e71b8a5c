# The opening of a store that can only be read, fed arbitrary bytes as a
# database and, at times, a rollback journal or a write-ahead log beside it,
# shaped as for store_file. Seeds: fuzz/seeds/read_only_store, the stores of
# store_file (make-store-seeds): one alone, one with a hot journal, one with
# the log of a writer killed before a checkpoint.
wayvista_fuzzer(read_only_store_fuzzer ${CMAKE_CURRENT_LIST_DIR}/ReadOnlyStoreFuzzer.cpp StoreFuzzLayer)
