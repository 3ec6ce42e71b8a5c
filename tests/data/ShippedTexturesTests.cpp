// The shipped Earth textures decode at their full size.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

namespace {

class ShippedTexture : public testing::TestWithParam<const char*> {};

TEST_P(ShippedTexture, DecodesAtFullSize) {
    // Decoding takes width x height x 4 bytes; an 8K texture exceeds Qt's
    // default allocation limit, so lift it as the globe does.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    QImageReader reader(QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/") + GetParam());
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(4096, 2048));
}

INSTANTIATE_TEST_SUITE_P(Earth, ShippedTexture, testing::Values("earth-day-8k.jpg", "earth-night-8k.jpg"));

} // namespace
