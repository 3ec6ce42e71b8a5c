# The widget snapshot decoder, fed arbitrary bytes.
wayvista_fuzzer(widget_snapshot_fuzzer ${CMAKE_CURRENT_LIST_DIR}/WidgetSnapshotFuzzer.cpp DomainFuzz)
