// Feeds arbitrary bytes to the update feed's payload parser and to the
// signature check in front of it. Whatever parses must hold only https
// addresses and well-formed checks, and the update picked from it must be
// newer than the running version; no unsigned file may ever open.
#include "platform/updater/SignedFeed.h"
#include "platform/updater/Versions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::updater;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto feed = parseFeedPayload(bytes)) {
        for (const UpdateItem& item : feed->items) {
            check(item.archiveURL.scheme() == QLatin1String("https"));
            check(!item.notesURL || item.notesURL->scheme() == QLatin1String("https"));
            check(item.length > 0 && item.sha256.size() == 64 && item.archiveSignature.size() == 64);
        }
        const QString current = QStringLiteral("1.2.0");
        if (const auto offered = updateToOffer(*feed, current, std::nullopt)) {
            check(compareVersions(offered->version, current) > 0);
            for (const UpdateItem& item : feed->items)
                check(compareVersions(item.version, offered->version) <= 0 ||
                      compareVersions(item.version, current) <= 0);
        }
    }
    // No key the fuzzer can reach signs anything: every file is refused.
    const auto opened = openSignedFeed(bytes, QByteArray(32, '\x07'), std::nullopt);
    check(std::holds_alternative<FeedError>(opened));
    return 0;
}
