/*
 * Sets the two optional ends of a Cruise and checks the one line of text built from them,
 * including when it calls the route a round trip.
 */
#include "PortFixtures.h"

#include "domain/cruises/Cruise.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sitemere;
using cruisetest::port;

TEST(RouteSummary, NamesBothEnds) {
    const CruisePort miami = port("mia", 25.77, -80.18, "Miami");
    const CruisePort nassau = port("nas", 25.06, -77.34, "Nassau");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<CruisePort> start, end;
        QString summary;
    };
    // A round trip takes either the same id, even with coordinates far apart as in the "mia" case
    // at 0, 0, or a distance below 2.0: 1.9 counts, 2.0 does not. NaN coordinates give no round
    // trip.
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
