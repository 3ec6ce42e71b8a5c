// Rings cut down to a box: what they cover inside it and the steps they keep.
#include "platform/maps/RingClipping.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::maps;

namespace {

// Tests clippedRing() against a fixed box of 100 by 60, both by sampling points and by comparing
// the points of the rings. covers() tells by fill whether a ring holds a point, and keepsStep()
// looks for two points that follow each other. The first test runs both over a table of rings; the
// others look at the result as a whole: equal to the input, empty, or short.
const QRectF box(0, 0, 100, 60);

QPolygonF circle(const QPointF& centre, double radius, int points) {
    QPolygonF ring;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * 3.14159265358979323846 * i / points;
        ring.append(centre + radius * QPointF(std::cos(angle), std::sin(angle)));
    }
    return ring;
}

bool covers(const QPolygonF& ring, const QPointF& point) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(ring);
    path.closeSubpath();
    return path.contains(point);
}

// Whether the step from `from` to `to` is in the ring, one point after the other.
bool keepsStep(const QPolygonF& ring, const QPointF& from, const QPointF& to) {
    for (qsizetype i = 0; i < ring.size(); ++i) {
        // The index wraps, so the closing step from the last point to the first counts too. A step
        // in the opposite direction does not.
        if (ring[i] == from && ring[(i + 1) % ring.size()] == to)
            return true;
    }
    return false;
}

struct Case {
    const char* name;
    QPolygonF ring;
};

} // namespace

TEST(RingClipping, CoversInsideTheBoxJustWhatTheRingCoversAndKeepsEveryStepIntoItWhole) {
    const Case cases[] = {
        {"a lake across the box's corner", circle({100, 0}, 40, 60)},
        {"a great lake round the whole box", circle({50, 30}, 400, 500)},
        {"a long lake through the box", QPolygonF{{-500, 20}, {600, 25}, {600, 40}, {-500, 45}}},
        {"a ring winding in and out",
         QPolygonF{{-20, 10}, {30, 10}, {30, -30}, {60, -30}, {60, 50}, {200, 50}, {200, 80}, {-20, 80}}},
    };
    for (const Case& each : cases) {
        const QPolygonF clipped = clippedRing(each.ring, box);
        // The samples run from 0.5 to 99.5 across and from 0.5 to 57.5 down, 34 by 20 of them.
        // None lies on the box's own edge, where a clipped ring may run and covering would be a
        // matter of rounding.
        for (double x = 0.5; x < box.width(); x += 3) {
            for (double y = 0.5; y < box.height(); y += 3) {
                ASSERT_EQ(covers(clipped, {x, y}), covers(each.ring, {x, y})) << each.name << " at " << x << ", " << y;
            }
        }
        for (qsizetype i = 0; i < each.ring.size(); ++i) {
            const QPointF from = each.ring[i], to = each.ring[(i + 1) % each.ring.size()];
            QPainterPath step(from);
            step.lineTo(to);
            // Steps that miss the box are left unchecked, since clipping may replace them.
            if (step.intersects(box)) {
                EXPECT_TRUE(keepsStep(clipped, from, to)) << each.name << ": step " << i;
            }
        }
    }
}

TEST(RingClipping, ARingInsideComesBackAsItWasAndOneBesideComesBackEmpty) {
    const QPolygonF inside = circle({50, 30}, 20, 40);
    EXPECT_EQ(clippedRing(inside, box), inside);
    EXPECT_TRUE(clippedRing(circle({300, 30}, 20, 40), box).isEmpty());
}

TEST(RingClipping, AGreatLakeSeenCloseUpKeepsFewOfItsPoints) {
    // Its shore runs across the box's top, about 70 of its 4000 points.
    const QPolygonF lake = circle({50, 1030}, 1000, 4000);
    // The limit is 4000 / 20 = 200 points. At about 1.57 units a step the shore needs some 64 to
    // cross the box, which leaves room for points that lead round outside it.
    EXPECT_LT(clippedRing(lake, box).size(), lake.size() / 20);
}
