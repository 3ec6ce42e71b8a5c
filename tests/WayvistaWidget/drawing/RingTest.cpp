/*
 * Draws progress rings on a transparent 100 by 100 image and reads the alpha at clock angles along
 * the middle of the stroke. The track is faint and the arc opaque, so alpha alone tells which of
 * the two covers a place. The clamping of the fraction and the inset of the circle are also tested
 * directly, without painting.
 */
#include "WayvistaWidget/drawing/WidgetRing.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int side = 100;
constexpr double line = 10;

QImage ring(double fraction) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wayvistawidget::paintRing(painter, QRectF(0, 0, side, side), fraction, Qt::red, line);
    return image;
}

// The alpha on the circle's line at a clock angle (0 = 12 o'clock, clockwise).
int alphaAt(const QImage& image, double degreesClockwise) {
    // The stroke's middle runs at radius 50 - 5 = 45. At 0 degrees this reads pixel (50, 5),
    // halfway through the 10 pixel line.
    const double radius = side / 2.0 - line / 2;
    const double angle = degreesClockwise * M_PI / 180;
    const int x = int(std::lround(side / 2.0 + radius * std::sin(angle) - 0.5));
    const int y = int(std::lround(side / 2.0 - radius * std::cos(angle) - 0.5));
    return qAlpha(image.pixel(x, y));
}

} // namespace

TEST(WidgetRing, FractionIsHeldWithinTheMinimalArcAndAWholeCircle) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN must end at the minimum like the negative values, though comparisons with NaN are false,
    // so the order of the clamping matters. Positive infinity counts as full.
    const struct {
        double in;
        double out;
    } cases[] = {{0, 0.001},   {-3, 0.001}, {std::nan(""), 0.001}, {-inf, 0.001},
                 {0.25, 0.25}, {1, 1},      {13.0 / 12, 1},        {inf, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(wayvistawidget::ringArcFraction(c.in), c.out) << c.in;
}

TEST(WidgetRing, AnEmptyRingShowsARoundDotAtTwelveOverTheFaintTrack) {
    const QImage image = ring(0);
    // The minimal arc is 0.36 degrees long, so what shows is almost entirely its round ends, about
    // 5 pixels each way. At 12 degrees the sample is 9.4 pixels along the circle and must already
    // show the track, whose alpha is near 56.
    EXPECT_EQ(alphaAt(image, 0), 255);
    const int track = alphaAt(image, 90);
    EXPECT_NEAR(track, 0.22 * 255, 8);
    EXPECT_NEAR(alphaAt(image, 180), track, 2);
    // The dot is round: it reaches about half a line beyond 12 o'clock, no more.
    EXPECT_LT(alphaAt(image, 12), 100);
}

TEST(WidgetRing, AHalfRingRunsClockwiseFromTwelveToSix) {
    const QImage image = ring(0.5);
    EXPECT_EQ(alphaAt(image, 90), 255); // 3 o'clock
    EXPECT_EQ(alphaAt(image, 170), 255);
    EXPECT_LT(alphaAt(image, 270), 80); // 9 o'clock: track only
}

TEST(WidgetRing, AFullOrOverfullRingClosesTheCircle) {
    // Fractions above 1 must not start a second lap or leave a gap; 355 degrees checks the place
    // where the circle closes.
    for (double fraction : {1.0, 13.0 / 12, 50.0}) {
        const QImage image = ring(fraction);
        for (double degrees : {45.0, 135.0, 225.0, 315.0, 355.0})
            EXPECT_EQ(alphaAt(image, degrees), 255) << fraction << " at " << degrees;
    }
}

TEST(WidgetRing, StrokesStayInsideTheRectangle) {
    // The circle is inset by half a line on each side: for 46 and a line of 5.11 it starts at 2.56
    // and is 40.89 wide, so the stroke's outer edge just meets the rectangle.
    const QRectF circle = wayvistawidget::ringCircle(QRectF(0, 0, 46, 46), 46 / 9.0);
    EXPECT_NEAR(circle.left(), 46 / 18.0, 1e-9);
    EXPECT_NEAR(circle.width(), 46 - 46 / 9.0, 1e-9);
    const QImage image = ring(1);
    EXPECT_GT(qAlpha(image.pixel(50, 0)), 240);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}
