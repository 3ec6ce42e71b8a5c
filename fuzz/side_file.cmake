# The bounded reader of the small files kept beside the records (settings,
# shared defaults, widget placements, the more-apps cache), fed arbitrary
# bytes as a file and its limit. Seeds: fuzz/seeds/side_file, files within,
# at and just past their limit, and an empty one.
wayvista_fuzzer(side_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/SideFileFuzzer.cpp DefaultsFuzzLayer)
