# Where the person put their widgets, fed arbitrary bytes as the host's file.
# Seeds: fuzz/seeds/widget_placements, a file of two placements
# ([{"kind":"progress","family":"small","x":40,"y":60},…]) among them.
wayvista_fuzz_sources(PlacementsFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/widgethost/Placements.cpp
                      LIBS PlatformWidgetHost)
wayvista_fuzzer(widget_placements_fuzzer ${CMAKE_CURRENT_LIST_DIR}/WidgetPlacementsFuzzer.cpp PlacementsFuzzLayer)
