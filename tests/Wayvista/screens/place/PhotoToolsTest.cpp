// Photo preparation on real encoded files: sizes, order, orientation, skipped files, no metadata kept.
#include "Wayvista/screens/place/PhotoTools.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wayvista::photos;

namespace {

QByteArray encoded(const QImage& image, const char* format = "jpeg") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

QImage solid(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A JPEG whose EXIF orientation says "turn 90° clockwise to view".
QByteArray withOrientationSix(const QByteArray& jpegBytes) {
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0*\0\0\0\x08", 8);                   // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                             // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12); // Orientation, SHORT, 1, value 6
    exif += QByteArray("\0\0\0\0", 4);                           // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    const int length = exif.size() + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    return jpegBytes.left(2) + segment + jpegBytes.mid(2);
}

QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes);
}

TEST(PhotoTools, ASmallPictureKeepsItsSizeAndGetsA360Thumbnail) {
    const auto prepared = preparePhoto(encoded(solid(800, 600, Qt::darkGreen)));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(decoded(prepared->picture).size(), QSize(800, 600));
    EXPECT_EQ(decoded(prepared->thumbnail).size(), QSize(360, 270));
}

TEST(PhotoTools, ALargePictureIsScaledTo1600) {
    const auto prepared = preparePhoto(encoded(solid(4000, 3000, Qt::gray)));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(decoded(prepared->picture).size(), QSize(1600, 1200));
    EXPECT_EQ(decoded(prepared->thumbnail).size(), QSize(360, 270));
}

TEST(PhotoTools, AnExifTurnedPortraitIsStoredUprightWithoutMetadata) {
    // Stored sideways: the left half red, the right half blue.
    QImage sideways = solid(400, 300, Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            sideways.setPixelColor(x, y, Qt::blue);
    const QByteArray file = withOrientationSix(encoded(sideways));
    QBuffer fileBuffer;
    fileBuffer.setData(file);
    ASSERT_EQ(QImageReader(&fileBuffer).transformation(), QImageIOHandler::TransformationRotate90);

    const auto prepared = preparePhoto(file);
    ASSERT_TRUE(prepared);
    const QImage upright = decoded(prepared->picture);
    ASSERT_EQ(upright.size(), QSize(300, 400));
    // Turned clockwise, the left half comes to the top.
    EXPECT_GT(upright.pixelColor(150, 50).red(), 200);
    EXPECT_GT(upright.pixelColor(150, 350).blue(), 200);
    EXPECT_FALSE(prepared->picture.contains("Exif"));
    EXPECT_FALSE(prepared->thumbnail.contains("Exif"));
}

TEST(PhotoTools, EightFilesWithOneUndecodableGiveSevenInOrderAndNameTheSkippedOne) {
    QTemporaryDir folder;
    QStringList paths;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white, Qt::black};
    for (int i = 0; i < 8; ++i) {
        const QString path = folder.filePath(QStringLiteral("photo%1.%2").arg(i).arg(i == 3 ? "jpg" : "png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(i == 3 ? QByteArray("not a picture at all") : encoded(solid(64, 48, colors[i]), "png"));
        paths << path;
    }
    paths << folder.filePath(QStringLiteral("missing.jpg"));
    const PhotoBatch batch = prepareFiles(paths);
    ASSERT_EQ(batch.photos.size(), 7u);
    int photo = 0;
    for (int i = 0; i < 8; ++i) {
        if (i == 3)
            continue;
        const QColor got = decoded(batch.photos[size_t(photo++)].picture).pixelColor(10, 10);
        EXPECT_NEAR(got.red(), colors[i].red(), 8) << i;
        EXPECT_NEAR(got.green(), colors[i].green(), 8) << i;
        EXPECT_NEAR(got.blue(), colors[i].blue(), 8) << i;
    }
    ASSERT_EQ(batch.skipped.size(), 2u);
    EXPECT_EQ(batch.skipped[0].name, "photo3.jpg");
    EXPECT_EQ(batch.skipped[0].reason, SkippedFile::Reason::notAPicture);
    EXPECT_EQ(batch.skipped[1].reason, SkippedFile::Reason::unreadable);
    EXPECT_TRUE(skippedMessage(batch.skipped).startsWith("Couldn't add 2 files: photo3.jpg (not a picture"));
}

TEST(PhotoTools, AHeicFileIsNamedAsUnreadableHere) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("IMG_0001.HEIC"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\0\x18" "ftypheic", 12) + QByteArray(64, '\0'));
    file.close();
    const PhotoBatch batch = prepareFiles({path});
    ASSERT_EQ(batch.skipped.size(), 1u);
    EXPECT_EQ(batch.skipped[0].reason, SkippedFile::Reason::heic);
    EXPECT_TRUE(skippedMessage(batch.skipped).contains("HEIC pictures can't be read here"));
}

} // namespace
