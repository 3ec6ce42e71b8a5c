#include "GlobeViewFixture.h"

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using wayvista::AppSheet;

TEST_F(GlobeViewTest, AClickHitsASinglePlaceWithinSixteenPointsAndFliesToIt) {
    const struct {
        double offset;
        bool hit;
    } cases[] = {{0, true}, {16, true}, {16.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        open({place("z1", 40, -75)});
        lookAt(40, -75, 4.4);
        click(firstCluster() + QPointF(c.offset, 0));
        if (c.hit) {
            EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));
            ASSERT_TRUE(globe().flight);
            EXPECT_DOUBLE_EQ(globe().flight->to.distance, 2.2);
        } else {
            EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
            EXPECT_FALSE(globe().flight);
        }
        EXPECT_FALSE(globe().dragging);
    }
}

TEST_F(GlobeViewTest, AClusterZoomsInFromAfarAndListsItsPlacesCloseUp) {
    const struct {
        double distance;
        std::optional<double> flight;
        bool listed;
    } cases[] = {{4.4, 1 + 0.4 * 3.4, false}, {1.15, 1.08, false}, {1.14, std::nullopt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        open({place("a", 40, -75), place("b", 40.01, -75.01)});
        lookAt(40, -75, c.distance);
        ASSERT_EQ(globe().clusters().size(), 1u);
        click(firstCluster());

        EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
        if (c.flight) {
            ASSERT_TRUE(globe().flight);
            EXPECT_NEAR(globe().flight->to.distance, *c.flight, 1e-12);
        } else {
            EXPECT_FALSE(globe().flight);
        }
        if (c.listed) {
            std::vector<QString> ids;
            for (int member : globe().clusters().front().members)
                ids.push_back(globe().places().at(size_t(member)).id);
            EXPECT_EQ(ids.size(), 2u);
            EXPECT_EQ(model->sheet(), AppSheet::cluster(ids));
        } else {
            EXPECT_EQ(model->sheet(), std::nullopt);
        }
    }
}

TEST_F(GlobeViewTest, PinsOnTheFarSideOfTheGlobeAreOutOfReach) {
    open({place("z1", -40, 105)});
    lookAt(40, -75, 4.4);
    // Straight through the globe the far pin would lie under the centre.
    click(QPointF(400, 300));
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
    EXPECT_FALSE(globe().flight);
}
