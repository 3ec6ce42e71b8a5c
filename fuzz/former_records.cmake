# The move of the records from the folder used before into the application
# group's folder, fed a description of what lies in both folders, built from
# each input in a scratch folder. Seeds: fuzz/seeds/former_records.
wayvista_fuzz_sources(FormerRecordsFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/Wayvista/app/StoreLocation.cpp
                      LIBS RecordsFuzzLayer DefaultsFuzzLayer)
wayvista_fuzzer(former_records_fuzzer ${CMAKE_CURRENT_LIST_DIR}/FormerRecordsFuzzer.cpp FormerRecordsFuzzLayer)
