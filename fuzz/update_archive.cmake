# The unpacking of a downloaded update (libarchive underneath), fed arbitrary
# bytes as the archive. Seeds: fuzz/seeds/update_archive, small releases
# packed as tar, tar.gz and zip (files, folders and links that stay inside)
# and a few that reach outside.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ARCHIVE_FUZZ REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(ARCHIVE_FUZZ_SODIUM REQUIRED IMPORTED_TARGET libsodium)
wayvista_fuzz_sources(UpdateArchiveFuzzLayer
  SOURCES ${PROJECT_SOURCE_DIR}/platform/updater/UpdateArchive.cpp ${PROJECT_SOURCE_DIR}/platform/updater/Ed25519.cpp
  LIBS PkgConfig::ARCHIVE_FUZZ PkgConfig::ARCHIVE_FUZZ_SODIUM)
wayvista_fuzzer(update_archive_fuzzer ${CMAKE_CURRENT_LIST_DIR}/UpdateArchiveFuzzer.cpp UpdateArchiveFuzzLayer)
