/*
 * Tests the geometry of drawn routes, then the totals kept over a list of cruises. Positions
 * become unit vectors, leg samples one curve between two of them, path joins the legs of several
 * points, and routePath does the same for the stops of a cruise. Neighbouring legs share their
 * port, so the tests cut a path into legs by stepping one point less than the size of a leg. The
 * tally tests build cruises with tallied and compare counts, ports, countries and nights.
 */
#include "PortFixtures.h"

#include "domain/cruises/CruiseTally.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace sitemere;
using cruisetest::port;

namespace {

double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 unit(double latitude, double longitude) {
    return GeoPoint{latitude, longitude}.unitVector();
}
// Needs a non-empty list. With an odd number of points this is the exact middle of the leg; with
// an even number it lies half a step past it.
Vector3 middleOf(const std::vector<Vector3>& points) {
    return points[points.size() / 2];
}

// Signed side of `p` relative to the great circle from `a` to `b`.
double side(const Vector3& p, const Vector3& a, const Vector3& b) {
    // The result is positive on the side a × b points to, zero on the great circle, and changes
    // sign when a and b are swapped.
    return dot(p, cross(a, b));
}

} // namespace

TEST(CruiseRoute, LegEndsExactlyAtItsPortsWithOnePointPerStep) {
    const double degreesPerRadian = 180.0 / std::numbers::pi;
    const struct {
        double radians;
        size_t points;
    } cases[] = {{0.015, 3}, {0.495, 51}, {0.4, 41}, {0.00005, 0}};
    for (const auto& c : cases) {
        const Vector3 a = unit(0, 0), b = unit(0, c.radians * degreesPerRadian);
        const auto leg = CruiseRoute::leg(a, b, CruiseRoute::defaultBulge);
        ASSERT_EQ(leg.size(), c.points) << c.radians;
        // An empty leg has no front or back to look at.
        if (leg.empty())
            continue;
        // Both ends are compared exactly, without a tolerance, because joined legs have to meet in
        // the very same vector.
        EXPECT_EQ(leg.front(), a);
        EXPECT_EQ(leg.back(), b);
        for (const Vector3& p : leg)
            EXPECT_NEAR(dot(p, p), 1.0, 1e-12);
        EXPECT_GT(side(middleOf(leg), a, b), 0); // a positive bulge pushes along A × B
    }
}

// The middle of a leg rises by bulge times the angle between its ends, so its angle off the great
// circle is the arctangent of 0.08 × 0.4 = 0.032. The leg has 41 points, which puts a sample
// exactly in the middle and allows the tight tolerance. A negative bulge goes to the other side.
TEST(CruiseRoute, MaxOffsetMeasuresTheBulge) {
    const Vector3 a = unit(0, 0), b = unit(0, 0.4 * 180.0 / std::numbers::pi);
    EXPECT_NEAR(CruiseRoute::maxOffset(CruiseRoute::leg(a, b, 0.08), a, b), std::atan(0.08 * 0.4), 1e-9);
    EXPECT_NEAR(CruiseRoute::maxOffset(CruiseRoute::leg(a, b, 0), a, b), 0, 1e-12);
    EXPECT_LT(side(middleOf(CruiseRoute::leg(a, b, -0.08)), a, b), 0);
    EXPECT_EQ(CruiseRoute::maxOffset({}, a, b), 0);
}

// For opposite points a × b vanishes and no single great circle joins them, so the route over the
// north pole is a fixed choice. The bulge then keeps the leg off the pole itself, by atan(0.08 π),
// about 14 degrees.
TEST(CruiseRoute, OppositePointsFollowTheMeridianOverTheNorthPole) {
    const auto leg = CruiseRoute::leg(unit(0, 0), unit(0, 180), 0.08);
    ASSERT_EQ(leg.size(), 316u);
    // The second component of a vector grows towards the north pole, so its maximum is the
    // northernmost sample.
    const Vector3 top =
        *std::max_element(leg.begin(), leg.end(), [](const Vector3& p, const Vector3& q) { return p[1] < q[1]; });
    const GeoPoint highest = GeoPoint::fromUnitVector(top);
    EXPECT_NEAR(90 - highest.latitude, std::atan(0.08 * std::numbers::pi) * 180 / std::numbers::pi, 0.1);
    // With 316 points no sample falls on the exact middle. The nearest is half a step off, which
    // this close to the pole shifts the longitude by a little over one degree.
    EXPECT_NEAR(highest.longitude, -90, 2); // the sample nearest the middle of the leg
    for (const Vector3& p : leg)
        EXPECT_LE(p[0], 1e-12); // every point lies on the side of longitude -90
}

// A step of zero or NaN falls back to the default step instead of giving an endless or undefined
// number of points. A NaN position gives no leg.
TEST(CruiseRoute, NonPositiveStepsStillGiveABoundedLeg) {
    const Vector3 a = unit(0, 0), b = unit(0, 10);
    EXPECT_EQ(CruiseRoute::leg(a, b, 0.08, 0), CruiseRoute::leg(a, b, 0.08));
    EXPECT_EQ(CruiseRoute::leg(a, b, 0.08, std::nan("")), CruiseRoute::leg(a, b, 0.08));
    EXPECT_TRUE(CruiseRoute::leg(a, unit(std::nan(""), 0), 0.08).empty());
}

TEST(CruiseRoute, PathSkipsRepeatsAndKeepsEachPortOnce) {
    EXPECT_TRUE(CruiseRoute::path({}).empty());
    EXPECT_EQ(CruiseRoute::path({{10, 20}}), std::vector<Vector3>{unit(10, 20)});
    // Points this close together count as a repeat, and the first of them is kept.
    EXPECT_EQ(CruiseRoute::path({{10, 20}, {10, 20.000001}}), std::vector<Vector3>{unit(10, 20)});

    const auto path = CruiseRoute::path({{0, 0}, {0, 0}, {0, 10}, {0, 20}});
    const auto first = CruiseRoute::leg(unit(0, 0), unit(0, 10), 0.08);
    // The shared port is stored once: each 10 degree leg has 19 points, so the path has 1 + 18 × 2
    // = 37, with the middle port at index 18.
    ASSERT_EQ(path.size(), 1 + (first.size() - 1) * 2);
    EXPECT_EQ(path[first.size() - 1], unit(0, 10));
    EXPECT_EQ(path.back(), unit(0, 20));
}

TEST(CruiseRoute, OutAndBackDrawsALens) {
    const Vector3 a = unit(0, 0), b = unit(0, 40);
    const auto path = CruiseRoute::path({{0, 0}, {0, 40}, {0, 0}});
    const size_t legPoints = CruiseRoute::leg(a, b, 0.08).size();
    const std::vector<Vector3> out(path.begin(), path.begin() + legPoints);
    // The slice starts at the turning point, which belongs to both legs. Each leg bulges along its
    // own start × end; because the way back swaps the two, it lands on the opposite side and the
    // curves do not overlap.
    const std::vector<Vector3> back(path.begin() + legPoints - 1, path.end());
    EXPECT_GT(side(middleOf(out), a, b), 0.01);
    EXPECT_LT(side(middleOf(back), a, b), -0.01);
}

TEST(CruiseRoute, TriangleLegsBowAwayFromTheCentre) {
    const GeoPoint corners[] = {{0, 0}, {0, 30}, {25, 15}};
    const auto path = CruiseRoute::path({corners[0], corners[1], corners[2], corners[0]});
    // The sum is not scaled to unit length, since it is used just to compare two dot products. The
    // smaller product belongs to the point farther from the centre.
    Vector3 centre{0, 0, 0};
    for (const GeoPoint& c : corners)
        for (int i = 0; i < 3; ++i)
            centre[size_t(i)] += c.unitVector()[size_t(i)];

    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        const Vector3 a = corners[i].unitVector(), b = corners[(i + 1) % 3].unitVector();
        // A leg has the same number of points whatever its bulge, so the straight one also tells
        // where the bowed leg ends in the path.
        const auto straight = CruiseRoute::leg(a, b, 0);
        const std::vector<Vector3> bowed(path.begin() + long(offset), path.begin() + long(offset + straight.size()));
        EXPECT_EQ(bowed.back(), b);
        EXPECT_LT(dot(middleOf(bowed), centre), dot(middleOf(straight), centre)) << "leg " << i;
        offset += straight.size() - 1;
    }
    EXPECT_EQ(offset + 1, path.size());
}

TEST(CruiseRoute, CruisePathFollowsTheStops) {
    const CruisePort start = port("s", 40, 10);
    Cruise cruise;
    cruise.start = start;
    cruise.end = port("e", 40, 10);
    // Start and end have different ids but one position, so a single point is drawn.
    EXPECT_EQ(cruise.routePath().size(), 1u);
    cruise.end = cruisetest::portNorthOf(start, "e", 1.5);
    // Even 1.5 km, far less than one step, gets a middle point. Such ends count as the same port,
    // yet the route still draws the leg.
    EXPECT_EQ(cruise.routePath().size(), 3u);
    cruise.calls = {port("c", 41, 12)};
    const auto path = cruise.routePath(0.08);
    EXPECT_EQ(path.front(), start.coordinate().unitVector());
    EXPECT_EQ(path.back(), cruise.end->coordinate().unitVector());
}

namespace {

// Whole days of 86400 seconds make the nights equal to the given days in UTC. Without days both
// dates stay empty.
Cruise tallied(CruiseStatus status, std::vector<CruisePort> calls, std::optional<int> days = std::nullopt) {
    Cruise cruise;
    cruise.status = status;
    cruise.calls = std::move(calls);
    if (days) {
        cruise.startDate = Date::fromSecondsSinceReference(700000000);
        cruise.endDate = cruise.startDate->addingSeconds(*days * 86400.0);
    }
    return cruise;
}

} // namespace

TEST(CruiseTally, EmptyListGivesZeros) {
    const CruiseTally tally(std::vector<Cruise>{});
    EXPECT_EQ(tally, CruiseTally());
    EXPECT_EQ(tally.portCount(), 0);
    EXPECT_EQ(tally.progress(PortCatalog()), (CollectionProgress{0, 0}));
}

// Only sailed cruises feed the ports, countries and nights: 7 + 2 = 9, while the undated one adds
// nothing. The pier lies 1 km from Nassau and is met first, so Nassau is not listed and its
// country BS is not counted. Progress does not credit the pier to Nassau either, leaving Bergen as
// 1 of 3 catalog ports.
TEST(CruiseTally, CountsSailedPortsCountriesAndNights) {
    const CruisePort bergen = port("ber", 60.39, 5.32, "Bergen", "NO");
    const CruisePort nassau = port("nas", 25.06, -77.34, "Nassau", "BS");
    const CruisePort cove = port("custom:1", 0, 0, "Cove");
    const CruisePort pier = cruisetest::portNorthOf(nassau, "custom:2", 1.0);
    const PortCatalog catalog({bergen, nassau, port("aal", 62.47, 6.15)}, std::nullopt, "v");

    const CruiseTally tally({
        tallied(CruiseStatus::sailed, {pier, bergen, cove}, 7),
        tallied(CruiseStatus::sailed, {bergen, nassau}),
        tallied(CruiseStatus::booked, {port("x", -30, 30, "X", "ZA")}, 3),
        tallied(CruiseStatus::wishlist, {port("y", -40, 40)}, 5),
        tallied(CruiseStatus::sailed, {}, 2),
    });
    EXPECT_EQ(tally.sailed, 3);
    EXPECT_EQ(tally.booked, 1);
    EXPECT_EQ(tally.wishlist, 1);
    QStringList ids;
    for (const CruisePort& p : tally.ports)
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{"custom:2", "ber", "custom:1"})); // the pier met first stands for Nassau
    EXPECT_EQ(tally.countries, (std::set<QString>{"NO"}));
    EXPECT_EQ(tally.nights, 9);
    EXPECT_EQ(tally.progress(catalog), (CollectionProgress{1, 3}));
}

TEST(CruiseTally, NightsStopAtTheLargestCountInsteadOfOverflowing) {
    // Dates half a million years apart, as a damaged record might hold.
    Cruise aeons = tallied(CruiseStatus::sailed, {});
    aeons.startDate = Date::fromUnixSeconds(-8.0e12);
    aeons.endDate = Date::fromUnixSeconds(8.0e12);
    ASSERT_GT(aeons.nights(QTimeZone::utc()).value_or(0), 100'000'000);
    // Each cruise spans 16e12 / 86400, about 185 million nights. Eleven of them still fit in an
    // int; the twelfth brings the sum to about 2.22 billion, past the limit of 2,147,483,647.
    const CruiseTally tally(std::vector<Cruise>(12, aeons));
    EXPECT_EQ(tally.nights, std::numeric_limits<int>::max());
}
