/*
 * Checks which pin a point on the screen reaches and what a click on it leads to. Places are
 * opened and the camera is set first, because a pin's screen position depends on both. The tests
 * then click in the view or ask the controller directly, and read the outcome from the model's
 * selection and sheet and from the controller's flight.
 */
#include "GlobeViewFixture.h"

#include <cmath>
#include <limits>

using globeviewtest::GlobeViewTest;
using globeviewtest::place;
using wayvista::AppSheet;

TEST_F(GlobeViewTest, AClickHitsASinglePlaceWithinSixteenPointsAndFliesToIt) {
    // The limit is inclusive: exactly 16 points beside the pin still hits, 16.1 misses.
    const struct {
        double offset;
        bool hit;
    } cases[] = {{0, true}, {16, true}, {16.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Opened anew for each case, so that the selection and flight of a hit do not linger into
        // the miss that follows.
        open({place("z1", 40, -75)});
        lookAt(40, -75, 4.4);
        click(firstCluster() + QPointF(c.offset, 0));
        if (c.hit) {
            EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));
            ASSERT_TRUE(globe().flight());
            EXPECT_DOUBLE_EQ(globe().flight()->to.distance, 2.2);
        } else {
            EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
            EXPECT_FALSE(globe().flight());
        }
        EXPECT_FALSE(globe().dragging());
    }
}

TEST_F(GlobeViewTest, AClusterZoomsInFromAfarAndListsItsPlacesCloseUp) {
    // A flight keeps 0.4 of the height above the surface, but ends no lower than 1.08: from 4.4 it
    // goes to 1 + 0.4 * 3.4 = 2.36, while from 1.15 the 1.06 so reached is raised to 1.08. At 1.14
    // the cluster is listed instead.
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
            ASSERT_TRUE(globe().flight());
            EXPECT_NEAR(globe().flight()->to.distance, *c.flight, 1e-12);
        } else {
            EXPECT_FALSE(globe().flight());
        }
        if (c.listed) {
            std::vector<QString> ids;
            // The one cluster has index 0, and its members are indices into places().
            for (int member : sitemere::clusterMembers(globe().clusterOfPin(), 0))
                ids.push_back(globe().places().at(size_t(member)).id);
            EXPECT_EQ(ids.size(), 2u);
            EXPECT_EQ(model->sheet(), AppSheet::cluster(ids));
        } else {
            EXPECT_EQ(model->sheet(), std::nullopt);
        }
    }
}

TEST_F(GlobeViewTest, PinsOnTheFarSideOfTheGlobeAreOutOfReach) {
    // The point opposite the camera's: latitude negated, longitude -75 + 180 = 105.
    open({place("z1", -40, 105)});
    lookAt(40, -75, 4.4);
    // Straight through the globe the far pin would lie under the centre.
    click(QPointF(400, 300));
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
    EXPECT_FALSE(globe().flight());
}

TEST_F(GlobeViewTest, PinsOfTheSelectedCruiseCountAsFourPointsNearer) {
    const auto cruise = [](const char* id, double longitude) {
        sitemere::CruisePort port;
        port.id = QString::fromLatin1(id);
        port.name = port.id;
        port.latitude = 0;
        port.longitude = longitude;
        sitemere::Cruise c;
        // Hits are told apart by this id, so each cruise needs its own.
        c.id = QUuid::createUuid();
        c.start = port;
        return c;
    };
    const sitemere::Cruise west = cruise("west", 0);
    const sitemere::Cruise east = cruise("east", 0.4);
    open({});
    lookAt(0, 0, 4.4);
    const auto through = globe().viewport();
    ASSERT_TRUE(through);
    const QPointF a = *through->visible(sitemere::GeoPoint{0, 0}.unitVector(), 0.02);
    const QPointF b = *through->visible(sitemere::GeoPoint{0, 0.4}.unitVector(), 0.02);
    const double apart = std::hypot(b.x() - a.x(), b.y() - a.y());
    ASSERT_GT(apart, 0.5);
    ASSERT_LT(apart, 4); // the east pin is less than 4 points farther from the click
    // Eight points from the west pin, on the side away from the east one. With the pins 3 apart,
    // east is 11 away and loses unselected, but counts as 7 and wins when selected.
    const QPointF at = a - (b - a) / apart * 8;

    const struct {
        std::optional<sitemere::Cruise> selected;
        QUuid hit;
    } cases[] = {{std::nullopt, west.id}, {west, west.id}, {east, east.id}};
    for (const auto& c : cases) {
        globe().setCruises({west, east}, c.selected);
        EXPECT_EQ(globe().hitCruisePin(at.x(), at.y()), c.hit);
    }
    globe().setCruises({west, east}, std::nullopt);
    EXPECT_EQ(globe().hitCruisePin(at.x() - 9, at.y()), std::nullopt); // 17 points from the nearest
}

TEST_F(GlobeViewTest, APointThatIsNowhereHitsNothing) {
    open({place("z1", 40, -75)});
    lookAt(40, -75, 4.4);
    // Every ordered comparison with NaN is false, so a test for "too far" alone would not reject
    // this point.
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(globe().hitCluster(nowhere, 300), std::nullopt);
    globe().click(nowhere, nowhere);
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
}
