// The shipped Earth textures decode at their full size within Qt's default
// image allocation limit, which the program leaves as it is.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

namespace {

class ShippedTexture : public testing::TestWithParam<const char*> {};

TEST_P(ShippedTexture, DecodesAtFullSize) {
    QImageReader reader(QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/") + GetParam());
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(4096, 2048));
}

INSTANTIATE_TEST_SUITE_P(Earth, ShippedTexture, testing::Values("earth-day-8k.jpg", "earth-night-8k.jpg"));

} // namespace
