# The port-file decoder, fed arbitrary bytes. Seeds: fuzz/seeds/port_file, a
# few ports cut from PlacesData/Sitemere_PlacesData.bundle/ports.json: the
# whole file makes every input as long and the runs slow.
wayvista_fuzzer(port_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PortFileFuzzer.cpp DomainFuzz)
