#include "PortFixtures.h"

#include "domain/cruises/AppGlobals.h"
#include "domain/cruises/Cruise.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitemere;
using cruisetest::port;

TEST(AppGlobals, DisplayNameFallsBackOnlyWhenThereIsNoString) {
    EXPECT_EQ(displayNameFrom(std::nullopt), "Wayvista");
    EXPECT_EQ(displayNameFrom(QString("Harbour Log")), "Harbour Log");
    EXPECT_EQ(displayNameFrom(QString("")), "");
}

TEST(AppGlobals, DisplayNameIsResolvedOnceFromTheInstalledSource) {
    // The only test in this program that reads the process-wide name.
    int reads = 0;
    ASSERT_TRUE(setAppDisplayNameSource([&reads] {
        ++reads;
        return std::optional<QString>("Harbour Log");
    }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(appDisplayName(), "Harbour Log");
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(setAppDisplayNameSource([] { return std::optional<QString>("Other"); }));
    EXPECT_EQ(appDisplayName(), "Harbour Log");
}

TEST(AppGlobals, BrandAccentIsOpaqueSkyBlue) {
    EXPECT_EQ(brandAccent().rgba(), 0xFF60A5FAu);
    EXPECT_EQ(brandAccent().spec(), QColor::Rgb);
}

TEST(AppGlobals, RouteSummaryNamesBothEnds) {
    const CruisePort miami = port("mia", 25.77, -80.18, "Miami");
    const CruisePort nassau = port("nas", 25.06, -77.34, "Nassau");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<CruisePort> start, end;
        QString summary;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Start not set \u2192 End not set"},
        {miami, std::nullopt, "Miami \u2192 End not set"},
        {std::nullopt, nassau, "Start not set \u2192 Nassau"},
        {miami, nassau, "Miami \u2192 Nassau"},
        {miami, port("mia", 0, 0, "Port of Miami"), "Miami \u2192 Port of Miami (round trip)"},
        {miami, cruisetest::portNorthOf(miami, "pier", 1.9), "Miami \u2192 pier (round trip)"},
        {miami, cruisetest::portNorthOf(miami, "pier", 2.0), "Miami \u2192 pier"},
        {port("a", nan, 0, "A"), port("b", nan, 0, "B"), "A \u2192 B"},
    };
    for (const Case& c : cases) {
        Cruise cruise;
        cruise.start = c.start;
        cruise.end = c.end;
        EXPECT_EQ(cruise.routeSummary(), c.summary);
    }
}
