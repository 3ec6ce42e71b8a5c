// A picture's levels made band by band hold the very texels of those made
// whole, for sizes even and odd, wide and tall.
#include <gtest/gtest.h>

#include "platform/gl/MipBands.h"
#include "platform/scene/Material.h"

#include <QRandomGenerator>

using platform::gl::MipBands;

namespace {

// The seed comes from the size, so a size gets the same texels on every run and a failure can be
// repeated.
QImage noise(QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    QRandomGenerator random(size.width() * 7919 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = random.generate();
    }
    return image;
}

} // namespace

TEST(MipBands, GiveTheTexelsOfTheLevelsMadeWhole) {
    for (const QSize size :
         {QSize(256, 128), QSize(130, 67), QSize(200, 3), QSize(3, 200), QSize(64, 1), QSize(1, 1), QSize(1000, 500)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage picture = noise(size);
        const std::vector<QImage> whole = platform::scene::makeMipLevels(picture);
        MipBands bands(size, picture.format());
        ASSERT_EQ(bands.levelCount(), int(whole.size()));
        std::vector<QImage> made;
        // These start with undefined texels, so equality at the end needs every row to have been
        // handed over.
        for (const QImage& level : whole)
            made.emplace_back(level.size(), level.format());
        std::vector<int> rowsMade(whole.size(), 0);
        std::size_t bytes = 0;
        // Bands start at multiples of bandRows(), and the last one is cut to the rows that remain.
        for (int row = 0; row < size.height(); row += bands.bandRows()) {
            // The band's rows alone, as a renderer converting them would hand them over.
            const QImage band = picture.copy(0, row, size.width(), std::min(bands.bandRows(), size.height() - row));
            // Level 1 is the first below the picture, hence level - 1 as the index. A level's rows
            // must arrive without gaps or repeats, so firstRow equals the rows counted so far.
            bytes += bands.addBand(band, row, [&](int level, int firstRow, const QImage& rows) {
                // A failed ASSERT leaves only this lambda; the remaining bands are still added.
                ASSERT_GE(level, 1);
                ASSERT_LE(level, int(made.size()));
                QImage& into = made[std::size_t(level - 1)];
                ASSERT_EQ(rows.width(), into.width());
                ASSERT_EQ(firstRow, rowsMade[std::size_t(level - 1)]) << "level " << level << " out of order";
                // The rows handed over count from 0 in their own image and land from firstRow on
                // in the level.
                for (int y = 0; y < rows.height(); ++y)
                    std::copy_n(rows.constScanLine(y), rows.width() * 4, into.scanLine(firstRow + y));
                rowsMade[std::size_t(level - 1)] += rows.height();
            });
        }
        std::size_t wholeBytes = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(rowsMade[i], whole[i].height()) << "level " << i + 1;
            EXPECT_EQ(made[i], whole[i]) << "level " << i + 1;
            wholeBytes += std::size_t(whole[i].sizeInBytes());
        }
        // At four bytes a texel rows have no padding, so sizeInBytes() counts texels alone and can
        // match what addBand returned.
        EXPECT_EQ(bytes, wholeBytes);
    }
}
