# What the running program makes of a later start's request: the request
# line, then the options in it, read as the running copy reads them. The
# updater comes along for the names of its preview windows. Seeds:
# fuzz/seeds/later_start.
wayvista_fuzz_sources(LaterStartFuzzLayer
  SOURCES ${PROJECT_SOURCE_DIR}/Wayvista/app/LaunchOptions.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/app/SeasonOptions.cpp ${PROJECT_SOURCE_DIR}/Wayvista/model/AppSheet.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/app/Updater.cpp ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/DialogTitle.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/Mnemonics.cpp
  LIBS SingleInstanceFuzzLayer DomainFuzz Qt6::Network Qt6::Widgets UpdateBar PlatformUpdater PlatformBundle PlatformDefaults)
wayvista_fuzzer(later_start_fuzzer ${CMAKE_CURRENT_LIST_DIR}/LaterStartFuzzer.cpp LaterStartFuzzLayer)
