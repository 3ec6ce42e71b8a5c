/*
 * Checks how cruises become port pins, pick targets and Start and End labels on the globe. The
 * tests hand setCruises a list and an optional selected cruise, then read back the scene's pin
 * geometry, the pin list or the labels. The selection affects all three: it dims the other
 * cruises, changes the order of pins and decides which cruise is labelled. Labels also depend on
 * the view and camera, so those are set first and relayout is called before reading them.
 */
#include "GlobeFixture.h"

using namespace wayvista;
using globectltest::GlobeTest;
using sitemere::Cruise;
using sitemere::CruisePort;
using sitemere::CruiseStatus;

namespace {

// The id doubles as the name; the tests tell ports apart by position.
CruisePort port(const char* id, double latitude, double longitude) {
    CruisePort p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// Each call makes a fresh random id, so two cruises built from the same ports still count as
// different ones. Start and end are optional, which allows a cruise with calls only.
Cruise cruise(CruiseStatus status, std::optional<CruisePort> start, std::vector<CruisePort> calls,
              std::optional<CruisePort> end) {
    Cruise c;
    c.id = QUuid::createUuid();
    c.status = status;
    c.start = std::move(start);
    c.calls = std::move(calls);
    c.end = std::move(end);
    return c;
}

// The left texture edge of each port pin, in drawing order, in texels.
std::vector<float> pinCells(const GlobeController& globe) {
    // Without geometry the result is empty. Each pin is a quad of four vertices, so every fourth
    // texture coordinate is its first corner, and 512 turns the 0 to 1 range into texels.
    std::vector<float> cells;
    const auto& geometry = globe.scene().cruises().pinsNode()->geometry;
    if (!geometry)
        return cells;
    const auto& texcoords = geometry->mesh().texcoords;
    for (size_t i = 0; i < texcoords.size(); i += 4)
        cells.push_back(texcoords[i].x() * 512);
    return cells;
}

} // namespace

// The cell's left edge tells the kind of pin: 0.5 for an end, 128.5 for a call, and 256 more when
// dimmed. With no cruise selected nothing is dimmed.
TEST_F(GlobeTest, TheSelectedCruiseIsDrawnLastOverDimmedOthersAndItsPinsAreTestedFirst) {
    const Cruise sailed = cruise(CruiseStatus::sailed, port("a0", 0, 0), {port("a1", 0, 5)}, port("a2", 0, 10));
    const Cruise booked = cruise(CruiseStatus::booked, port("b0", 20, 0), {}, port("b1", 20, 5));

    globe->setCruises({sailed}, std::nullopt);
    EXPECT_EQ(pinCells(*globe), (std::vector<float>{128.5f, 0.5f, 0.5f})); // calls, then ends

    globe->setCruises({sailed}, booked); // the list hides the selected cruise
    // A selected cruise that is absent from the list is added at its back, which also makes it the
    // last one drawn.
    ASSERT_EQ(globe->cruises().size(), 2u);
    EXPECT_EQ(globe->cruises().back().id, booked.id);
    EXPECT_EQ(pinCells(*globe), (std::vector<float>{384.5f, 256.5f, 256.5f, 0.5f, 0.5f}));

    // The call leads the list although its cruise is not selected. The ends follow, the selected
    // cruise's before the other's, and within each cruise the last port comes before the first.
    const std::vector<CruisePin> expected{
        {{0, 5}, sailed.id}, {{20, 5}, booked.id}, {{20, 0}, booked.id}, {{0, 10}, sailed.id}, {{0, 0}, sailed.id},
    };
    EXPECT_EQ(globe->cruisePins(), expected);

    // The only stop is given as a call, yet it gets the end cell 0.5 and not 128.5.
    const Cruise lone = cruise(CruiseStatus::wishlist, std::nullopt, {port("c0", 5, 5)}, std::nullopt);
    globe->setCruises({lone}, std::nullopt);
    EXPECT_EQ(pinCells(*globe), (std::vector<float>{0.5f})); // one stop: an end pin
}

TEST_F(GlobeTest, TheSameCruisesAgainKeepTheirRoutesAndANewSelectionDrawsThemAnew) {
    const Cruise sailed = cruise(CruiseStatus::sailed, port("a0", 0, 0), {port("a1", 0, 5)}, port("a2", 0, 10));
    globe->setCruises({sailed}, std::nullopt);
    const auto pins = globe->scene().cruises().pinsNode()->geometry;
    ASSERT_TRUE(pins);

    globe->setCruises({sailed}, std::nullopt); // a reload that changed nothing
    // This compares the geometry object itself, not its contents, so identical pins built afresh
    // would fail.
    EXPECT_EQ(globe->scene().cruises().pinsNode()->geometry, pins);

    globe->setCruises({sailed}, sailed);
    EXPECT_NE(globe->scene().cruises().pinsNode()->geometry, pins);
    ASSERT_TRUE(globe->selectedCruise());
    EXPECT_EQ(globe->selectedCruise()->id, sailed.id);
}

// Start and end share one label when they are close: 0.0135 degrees of latitude is about 1.5 km
// and merges, 0.02 is about 2.2 km and does not. An end behind the globe gets no label, and calls
// never stand in for a missing start or end.
TEST_F(GlobeTest, TheSelectedCruiseGetsStartAndEndLabelsOnTheNearSide) {
    const CruisePort home = port("home", 0, 0);
    const struct {
        const char* name;
        Cruise cruise;
        std::vector<CruiseLabel> labels;
    } cases[] = {
        {"round trip",
         cruise(CruiseStatus::sailed, home, {port("x", 0, 10)}, home),
         {{"se", {400, 374}, QStringLiteral("Start \u00B7 End")}}},
        {"a neighbouring quay",
         cruise(CruiseStatus::sailed, home, {}, port("quay", 0.0135, 0)),
         {{"se", {400, 374}, QStringLiteral("Start \u00B7 End")}}},
        {"across the bay",
         cruise(CruiseStatus::sailed, home, {}, port("bay", 0.02, 0)),
         {{"s", {400, 374}, "Start"}, {"e", {400, 374}, "End"}}}, // 2.2 km apart
        {"from the far side", cruise(CruiseStatus::sailed, port("far", 0, 180), {}, home), {{"e", {400, 374}, "End"}}},
        {"calls only", cruise(CruiseStatus::booked, std::nullopt, {home, port("y", 0, 10)}, std::nullopt), {}},
    };
    attachView(800, 800);
    // With the camera over 0, 0 the home port falls on the middle of the view, at 400, 400.
    place(0, 0, 4.4);
    for (const auto& c : cases) {
        globe->setCruises({}, c.cruise);
        globe->relayout();
        // The sizes must match before the loop below indexes both lists.
        ASSERT_EQ(globe->cruiseLabels().size(), c.labels.size()) << c.name;
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const CruiseLabel& got = globe->cruiseLabels()[i];
            EXPECT_EQ(got.id, c.labels[i].id) << c.name;
            EXPECT_EQ(got.text, c.labels[i].text) << c.name;
            // 26 points above the port; within half a point, as a port 2 km north sits a little higher.
            EXPECT_NEAR(got.point.x(), c.labels[i].point.x(), 0.5) << c.name;
            EXPECT_NEAR(got.point.y(), c.labels[i].point.y(), 0.5) << c.name;
        }
    }

    // With the selection gone the next layout has to drop the labels of the last case.
    globe->setCruises({}, std::nullopt);
    globe->relayout();
    EXPECT_TRUE(globe->cruiseLabels().empty());
}
