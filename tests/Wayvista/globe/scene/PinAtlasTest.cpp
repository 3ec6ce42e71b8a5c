#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Wayvista/globe/PinAtlas.h"
#include "platform/scene/Material.h"

using namespace wayvista;
using sitemere::CollectionID;
using sitemere::League;
using sitemere::Sport;

TEST(PinAtlas, RowsAreTheSportsThenTheFourPlaceGroups) {
    const auto& rows = PinAtlas::rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], CollectionID::sport(Sport::baseball));
    EXPECT_EQ(rows[5], CollectionID::sport(Sport::motorsport));
    EXPECT_EQ(rows[9], CollectionID::worldNationalParks());

    const std::pair<CollectionID, int> cases[] = {
        {CollectionID::league(League::wnba), 2},   {CollectionID::league(League::fbs), 1},
        {CollectionID::league(League::ligue1), 4}, {CollectionID::league(League::f1), 5},
        {CollectionID::allStadiums(), 0},          {CollectionID::zoos(), 6},
        {CollectionID::worldNationalParks(), 9},   {CollectionID::sport(Sport::iceHockey), 3},
    };
    for (const auto& [collection, row] : cases)
        EXPECT_EQ(PinAtlas::row(collection), row) << collection.id().toStdString();
}

TEST(PinAtlas, RectanglesAreCellsInsetByHalfATexel) {
    EXPECT_EQ(PinAtlas::rect(0, 0), (TextureRect{0.5f / 512, 0.5f / 1280, 127.5f / 512, 127.5f / 1280}));
    EXPECT_EQ(PinAtlas::rect(9, 3), (TextureRect{384.5f / 512, 1152.5f / 1280, 511.5f / 512, 1279.5f / 1280}));
    // Out of range stays inside the atlas.
    EXPECT_EQ(PinAtlas::rect(40, -2), PinAtlas::rect(9, 0));
}

TEST(PinAtlas, ImageHasACellPerRowAndColumnWithTransparentCorners) {
    const QImage& image = PinAtlas::image();
    ASSERT_EQ(image.size(), QSize(512, 1280));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int x = 128 * column, y = 128 * row;
            EXPECT_EQ(image.pixelColor(x + 1, y + 1).alpha(), 0) << row << "," << column;
            // Every cell is opaque-ish somewhere near the middle (the disc).
            EXPECT_GT(image.pixelColor(x + 64 + 15, y + 64).alpha(), 100) << row << "," << column;
        }
    }
    // A visited single place shows a white ring around the row colour.
    const QColor ring = image.pixelColor(128 + 64 + 31, 64);
    EXPECT_GT(ring.red(), 240);
    EXPECT_GT(ring.green(), 240);
    EXPECT_GT(ring.blue(), 240);
}

// A pin is drawn on the part of its quad that holds its cell's drawing: the
// clear rest is left out only where no texel a linear filter reads there,
// from the full-size atlas down to its eighth size, holds anything.
TEST(PinAtlas, TheDrawnPartOfACellHoldsAllAFilterReadsOfItsDrawing) {
    const QImage atlas = platform::scene::toTextureImage(PinAtlas::image());
    const std::vector<QImage> smaller = platform::scene::makeMipLevels(atlas);
    ASSERT_GE(smaller.size(), 3u);
    for (int level = 0; level <= 3; ++level) {
        const QImage& image = level == 0 ? atlas : smaller[std::size_t(level - 1)];
        const double texel = std::pow(2.0, level); // in full-size texels
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() == 0)
                    continue;
                const int column = int(x * texel) / PinAtlas::cellSize;
                if (PinAtlas::drawnFraction(column) >= 1)
                    continue; // drawn whole
                // The texel's centre from its cell's, and a texel further on.
                const double dx = std::abs((x + 0.5) * texel - (column + 0.5) * PinAtlas::cellSize);
                const double dy = std::abs(std::fmod((y + 0.5) * texel, PinAtlas::cellSize) - PinAtlas::cellSize / 2.0);
                const double reach = std::max(dx, dy) + texel;
                ASSERT_LE(reach, PinAtlas::drawnFraction(column) * (PinAtlas::cellSize / 2.0 - 0.5) + 1e-9)
                    << "level " << level << " texel " << x << "," << y;
            }
        }
    }
    // A place not yet visited, the most common pin, is a small disc: most of
    // its cell is left out.
    EXPECT_LT(PinAtlas::drawnFraction(0), 0.6);
    for (int column = 0; column < PinAtlas::columns; ++column) {
        EXPECT_GT(PinAtlas::drawnFraction(column), 0) << column;
        EXPECT_LE(PinAtlas::drawnFraction(column), 1) << column;
    }
}
