/*
 * Tests one cruise as a value: its stops, titles, nights and the edits to its calls, then the JSON
 * form of its route and the order of a cruise list. The start and end are optional and the calls
 * lie between them, so many cases leave one of the three out. Questions such as round trip or
 * unique ports rest on the rule that ports under 2 km apart are the same. Encoding and decoding a
 * route report trouble through an empty result, not through an exception.
 */
#include "PortFixtures.h"

#include "domain/cruises/Cruise.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace sitemere;
using cruisetest::ids;
using cruisetest::port;

namespace {

// Name, status and dates keep their defaults, so a test that depends on them sets them afterwards.
Cruise cruiseWith(std::optional<CruisePort> start, std::vector<CruisePort> calls, std::optional<CruisePort> end) {
    Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.start = std::move(start);
    cruise.calls = std::move(calls);
    cruise.end = std::move(end);
    return cruise;
}

// Fixes the instant in UTC, so the expected nights do not depend on the zone of the machine.
Date utc(int year, int month, int day, int hour, int minute = 0) {
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()));
}

} // namespace

// Raw values are matched exactly: "Sailed" with a capital is refused rather than adapted, so a
// displayed title cannot stand in for the stored value.
TEST(CruiseStatus, RawValuesReadAndWrite) {
    for (const CruiseStatus status : cruiseStatus::allCases)
        EXPECT_EQ(cruiseStatus::fromRawValue(cruiseStatus::rawValue(status)), status);
    EXPECT_EQ(cruiseStatus::rawValue(CruiseStatus::wishlist), "wishlist");
    EXPECT_EQ(cruiseStatus::title(CruiseStatus::booked), "Booked");
    EXPECT_FALSE(cruiseStatus::fromRawValue("Sailed"));
    EXPECT_FALSE(cruiseStatus::fromRawValue(""));
}

// stops() lists start, calls and end with repeats. uniquePorts() drops "a2", which lies 1 km from
// "a", as well as the final return to "a", and keeps the first visit each time.
TEST(Cruise, StopsAndUniquePortsKeepFirstVisits) {
    const CruisePort a = port("a", 0, 0), b = port("b", 5, 5), c = port("c", 9, 9);
    const Cruise cruise = cruiseWith(a, {b, cruisetest::portNorthOf(a, "a2", 1.0), c}, a);
    EXPECT_EQ(ids(cruise.stops()), (QStringList{"a", "b", "a2", "c", "a"}));
    EXPECT_EQ(ids(cruise.uniquePorts()), (QStringList{"a", "b", "c"}));

    const Cruise startOnly = cruiseWith(a, {}, std::nullopt);
    EXPECT_EQ(ids(startOnly.stops()), QStringList{"a"});
    EXPECT_FALSE(startOnly.isRoundTrip());
}

// The two ends sit on either side of the 2 km limit: 1.5 km makes a round trip, 2.5 km a route
// with an arrow. The helper gives a port without a name its id, hence the "w" in the title. A name
// that is blank after trimming falls back to the route title, and without any port to a fixed
// text.
TEST(Cruise, RouteTitleAndDisplayName) {
    const CruisePort start = port("s", 25, -80, "Miami");
    const CruisePort near = cruisetest::portNorthOf(start, "n", 1.5);
    const CruisePort away = cruisetest::portNorthOf(start, "w", 2.5);
    const CruisePort end = port("e", 18, -66, "San Juan");

    struct Case {
        std::optional<CruisePort> start, end;
        QString name, title, display;
    };
    const Case cases[] = {
        {start, near, "", "Miami round trip", "Miami round trip"},
        {start, away, "", "Miami \u2192 w", "Miami \u2192 w"},
        {start, std::nullopt, "", "Miami", "Miami"},
        {std::nullopt, end, "  Spring sail\n", "San Juan", "Spring sail"},
        {std::nullopt, std::nullopt, " \n\t ", "", "Untitled cruise"},
    };
    for (const Case& c : cases) {
        Cruise cruise = cruiseWith(c.start, {}, c.end);
        cruise.name = c.name;
        EXPECT_EQ(cruise.routeTitle(), c.title);
        EXPECT_EQ(cruise.displayName(), c.display);
    }
    EXPECT_TRUE(cruiseWith(start, {}, near).isRoundTrip());
    EXPECT_FALSE(cruiseWith(start, {}, away).isRoundTrip());
}

// Nights are the difference between calendar dates, not elapsed time: 1 March 10:00 to 8 March
// 9:00 is an hour short of seven days and still gives 7. In Tokyo, nine hours ahead, 23:00 UTC on
// 1 March is already 2 March, so the second case has no night there. An end before the start gives
// 0, while a missing date gives no value.
TEST(Cruise, NightsCountCalendarDaysInTheUsersZone) {
    const QTimeZone tokyo("Asia/Tokyo");
    // An unknown zone name yields an invalid zone, and the Tokyo column would then mean nothing.
    ASSERT_TRUE(tokyo.isValid());
    struct Case {
        std::optional<Date> start, end;
        std::optional<int> utcNights, tokyoNights;
    };
    const Case cases[] = {
        {utc(2024, 3, 1, 1), utc(2024, 3, 1, 12), 0, 0},
        {utc(2024, 3, 1, 23), utc(2024, 3, 2, 1), 1, 0}, // one day in Tokyo, two in UTC
        {utc(2024, 3, 1, 10), utc(2024, 3, 8, 9), 7, 7},
        {utc(2024, 3, 8, 10), utc(2024, 3, 1, 10), 0, 0},
        {utc(2024, 3, 1, 10), std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, utc(2024, 3, 1, 10), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Cruise cruise;
        cruise.startDate = c.start;
        cruise.endDate = c.end;
        EXPECT_EQ(cruise.nights(QTimeZone::utc()), c.utcNights);
        EXPECT_EQ(cruise.nights(tokyo), c.tokyoNights);
    }
    // The tests run in UTC: the user's zone is the default.
    Cruise cruise;
    cruise.startDate = utc(2024, 3, 1, 23);
    cruise.endDate = utc(2024, 3, 2, 1);
    EXPECT_EQ(cruise.nights(), 1);
}

// The second argument of moveCall is an offset, not a target index. Both the call and the place it
// would go to must exist: index 3 is refused even though 3 - 1 is valid, and 1 + 2 is refused
// because it lands past the end.
TEST(Cruise, CallEditsIgnorePositionsOutsideTheList) {
    const CruisePort a = port("A"), b = port("B"), c = port("C"), d = port("D");
    Cruise cruise = cruiseWith(std::nullopt, {a, b, c}, std::nullopt);

    cruise.removeCall(-1);
    cruise.removeCall(3);
    cruise.moveCall(0, -1);
    cruise.moveCall(3, -1);
    cruise.moveCall(1, 2);
    cruise.moveCalls({0, 3}, 0);
    EXPECT_EQ(ids(cruise.calls), (QStringList{"A", "B", "C"}));

    // moveCall swaps the two calls and does not shift those between them: A, B, C becomes C, B, A,
    // where taking A out and inserting it at the end would give B, C, A.
    cruise.moveCall(0, 2);
    EXPECT_EQ(ids(cruise.calls), (QStringList{"C", "B", "A"}));
    cruise.moveCall(1, -1);
    EXPECT_EQ(ids(cruise.calls), (QStringList{"B", "C", "A"}));
    cruise.removeCall(1);
    cruise.addCall(d);
    EXPECT_EQ(ids(cruise.calls), (QStringList{"B", "A", "D"}));
}

// The destination counts positions in the list before anything is removed. Moving index 1 to 3 in
// A, B, C, D puts B in front of D, giving A, C, B, D. The moved calls keep their order among
// themselves, even when they were not neighbours.
TEST(Cruise, MoveCallsInsertsTheBlockAtTheDestination) {
    const std::vector<CruisePort> abcd{port("A"), port("B"), port("C"), port("D")};
    const std::tuple<std::set<int>, int, QStringList>
        cases
            [] =
                {
                    {{0, 2}, 4, {"B", "D", "A", "C"}},  {{0, 2}, 0, {"A", "C", "B", "D"}},
                    {{3}, 1, {"A", "D", "B", "C"}},     {{1}, 3, {"A", "C", "B", "D"}},
                    {{0, 1}, 99, {"C", "D", "A", "B"}}, // a destination past the end lands at the end
                    {{}, 2, {"A", "B", "C", "D"}},
                };
    for (const auto& [from, to, expected] : cases) {
        Cruise cruise = cruiseWith(std::nullopt, abcd, std::nullopt);
        cruise.moveCalls(from, to);
        EXPECT_EQ(ids(cruise.calls), expected) << to;
    }
}

// Turning the round trip on overwrites the end with the start, so the earlier end "b" is lost.
// Turning it off clears the end only if the cruise is a round trip; here the first call leaves "b"
// alone.
TEST(Cruise, SetRoundTrip) {
    const CruisePort a = port("a", 0, 0), b = port("b", 5, 5);
    Cruise cruise = cruiseWith(a, {}, b);
    cruise.setRoundTrip(false);
    EXPECT_EQ(cruise.end, b);
    cruise.setRoundTrip(true);
    EXPECT_EQ(cruise.end, a);
    cruise.setRoundTrip(false);
    EXPECT_FALSE(cruise.end);

    Cruise noStart = cruiseWith(std::nullopt, {}, b);
    noStart.setRoundTrip(true);
    // With no start to copy, the end becomes empty too, although "b" was set before.
    EXPECT_FALSE(noStart.end);
}

// Keys are sorted and a missing start or end is left out, but calls is written even when empty.
// Whole numbers carry no decimal point.
TEST(CruiseRouteJson, WritesSortedCompactKeys) {
    EXPECT_EQ(Cruise::encodeRoute({}), R"({"calls":[]})");
    const Cruise::Route route{port("s", 1.5, 2, "S", "NO", "Norway"), port("e", 3, 4, "E"), {port("c", -5, -6, "C")}};
    EXPECT_EQ(Cruise::encodeRoute(route),
              R"({"calls":[{"id":"c","latitude":-5,"longitude":-6,"name":"C"}],)"
              R"("end":{"id":"e","latitude":3,"longitude":4,"name":"E"},)"
              R"("start":{"country":"NO","id":"s","latitude":1.5,"longitude":2,"name":"S","region":"Norway"}})");
    EXPECT_EQ(Cruise::decodeRoute(Cruise::encodeRoute(route)), route);

    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double and needs 17 significant digits, so
    // rounding on writing would break the equality.
    const Cruise::Route precise{std::nullopt, std::nullopt, {port("p", 0.1 + 0.2, -179.99999999999997)}};
    EXPECT_EQ(Cruise::decodeRoute(Cruise::encodeRoute(precise)), precise);
}

// A route is read as a whole: one call without a latitude discards the good call beside it as
// well. Absent bytes, broken JSON and the wrong kind of value all end in the same empty route, so
// a caller cannot tell them apart.
TEST(CruiseRouteJson, UnreadableDataGivesTheEmptyRoute) {
    const Cruise::Route empty;
    const std::optional<QByteArray> cases[] = {
        std::nullopt,
        QByteArray(),
        QByteArray("{}"),
        QByteArray(R"({"calls":null,"start":null})"),
        QByteArray("not json"),
        QByteArray("[]"),
        QByteArray(
            R"({"calls":[{"id":"a","name":"A","latitude":1,"longitude":2},{"id":"b","name":"B","longitude":2}]})"),
        QByteArray(R"({"calls":{}})"),
    };
    for (const auto& bytes : cases)
        EXPECT_EQ(Cruise::decodeRoute(bytes), empty) << (bytes ? bytes->toStdString() : "absent");

    // Keys may be missing or unknown without spoiling the rest.
    const Cruise::Route read =
        Cruise::decodeRoute(QByteArray(R"({"end":{"id":"e","name":"E","latitude":1,"longitude":2},"x":0})"));
    EXPECT_EQ(read.end, port("e", 1, 2, "E"));
    EXPECT_TRUE(read.calls.empty());
}

TEST(CruiseRouteJson, AnUnwritablePortFallsBackToTheEmptyObject) {
    // Such a port cannot be made through CruisePort::custom or read from JSON;
    // only a value put together by hand can hold it.
    const Cruise::Route route{std::nullopt, std::nullopt, {port("x", std::numeric_limits<double>::quiet_NaN(), 0)}};
    // JSON has no way to write NaN. The whole route is given up, not just the port, and "{}" reads
    // back as the empty route.
    EXPECT_EQ(Cruise::encodeRoute(route), "{}");
}

// Dated cruises come first, the later start on top, and undated ones follow by name. Equal starts
// are also ordered by name, with numbers compared by value, so "Cruise 9" precedes "Cruise 10".
// Case is ignored, which puts "a" before "B".
TEST(Cruise, ListOrderDatedLaterFirstThenByName) {
    const auto make = [](const QString& name, std::optional<Date> start) {
        Cruise cruise;
        cruise.name = name;
        cruise.startDate = start;
        cruise.endDate = utc(2030, 1, 1, 0); // end dates play no part
        return cruise;
    };
    const std::vector<Cruise> cruises{make("B", std::nullopt),
                                      make("a", std::nullopt),
                                      make("Morning", utc(2024, 5, 1, 8)),
                                      make("Evening", utc(2024, 5, 1, 18)),
                                      make("Cruise 10", utc(2023, 1, 1, 0)),
                                      make("Cruise 9", utc(2023, 1, 1, 0)),
                                      make("a", std::nullopt)};
    QStringList names;
    for (const Cruise& cruise : sortedForList(cruises))
        names << cruise.displayName();
    EXPECT_EQ(names, (QStringList{"Evening", "Morning", "Cruise 9", "Cruise 10", "a", "a", "B"}));
}
