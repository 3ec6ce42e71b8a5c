# The port-file decoder, fed arbitrary bytes. Seed it with a few ports cut
# from PlacesData/Sitemere_PlacesData.bundle/ports.json: the whole file makes
# every input as long and the runs slow.
wayvista_fuzzer(port_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PortFileFuzzer.cpp DomainFuzz)
