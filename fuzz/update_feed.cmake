# The update feed's signature check, payload parser and choice of update, fed arbitrary bytes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(UpdateFeedFuzzLib STATIC
  ${PROJECT_SOURCE_DIR}/platform/updater/SignedFeed.cpp ${PROJECT_SOURCE_DIR}/platform/updater/Ed25519.cpp
  ${PROJECT_SOURCE_DIR}/platform/updater/Versions.cpp)
target_include_directories(UpdateFeedFuzzLib PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(UpdateFeedFuzzLib PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(UpdateFeedFuzzLib PUBLIC Qt6::Core PkgConfig::FUZZ_SODIUM)

wayvista_fuzzer(update_feed_fuzzer ${CMAKE_CURRENT_LIST_DIR}/UpdateFeedFuzzer.cpp UpdateFeedFuzzLib)
