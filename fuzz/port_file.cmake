# The port-file decoder, fed arbitrary bytes.
wayvista_fuzzer(port_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PortFileFuzzer.cpp DomainFuzz)
