/*
 * Paints the widget glyphs and counts the pixels they touch, to show that each one fills its
 * rectangle visibly and does not spill out of it. A second test works on the path alone and checks
 * that it stretches with the rectangle.
 */
#include "WayvistaWidget/drawing/WidgetGlyph.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

int coveredPixels(const QImage& image, const QRect& area) {
    int covered = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return covered;
}

} // namespace

TEST(WidgetGlyph, EveryGlyphFillsInsideItsRectangleOnly) {
    // Runs over the whole list of glyphs, so one added to it is tested without a change here.
    for (sitemere::Glyph glyph : sitemere::glyph::allCases) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QRect inside(16, 16, 32, 32);
        wayvistawidget::paintGlyph(painter, glyph, QRectF(inside), Qt::white);
        painter.end();
        const int all = coveredPixels(image, image.rect());
        // The integer division gives 102, so more than about a tenth of the 1024 pixels must be
        // touched.
        EXPECT_GT(all, 32 * 32 / 10) << sitemere::glyph::rawValue(glyph).toStdString();
        // Antialiasing may touch the pixel row just outside, nothing further.
        EXPECT_EQ(coveredPixels(image, inside.adjusted(-1, -1, 1, 1)), all)
            << sitemere::glyph::rawValue(glyph).toStdString();
    }
}

TEST(WidgetGlyph, ANonSquareRectangleStretchesTheGlyph) {
    const QRectF square = wayvistawidget::glyphPath(sitemere::Glyph::ship, QRectF(0, 0, 40, 40)).boundingRect();
    const QRectF wide = wayvistawidget::glyphPath(sitemere::Glyph::ship, QRectF(0, 0, 80, 40)).boundingRect();
    EXPECT_NEAR(wide.width(), square.width() * 2, 0.01);
    EXPECT_NEAR(wide.height(), square.height(), 0.01);
    // An empty rectangle must still return a path with the winding rule.
    EXPECT_EQ(wayvistawidget::glyphPath(sitemere::Glyph::ship, QRectF()).fillRule(), Qt::WindingFill);
}
