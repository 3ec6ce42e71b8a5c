#include "domain/share/EarthTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using sitemere::EarthTexture;

namespace {

// Four columns, two rows: every pixel its own colour.
QImage smallEarth() {
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb colours[2][4] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)},
                                {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, colours[y][x]);
    return image;
}

} // namespace

TEST(EarthTexture, RefusesWhatCannotBeSampled) {
    for (int width : {1, 0, -8, EarthTexture::maximumWidth + 1, 1 << 16})
        EXPECT_FALSE(EarthTexture::make(smallEarth(), width)) << width;
    EXPECT_FALSE(EarthTexture::make(QImage(), 64));
    EXPECT_FALSE(EarthTexture::make(smallEarth(), 1 << 24)); // far more memory than an image may take
}

TEST(EarthTexture, HoldsTheImageStretchedToTwoByOne) {
    const auto texture = EarthTexture::make(smallEarth(), 4);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    const std::uint8_t firstRow[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    EXPECT_EQ(std::memcmp(texture->pixels(), firstRow, sizeof firstRow), 0);

    const auto odd = EarthTexture::make(smallEarth(), 7);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->height(), 3);
}

TEST(EarthTexture, SamplesBilinearlyWrappingColumnsAndClampingRows) {
    const auto texture = EarthTexture::make(smallEarth(), 4);
    ASSERT_TRUE(texture);
    using Color = EarthTexture::Color;
    const struct {
        double latitude;
        double longitude;
        Color expected;
    } cases[] = {
        {45, -45, {0, 1, 0}},                               // the centre of column 1, row 0
        {-45, 135, {0, 0, 0}},                              // the centre of column 3, row 1
        {45, 0, {0, 0.5, 0.5}},                             // halfway between columns 1 and 2
        {90, -45, {0, 1, 0}},                               // clamped to the top row
        {-90, -45, {1, 0, 1}},                              // clamped to the bottom row
        {0, -45, {0.5, 0.5, 0.5}},                          // halfway between the rows
        {45, -180, {1, 0.5, 0}},                            // wraps between the last and first columns
        {45, 180, {1, 0.5, 0}},       {45, 315, {0, 1, 0}}, // a longitude beyond 180 wraps round
        {std::nan(""), 0, {0, 0, 0}},                       // no position reads black
        {0, INFINITY, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Color got = texture->sample(c.latitude, c.longitude);
        EXPECT_NEAR(got.red, c.expected.red, 1e-12) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(got.green, c.expected.green, 1e-12) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(got.blue, c.expected.blue, 1e-12) << c.latitude << "," << c.longitude;
    }
}
