// Which version is newer, and which feed item is offered.
#include "platform/updater/Versions.h"

#include <gtest/gtest.h>

namespace {

using platform::updater::compareVersions;

TEST(Versions, CompareByNumberedParts) {
    // Parts compare as numbers, so 1.10 beats 1.9, and a missing part counts as zero. A part with
    // a letter ranks above a purely numeric one: 1.0a is newer than 1.0, and 1.1a newer than 1.10.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1.10", "1.9", 1},  {"1.0", "1.0.0", 0}, {"2", "10", -1},    {"1.0.1", "1.0", 1},
        {"1.0b", "1.0a", 1}, {"1.0", "1.0a", -1}, {"0.9.9", "1", -1}, {"1.10", "1.1a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(Versions, OfferTheNewestNewerItemUnlessSkipped) {
    platform::updater::UpdateFeed feed;
    // The newest stands in the middle, so taking the first or last item would fail.
    for (const char* version : {"1.2", "1.10", "0.9"}) {
        platform::updater::UpdateItem item;
        item.version = version;
        feed.items.append(item);
    }
    EXPECT_EQ(platform::updater::updateToOffer(feed, "1.0", std::nullopt)->version, "1.10");
    EXPECT_EQ(platform::updater::updateToOffer(feed, "1.0", QString("1.2"))->version, "1.10");
    // Skipping the newest offers nothing; it does not fall back to 1.2.
    EXPECT_FALSE(platform::updater::updateToOffer(feed, "1.0", QString("1.10")));
    EXPECT_FALSE(platform::updater::updateToOffer(feed, "1.10", std::nullopt));
}

} // namespace
