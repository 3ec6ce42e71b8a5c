# The mending of the widget host's login entry, fed arbitrary bytes as the
# entry and one of two commands for it to start. Seeds:
# fuzz/seeds/autostart_entry, entries as the host writes them, with a stale
# Exec line, without one, with an action group, and a file that is no entry.
wayvista_fuzz_sources(AutostartFuzzLayer SOURCES ${PROJECT_SOURCE_DIR}/platform/widgethost/Autostart.cpp)
wayvista_fuzzer(autostart_entry_fuzzer ${CMAKE_CURRENT_LIST_DIR}/AutostartEntryFuzzer.cpp AutostartFuzzLayer)
