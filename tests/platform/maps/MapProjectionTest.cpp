// The map projection: round trips, orientation, heading and the ±180° wrap.
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapLayers.h"
#include "platform/maps/MapPainter.h"

#include <gtest/gtest.h>

using namespace platform::maps;

namespace {

// The centre of this size is (450, 340), the pair of numbers the tests below compare against, and
// 680 is its shorter side, which the camera's distance spans.
const QSizeF viewSize(900, 680);

// The name becomes the ending of the generated test's name, so each case needs a different one
// made of letters, digits or underscores.
struct RoundTripCase {
    const char* name;
    MapCamera camera;
};

class ProjectionRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Goes from point to coordinate and back, and compares in pixels. A longitude that was wrapped on
// the way, as happens near ±180°, therefore needs no special care here.
TEST_P(ProjectionRoundTrip, PointsAndCoordinatesAreInverse) {
    const MapProjection projection(GetParam().camera, viewSize);
    for (const QPointF p : {QPointF(0, 0), QPointF(450, 340), QPointF(899, 12), QPointF(37, 650)}) {
        const QPointF back = projection.point(projection.coordinate(p));
        EXPECT_NEAR(back.x(), p.x(), 1e-6);
        EXPECT_NEAR(back.y(), p.y(), 1e-6);
    }
    const QPointF middle = projection.point(projection.camera().center);
    EXPECT_NEAR(middle.x(), 450, 1e-9);
    EXPECT_NEAR(middle.y(), 340, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectionRoundTrip,
                         testing::Values(RoundTripCase{"Madrid", {{40.0, -3.5}, 345'000, 0, 0}},
                                         RoundTripCase{"Turned", {{60.0, 10.0}, 1'000'000, 37, 45}},
                                         RoundTripCase{"Antimeridian", {{-17.0, -179.9}, 345'000, 0, 0}},
                                         RoundTripCase{"FarNorth", {{84.0, 179.0}, 800'000, 300, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MapProjection, NorthIsUpAndEastIsRightUnlessTurned) {
    const MapProjection northUp({{10, 20}, 300'000, 0, 0}, viewSize);
    // Screen y grows downwards, so a place one degree north has a y below 340.
    EXPECT_LT(northUp.point({11, 20}).y(), 340);
    EXPECT_GT(northUp.point({10, 21}).x(), 450);
    // The distance spans the shorter side: 300 km over 680 points.
    EXPECT_NEAR(northUp.metresPerPixel(), 300'000.0 / 680, 1e-9);
    // 150 km is half of the 300 km distance, or 340 points up from the middle at y = 340, which is
    // exactly the top edge.
    EXPECT_NEAR(northUp.point({10 + 150'000 / MapProjection::metresPerDegree, 20}).y(), 0, 1e-6);

    // Heading east: east points up and north to the left.
    const MapProjection eastUp({{10, 20}, 300'000, 90, 0}, viewSize);
    EXPECT_NEAR(eastUp.point({10, 21}).x(), 450, 1e-6);
    EXPECT_LT(eastUp.point({10, 21}).y(), 340);
    EXPECT_LT(eastUp.point({11, 20}).x(), 450);
}

TEST(MapProjection, WrapsAcrossTheAntimeridian) {
    const MapProjection projection({{0, -179.9}, 345'000, 0, 0}, viewSize);
    // 179.9° east is 0.2° west of the centre, not 359.8° east of it.
    const QPointF at = projection.point({0, 179.9});
    // At the equator 0.2° is some 22 km; with 345 km over 680 points, about 507 m each, that is
    // roughly 44 points, so x is near 406.
    EXPECT_LT(at.x(), 450);
    EXPECT_GT(at.x(), 400);
    const Coordinate left = projection.coordinate(QPointF(0, 340));
    // The left edge lies 450 points, about 2°, west of -179.9°. That is near -182°, which must
    // come back normalized as about 178°.
    EXPECT_GT(left.longitude, 170);
    EXPECT_LT(left.longitude, 180);
    const QRectF visible = projection.visibleDegrees();
    // Unlike a single coordinate, the visible box is not wrapped: it runs on through -180, so its
    // left stays below its right.
    EXPECT_LT(visible.left(), -180);
    EXPECT_GT(visible.right(), -180);
}

// The range is closed at -180 and open at 180, so both names of the antimeridian give one value.
// Values more than a turn away are folded too: 725 - 2 * 360 = 5.
TEST(MapProjection, NormalizesLongitudes) {
    EXPECT_DOUBLE_EQ(normalizedLongitude(180), -180);
    EXPECT_DOUBLE_EQ(normalizedLongitude(-180), -180);
    EXPECT_DOUBLE_EQ(normalizedLongitude(190), -170);
    EXPECT_DOUBLE_EQ(normalizedLongitude(-190), 170);
    EXPECT_DOUBLE_EQ(normalizedLongitude(725), 5);
}

TEST(MapLayers, LabelsInABoxAcrossTheAntimeridianMostImportantFirst) {
    const MapLayers layers(
        {}, {}, {{"Suva", -18.1, 178.4}, {"Far", 40, 10}, {"Apia", -13.8, -171.8}, {"Lautoka", -17.6, 177.4}});
    const QRectF box(175, -20, 10, 10); // 175° to 185° east, i.e. to -175°
    std::vector<QString> names;
    for (const MapLabel& label : layers.labelsIn(box, 10))
        names.push_back(label.name.toString());
    // Apia's -171.8° is 188.2° counted eastwards, past the box's end at 185°, and Far fails on
    // latitude. The two left keep the order in which the labels were given, which is their
    // importance.
    EXPECT_EQ(names, (std::vector<QString>{"Suva", "Lautoka"}));
    EXPECT_EQ(layers.labelsIn(box, 1).size(), 1u);
    // A box wider than a full turn holds Suva both at 178.4° and at -181.6°, yet it must be listed
    // once. Far, at 40° north, is above the box's top of 10°.
    EXPECT_EQ(layers.labelsIn(QRectF(-200, -30, 400, 40), 10).size(), 3u);
}

struct ScaleCase {
    double metresPerPixel;
    ScaleUnit unit;
    const char* label;
};

class ScaleBarChoice : public testing::TestWithParam<ScaleCase> {};

// Round lengths go 1, 2, 5, 10, so neighbours differ by a factor of 2.5 at most, and the longest
// that fits 120 points fills more than 120 / 2.5 = 48 of them. At 4 metres per point, 0.5 km would
// need 125 points, so 0.2 km is chosen, 50 points long.
TEST_P(ScaleBarChoice, PicksTheLongestRoundLengthThatFits) {
    const painting::ScaleBar bar = painting::scaleBar(GetParam().metresPerPixel, 120, GetParam().unit);
    EXPECT_EQ(bar.label, GetParam().label);
    EXPECT_LE(bar.pixels, 120);
    EXPECT_GT(bar.pixels, 120 / 2.5 - 1e-9);
}

// For the miles case, 120 points at 500 m are 60 km or about 37 miles; 50 miles is too long, so
// the bar says 20.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ScaleBarChoice,
    testing::Values(ScaleCase{500, ScaleUnit::kilometres, "50 km"}, ScaleCase{1000, ScaleUnit::kilometres, "100 km"},
                    ScaleCase{20, ScaleUnit::kilometres, "2 km"}, ScaleCase{4, ScaleUnit::kilometres, "0.2 km"},
                    ScaleCase{50'000, ScaleUnit::kilometres, "5,000 km"}, ScaleCase{500, ScaleUnit::miles, "20 mi"}));

} // namespace
