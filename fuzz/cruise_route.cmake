# The decoder of a cruise record's stored route, fed arbitrary bytes.
wayvista_fuzzer(cruise_route_fuzzer ${CMAKE_CURRENT_LIST_DIR}/CruiseRouteFuzzer.cpp DomainFuzz)
