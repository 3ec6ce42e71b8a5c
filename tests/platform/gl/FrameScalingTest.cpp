/*
 * Checks scaleFrameUp, which fills a target image from a source of the same or smaller size. A
 * source is built from a function of x and y, scaled into a target of the wanted size, and the
 * target's pixels are compared with values found another way: written out by hand, the source
 * itself, or a bilinear filter in floating point. Some targets are filled with a colour the source
 * lacks, so that pixels left unwritten show up.
 */
#include <gtest/gtest.h>

#include "platform/gl/FrameScaling.h"

#include <algorithm>
#include <cmath>
#include <functional>

using platform::gl::scaleFrameUp;

namespace {

QImage filled(QSize size, const std::function<QRgb(int, int)>& colour) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

} // namespace

TEST(FrameScaling, TwiceTheSizeBlendsNeighboursAtEachPixelsCentre) {
    // Black and white columns: each target pixel's centre lies a quarter of
    // a source pixel from the nearer one.
    const QImage source = filled({4, 2}, [](int x, int) { return x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
    QImage target(8, 4, QImage::Format_RGB32);
    scaleFrameUp(source, target);
    // The outer pixels repeat the edge; the rest are 1/4 : 3/4 mixes.
    const int expected[8] = {0, 64, 191, 191, 64, 64, 191, 255};
    // Source columns are 0, 255, 0, 255. Target x = 1 has its centre at (1 + 0.5) / 2 - 0.5 =
    // 0.25, so it takes 3/4 of column 0 and 1/4 of column 1: 64. At x = 0 the centre is at -0.25,
    // before the first column, and the edge is used.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int want = expected[x];
            // One step of slack covers rounding: the exact mixes are 63.75 and 191.25.
            EXPECT_NEAR(qRed(target.pixel(x, y)), want, 1);
            EXPECT_EQ(qRed(target.pixel(x, y)), qBlue(target.pixel(x, y)));
            EXPECT_EQ(qAlpha(target.pixel(x, y)), 255);
        }
}

TEST(FrameScaling, TheSameSizeCopiesAndEveryChannelKeepsToItself) {
    // Red ends at 36 * 6 = 216 and green at 22 * 11 = 242, so neither wraps. The three patterns
    // differ, so a channel leaking into another breaks equality.
    const QImage source = filled({37, 23}, [](int x, int y) { return qRgb(x * 6, y * 11, (x * 7 + y * 3) % 256); });
    QImage target(37, 23, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    scaleFrameUp(source, target);
    EXPECT_EQ(target, source);
}

TEST(FrameScaling, ATallFrameIsFilledToItsLastRow) {
    // More rows than one task's band: every band is done.
    const QImage source = filled({3, 100}, [](int, int) { return qRgb(10, 200, 30); });
    // Neither ratio is whole, 7 / 3 and 333 / 100. With one source colour the result is known
    // whatever the weights, so a row left black stands out.
    QImage target(7, 333, QImage::Format_RGB32);
    target.fill(Qt::black);
    scaleFrameUp(source, target);
    for (int y = 0; y < target.height(); ++y)
        ASSERT_EQ(target.pixel(6, y), qRgb(10, 200, 30)) << y;
}

TEST(FrameScaling, TwiceTheSizeMatchesBilinearFilteringAtEveryPixel) {
    // Odd sizes too: the last few pixels of a row are done one by one.
    for (const QSize size : {QSize(37, 23), QSize(64, 8), QSize(5, 3)}) {
        SCOPED_TRACE(size.width());
        const QImage source = filled(size, [](int x, int y) {
            return qRgb((x * 37 + y * 11) % 256, (x * x + y * 53) % 256, (x * y * 7 + 30) % 256);
        });
        QImage target(size * 2, QImage::Format_RGB32);
        target.fill(Qt::magenta);
        scaleFrameUp(source, target);
        // Clamping repeats the edge texel, so x0 + 1 may step past the last column or row. Shifts
        // 0, 8 and 16 pick blue, green and red.
        const auto channel = [&](int x, int y, int shift) {
            return double(
                (source.pixel(std::clamp(x, 0, size.width() - 1), std::clamp(y, 0, size.height() - 1)) >> shift) &
                0xff);
        };
        int largest = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // Target x = 3 maps to 3.5 / 2 - 0.5 = 1.25: columns 1 and 2, weighted 3/4 and
                // 1/4. Cutting at zero also lets int() stand for floor.
                const double sx = std::max((x + 0.5) / 2 - 0.5, 0.0), sy = std::max((y + 0.5) / 2 - 0.5, 0.0);
                const int x0 = int(sx), y0 = int(sy);
                const double fx = sx - x0, fy = sy - y0;
                for (const int shift : {0, 8, 16}) {
                    const double top = channel(x0, y0, shift) * (1 - fx) + channel(x0 + 1, y0, shift) * fx;
                    const double bottom = channel(x0, y0 + 1, shift) * (1 - fx) + channel(x0 + 1, y0 + 1, shift) * fx;
                    const double want = top * (1 - fy) + bottom * fy;
                    largest =
                        std::max(largest, int(std::lround(std::abs(((target.pixel(x, y) >> shift) & 0xff) - want))));
                }
                ASSERT_EQ(qAlpha(target.pixel(x, y)), 255);
            }
        EXPECT_LE(largest, 2);
    }
}
