# The answers of a server to the two programs that fetch over HTTPS: the
# more-apps loader with its transport, and the updater's download. Each input
# is written back raw by a local TLS server (a certificate made by the openssl
# command at the start). Seeds: fuzz/seeds/http_reply, a few whole answers:
# 200 with a small feed, 304, 302 to another address, 200 chunked, and one
# cut short.
wayvista_sources(http_reply_fuzz_sources ${PROJECT_SOURCE_DIR}/moreapps/feed ${PROJECT_SOURCE_DIR}/moreapps/loader)
wayvista_fuzz_sources(HttpReplyFuzzLayer
  SOURCES ${http_reply_fuzz_sources} ${PROJECT_SOURCE_DIR}/platform/updater/UpdateTransport.cpp
  LIBS Qt6::Network PlatformI18n PlatformDefaults)
wayvista_fuzzer(http_reply_fuzzer ${CMAKE_CURRENT_LIST_DIR}/HttpReplyFuzzer.cpp HttpReplyFuzzLayer)
