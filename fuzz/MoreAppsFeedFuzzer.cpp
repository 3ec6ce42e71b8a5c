// Feeds arbitrary bytes to the more-apps feed decoder and validator. Whatever
// passes must pass again after its own encoding, keep every rule, and answer
// the entry operations the list uses.
#include "moreapps/feed/MoreAppsFeed.h"
#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/feed/MoreAppsValidator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fellbrook::MoreAppsHosts::setCurrent({QStringLiteral("pellmoor.example")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fellbrook;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const MoreAppsDecoded decoded = MoreAppsValidator::decode(body, 200);
    const auto* feed = std::get_if<MoreAppsFeed>(&decoded);
    if (!feed)
        return 0;
    check(feed->schema == 1 && !feed->apps.isEmpty() && feed->apps.size() <= 200);
    for (const MoreAppsEntry& entry : feed->apps) {
        check(MoreAppsValidator::isSlug(entry.id));
        check(MoreAppsValidator::isValidText(entry.nameFor(QStringLiteral("es")), 40));
        check(MoreAppsValidator::isAllowedURL(entry.url));
        check(entry.isMakerSite());
        const auto link = entry.link(QStringLiteral("wayvista"));
        check(link && link->scheme() == QLatin1String("https"));
    }
    const MoreAppsDecoded again = MoreAppsValidator::decode(encodeMoreAppsFeed(*feed), 200);
    check(std::holds_alternative<MoreAppsFeed>(again) && std::get<MoreAppsFeed>(again) == *feed);
    return 0;
}
