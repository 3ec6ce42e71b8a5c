/*
 * Checks the glyph outlines as geometry, without reference images. The outlines are defined in a
 * unit square with y growing downward, and path() scales them into a rectangle. Sample points tell
 * filled from empty areas, element coordinates check the scaling, and painting into small images
 * compares the two fill rules. Most loops run over allCases, so a new glyph is covered there at
 * once, but its sample points must be added by hand.
 */
#include "domain/glyphs/GlyphShapes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <future>
#include <vector>

using sitemere::Glyph;
namespace glyph = sitemere::glyph;

// The tolerance of 1e-9 lets an outline touch the edge of the square despite rounding. The last
// check wants a bounding box of more than a fifth of the square, so a glyph drawn far too small
// fails.
TEST(GlyphShapes, EveryOutlineHasAreaInsideTheUnitSquare) {
    for (Glyph g : glyph::allCases) {
        const QPainterPath p = glyph::unitPath(g);
        const QRectF bounds = p.boundingRect();
        EXPECT_FALSE(p.isEmpty()) << glyph::rawValue(g).toStdString();
        EXPECT_EQ(p.fillRule(), Qt::WindingFill);
        EXPECT_GE(bounds.left(), -1e-9) << glyph::rawValue(g).toStdString();
        EXPECT_GE(bounds.top(), -1e-9) << glyph::rawValue(g).toStdString();
        EXPECT_LE(bounds.right(), 1 + 1e-9) << glyph::rawValue(g).toStdString();
        EXPECT_LE(bounds.bottom(), 1 + 1e-9) << glyph::rawValue(g).toStdString();
        EXPECT_GT(bounds.width() * bounds.height(), 0.2) << glyph::rawValue(g).toStdString();
    }
}

// Points that must be filled or empty. They pin down the arcs' directions
// (y grows downward), the holes and the football's turn.
TEST(GlyphShapes, OutlinesFillAndCutWhereDrawn) {
    // The basketball's arc points can be worked out: on a circle of radius 0.36 around (0, 0.5),
    // 40° below the axis gives x = 0.36 × cos 40° = 0.2758 and y = 0.5 + 0.36 × sin 40° = 0.7314.
    // The right arc's point is this one turned half round the centre, (0.7242, 0.2686).
    const struct {
        Glyph glyph;
        QPointF point;
        bool filled;
    } cases[] = {
        {Glyph::paw, {0.50, 0.70}, true},
        {Glyph::paw, {0.50, 0.25}, false},
        {Glyph::paw, {0.35, 0.24}, true},
        {Glyph::fish, {0.45, 0.50}, true},
        {Glyph::fish, {0.24, 0.44}, false}, // the eye stays empty
        {Glyph::fish, {0.88, 0.30}, true},
        {Glyph::fish, {0.92, 0.50}, false},
        {Glyph::mountain, {0.40, 0.80}, true},
        {Glyph::mountain, {0.40, 0.45}, false}, // snow line
        {Glyph::mountain, {0.40, 0.25}, true},
        {Glyph::mountain, {0.20, 0.30}, false},
        {Glyph::baseball, {0.50, 0.50}, true},
        {Glyph::baseball, {0.34, 0.50}, false},
        {Glyph::baseball, {0.66, 0.50}, false},
        {Glyph::baseball, {0.10, 0.50}, true},
        {Glyph::basketball, {0.30, 0.20}, true},
        {Glyph::basketball, {0.50, 0.30}, false},
        {Glyph::basketball, {0.2758, 0.7314}, false}, // on the left arc, 40° below the axis
        {Glyph::basketball, {0.7242, 0.2686}, false}, // on the right arc, 40° above
        {Glyph::basketball, {0.2758, 0.2686}, false},
        {Glyph::basketball, {0.10, 0.40}, true},
        {Glyph::hockey, {0.58, 0.39}, true},
        {Glyph::hockey, {0.75, 0.78}, true},
        {Glyph::hockey, {0.30, 0.30}, false},
        {Glyph::soccer, {0.50, 0.50}, true},
        {Glyph::soccer, {0.50, 0.10}, true},
        {Glyph::soccer, {0.50, 0.25}, true},
        {Glyph::soccer, {0.30, 0.30}, false},
        {Glyph::flag, {0.15, 0.90}, true},
        {Glyph::flag, {0.27, 0.18}, true},
        {Glyph::flag, {0.45, 0.18}, false},
        {Glyph::flag, {0.45, 0.34}, true},
        {Glyph::flag, {0.50, 0.80}, false},
        {Glyph::stadium, {0.50, 0.25}, true},
        {Glyph::stadium, {0.50, 0.50}, true},
        {Glyph::stadium, {0.25, 0.50}, false},
        {Glyph::globe, {0.20, 0.40}, true},
        {Glyph::globe, {0.50, 0.40}, false},
        {Glyph::globe, {0.20, 0.50}, false},
        {Glyph::globe, {0.325, 0.40}, false},
        {Glyph::ship, {0.50, 0.75}, true},
        {Glyph::ship, {0.60, 0.15}, true},
        {Glyph::ship, {0.30, 0.46}, false},
        {Glyph::ship, {0.26, 0.66}, false},
        {Glyph::ship, {0.10, 0.40}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glyph::unitPath(c.glyph).contains(c.point), c.filled)
            << glyph::rawValue(c.glyph).toStdString() << " at " << c.point.x() << "," << c.point.y();
    }
}

TEST(GlyphShapes, FootballIsTurnedWithItsMarksCutOut) {
    // Points of the unturned ball, turned as the outline is.
    QTransform turn;
    // QTransform applies the latest call first, so a point is moved to the origin, rotated, and
    // moved back. With y downward, -45 turns anticlockwise on screen: (0.80, 0.50) goes to about
    // (0.71, 0.29).
    turn.translate(0.5, 0.5);
    turn.rotate(-45);
    turn.translate(-0.5, -0.5);
    const QPainterPath ball = glyph::unitPath(Glyph::football);
    const struct {
        QPointF unturned;
        bool filled;
    } cases[] = {{{0.20, 0.50}, true},  {{0.80, 0.50}, true},  {{0.45, 0.66}, true}, {{0.50, 0.50}, false},
                 {{0.40, 0.45}, false}, {{0.60, 0.56}, false}, {{0.50, 0.20}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ball.contains(turn.map(c.unturned)), c.filled) << c.unturned.x() << "," << c.unturned.y();
    // The long axis runs from lower left to upper right on screen.
    EXPECT_TRUE(ball.contains(QPointF(0.78, 0.22)));
    // The mirrored point must be empty, or a ball turned the wrong way would pass.
    EXPECT_FALSE(ball.contains(QPointF(0.78, 0.78)));
}

TEST(GlyphShapes, FittingMapsTheUnitSquareOntoTheRectangle) {
    for (Glyph g : glyph::allCases) {
        const QPainterPath unit = glyph::unitPath(g);
        EXPECT_EQ(glyph::path(g, QRectF(0, 0, 1, 1)), unit);

        const QPainterPath fitted = glyph::path(g, QRectF(10, 20, 30, 30));
        // Both paths are indexed together below, so a differing count has to stop the test here.
        ASSERT_EQ(fitted.elementCount(), unit.elementCount());
        for (int i = 0; i < unit.elementCount(); ++i) {
            EXPECT_DOUBLE_EQ(fitted.elementAt(i).x, 10 + 30 * unit.elementAt(i).x);
            EXPECT_DOUBLE_EQ(fitted.elementAt(i).y, 20 + 30 * unit.elementAt(i).y);
        }
        // A rectangle with negative sides from (40, 50) covers the same area as the one above. It
        // must give the same path, not a mirrored one.
        EXPECT_EQ(glyph::path(g, QRectF(40, 50, -30, -30)), fitted);
        // A rectangle without width squeezes the outline to width 0 instead of failing.
        EXPECT_EQ(glyph::path(g, QRectF(5, 5, 0, 8)).boundingRect().width(), 0);
    }
}

TEST(GlyphShapes, SameOutlinesFromManyThreads) {
    std::vector<std::future<std::vector<QPainterPath>>> runs;
    for (int t = 0; t < 6; ++t) {
        // The async policy forces a thread of its own for each run. With the default policy the
        // work could wait for get() and then run on this thread, one after the other.
        runs.push_back(std::async(std::launch::async, [] {
            std::vector<QPainterPath> paths;
            for (Glyph g : glyph::allCases)
                paths.push_back(glyph::path(g, QRectF(0, 0, 24, 24)));
            return paths;
        }));
    }
    // get() may be called only once per future, so the first result is kept and the loop starts at
    // 1.
    const auto first = runs.front().get();
    for (std::size_t t = 1; t < runs.size(); ++t)
        EXPECT_EQ(runs[t].get(), first);
}

// Holes are turned against their surroundings, so the non-zero rule fills
// what the odd-even rule fills.
TEST(GlyphShapes, BothFillRulesPaintTheSameArea) {
    // The path is taken by value, so setting the fill rule leaves the caller's copy alone.
    const auto paint = [](QPainterPath p, Qt::FillRule rule) {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels. Without this fill the comparison would read
        // leftovers from memory.
        image.fill(Qt::transparent);
        p.setFillRule(rule);
        QPainter painter(&image);
        painter.fillPath(p, Qt::black);
        return image;
    };
    for (Glyph g : glyph::allCases) {
        const QPainterPath p = glyph::path(g, QRectF(0, 0, 96, 96));
        // A hole wound the same way as its surroundings would be painted by the winding rule and
        // left empty by the odd-even rule, so the images would differ.
        EXPECT_EQ(paint(p, Qt::WindingFill), paint(p, Qt::OddEvenFill)) << glyph::rawValue(g).toStdString();
    }
}
