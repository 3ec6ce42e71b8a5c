// Photo preparation on real encoded files: sizes, order, orientation, skipped files, no metadata kept,
// and pictures too large to hold whole.
#include "Wayvista/screens/place/PhotoTools.h"
#include "Wayvista/screens/kit/PictureDecoding.h"
#include "support/UniformPng.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wayvista::photos;
using testsupport::PngColor;
using testsupport::PngShape;
using testsupport::uniformPng;

namespace {

// QBuffer writes straight into bytes, so no file is needed. The 95 is Qt's quality setting: a JPEG
// still loses a little, a PNG loses nothing.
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
    // The lengths are given because the literals hold zero bytes; without them QByteArray would
    // stop at the first zero.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0*\0\0\0\x08", 8);                     // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                              // one entry
    // The value field is four bytes wide, and in big-endian order a SHORT fills its first two, so
    // the 6 is followed by two bytes of padding.
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12); // Orientation, SHORT, 1, value 6
    exif += QByteArray("\0\0\0\0", 4);                            // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 8 + 2 + 12 + 4 = 32
    // bytes of EXIF give 34, stored high byte first as 00 22.
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    // The first two bytes are the start-of-image marker, which must stay in front; the new segment
    // goes directly after it.
    return jpegBytes.left(2) + segment + jpegBytes.mid(2);
}

// The format is found from the bytes themselves. Bytes that can't be decoded give a null image of
// size 0 × 0, so the size checks in the tests fail on them too.
QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes);
}

// The longer side, 800, is under 1600, so the picture isn't scaled up. The thumbnail's factor is
// 360 / 800 = 0.45, and 600 × 0.45 = 270.
TEST(PhotoTools, ASmallPictureKeepsItsSizeAndGetsA360Thumbnail) {
    const auto prepared = preparePhoto(encoded(solid(800, 600, Qt::darkGreen)));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(decoded(prepared->picture).size(), QSize(800, 600));
    EXPECT_EQ(decoded(prepared->thumbnail).size(), QSize(360, 270));
}

// 1600 / 4000 = 0.4 takes 3000 to 1200; the thumbnail keeps the same 4:3 shape.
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
    // Checks the handmade EXIF first: if Qt didn't see the turn, the checks below would say
    // nothing about preparePhoto.
    ASSERT_EQ(QImageReader(&fileBuffer).transformation(), QImageIOHandler::TransformationRotate90);

    const auto prepared = preparePhoto(file);
    ASSERT_TRUE(prepared);
    // A clockwise turn takes the stored pixel (x, y) to (299 - y, x), so (150, 50) comes from x =
    // 50 in the red half and (150, 350) from x = 350 in the blue half.
    const QImage upright = decoded(prepared->picture);
    ASSERT_EQ(upright.size(), QSize(300, 400));
    // Turned clockwise, the left half comes to the top.
    EXPECT_GT(upright.pixelColor(150, 50).red(), 200);
    EXPECT_GT(upright.pixelColor(150, 350).blue(), 200);
    // The turn is now in the pixels; an orientation tag left in the file would make a viewer turn
    // the picture again.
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
        // File 3 has a picture's name but plain text inside. Each file is closed at the end of its
        // round, so its bytes are written out before prepareFiles reads them.
        file.write(i == 3 ? QByteArray("not a picture at all") : encoded(solid(64, 48, colors[i]), "png"));
        paths << path;
    }
    // A ninth path with no file behind it: it can't be opened at all, unlike photo3.jpg, which
    // opens but doesn't decode.
    paths << folder.filePath(QStringLiteral("missing.jpg"));
    const PhotoBatch batch = prepareFiles(paths);
    ASSERT_EQ(batch.photos.size(), 7u);
    // Counts the results while i counts the sources. After the skipped file they differ by one:
    // source 4 is compared with photos[3].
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
    // The start of a HEIC file: a four-byte box size, then the type "ftyp" and the brand "heic".
    // The literal is split because the f of "ftyp" is a hex digit and would otherwise be read as
    // part of \x18.
    file.write(QByteArray("\0\0\0\x18"
                          "ftypheic",
                          12) +
               QByteArray(64, '\0'));
    // The file object outlives the call below, so it is closed by hand to get the buffered bytes
    // onto the disk.
    file.close();
    const PhotoBatch batch = prepareFiles({path});
    ASSERT_EQ(batch.skipped.size(), 1u);
    EXPECT_EQ(batch.skipped[0].reason, SkippedFile::Reason::heic);
    EXPECT_TRUE(skippedMessage(batch.skipped).contains("HEIC pictures can't be read here"));
}

// The patch must lie inside the image and not be empty, or the division below would be by zero.
// QRect's bottom() and right() are the last row and column inside it, hence the <=.
QColor meanColor(const QImage& image, const QRect& patch) {
    qint64 red = 0, green = 0, blue = 0;
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red(), green += pixel.green(), blue += pixel.blue();
        }
    }
    const qint64 count = qint64(patch.width()) * patch.height();
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// Every pixel a 16-bit colour: 0x4000, 0x8000, 0xC000 is about (64, 128, 192).
QByteArray deepRow(quint32 width) {
    // Three samples of two bytes, high byte first, make 6 bytes a pixel: a row of 9000 pixels
    // takes 54,000.
    return QByteArray("\x40\x00\x80\x00\xC0\x00", 6).repeated(width);
}

// Pixels alternately black and white, which average to mid grey.
QByteArray checkeredBits(quint32 width) {
    // Eight pixels share a byte, and 0xAA is 10101010 in bits. The width must be a multiple of 8,
    // or the row would come out a byte short; 12000 gives 1500 bytes.
    return QByteArray(qsizetype(width / 8), char(0xAA));
}

TEST(PhotoTools, LargePicturesAreReadAtTheKeptSizeInTheirTrueColours) {
    struct Case {
        const char* what;
        PngShape shape;
        QByteArray row;
        QColor expected;
    } cases[] = {
        // More memory than any decoder may take when read whole.
        {"16-bit RGB", {9000, 8000, 16, PngColor::rgb}, deepRow(9000), QColor(64, 128, 192)},
        {"1-bit, 144 megapixels", {12000, 12000, 1, PngColor::grey}, checkeredBits(12000), QColor(128, 128, 128)},
        // Small enough to be read whole, where scaling it used to turn it black.
        {"1-bit, 48 megapixels", {8000, 6000, 1, PngColor::grey}, checkeredBits(8000), QColor(128, 128, 128)},
    };
    for (const Case& c : cases) {
        const Prepared prepared = prepare(uniformPng(c.shape, c.row));
        ASSERT_TRUE(prepared.photo) << c.what;
        const QImage picture = decoded(prepared.photo->picture);
        // For example, 9000 × 8000 becomes 1600 × 1422.
        EXPECT_EQ(picture.size(), QSize(c.shape.width, c.shape.height).scaled(1600, 1600, Qt::KeepAspectRatio))
            << c.what;
        // Fine patterns average out over a patch, at the top and at the bottom.
        for (const QPoint at : {QPoint(0, 0), QPoint(picture.width() / 2, picture.height() - 16)}) {
            const QColor got = meanColor(picture, QRect(at, QSize(16, 16)));
            EXPECT_NEAR(got.red(), c.expected.red(), 6) << c.what;
            EXPECT_NEAR(got.green(), c.expected.green(), 6) << c.what;
            EXPECT_NEAR(got.blue(), c.expected.blue(), 6) << c.what;
        }
    }
}

TEST(PhotoTools, InterlacedPicturesAreReadLargeOrSmall) {
    // Shrunk by more than half from the last pass; by less, whole.
    for (const QSize size : {QSize(5000, 3000), QSize(2000, 1800)}) {
        // 5000 × 3000 shrinks to 1600 × 960, a factor of 0.32, and 2000 × 1800 to 1600 × 1440, a
        // factor of 0.8, one on each side of a half.
        const QByteArray png = testsupport::interlacedPng(
            {quint32(size.width()), quint32(size.height()), 8, PngColor::rgb}, QByteArray("\x20\x90\xE0", 3));
        // From here to the end of the loop, decoded is this result and hides the helper of the
        // same name. No encoding follows the decoding, so the colours below are compared exactly.
        const wayvista::kit::Decoded decoded = wayvista::kit::decodePicture(png);
        ASSERT_EQ(decoded.outcome, wayvista::kit::Decoded::Outcome::decoded) << size.width();
        EXPECT_EQ(decoded.image.size(), size.scaled(1600, 1600, Qt::KeepAspectRatio));
        for (const QPoint at : {QPoint(0, 0), QPoint(decoded.image.width() - 1, decoded.image.height() - 1)})
            EXPECT_EQ(QColor(decoded.image.pixel(at)), QColor(0x20, 0x90, 0xE0)) << size.width();
    }
}

TEST(PhotoTools, TooManyPixelsACutFileAndTooLongAreRefusedWithoutAPicture) {
    QTemporaryDir folder;
    // The file closes as the lambda returns, before prepareFiles opens it. EXPECT_TRUE is used
    // because gtest's ASSERT macros need a function that returns void.
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QStringList paths{
        write("panorama.png", uniformPng({40000, 30000, 1, PngColor::grey}, checkeredBits(40000))),
        write("cut.png", uniformPng({2000, 2000, 8, PngColor::rgb}, QByteArray(6000, char(0x80)), {}, 2000)),
    };
    std::vector<double> progress;
    const PhotoBatch batch = prepareFiles(paths, [&progress](double done) { progress.push_back(done); });
    EXPECT_TRUE(batch.photos.empty());
    ASSERT_EQ(batch.skipped.size(), 2u);
    // 40,000 × 30,000 is 1.2 billion pixels, against the 144 million that the test of large
    // pictures expects to be read.
    EXPECT_EQ(batch.skipped[0].reason, SkippedFile::Reason::tooManyPixels);
    // The cut file's size is well within bounds, so its missing data alone must refuse it, with no
    // half picture kept.
    EXPECT_EQ(batch.skipped[1].reason, SkippedFile::Reason::notAPicture);
    EXPECT_EQ(skippedMessage(batch.skipped),
              "Couldn't add 2 files: panorama.png (too large at 40,000 × 30,000 pixels), "
              "cut.png (not a picture Wayvista can read).");
    ASSERT_FALSE(progress.empty());
    // Equal steps in a row are allowed, but no step back. The last value must be 1.0 even though
    // both files were skipped.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);

    // A reading that outlasts its time gives no picture at all.
    wayvista::kit::DecodeLimits limits;
    // The same 9000 × 8000 picture is expected to decode in the test of large pictures, so only
    // the shorter time can refuse it here.
    limits.timeLimitMilliseconds = 1;
    const auto slow = wayvista::kit::decodePicture(uniformPng({9000, 8000, 16, PngColor::rgb}, deepRow(9000)), limits);
    EXPECT_EQ(slow.outcome, wayvista::kit::Decoded::Outcome::tooSlow);
    EXPECT_TRUE(slow.image.isNull());
}

TEST(PhotoTools, AJpegCutInItsHeaderIsNotAPicture) {
    // Cut before its size, or before its pixels begin: the reader can tell
    // neither its size nor its pixel format.
    const QByteArray whole = encoded(solid(64, 48, Qt::darkGreen));
    // FF DA is the marker that starts the pixel data, so the second cut keeps everything before it
    // and no pixels.
    for (const qsizetype length : {qsizetype(20), whole.indexOf("\xFF\xDA")}) {
        const auto cut = wayvista::kit::decodePicture(whole.left(length));
        EXPECT_EQ(cut.outcome, wayvista::kit::Decoded::Outcome::notAPicture) << length;
        EXPECT_TRUE(cut.image.isNull());
    }
}

} // namespace
