#include <gtest/gtest.h>

#include <QImage>

#include "Wayvista/globe/GlobeTextures.h"

using namespace wayvista;

namespace {

// How much larger the steps between neighbouring texels are across the
// edges of the JPEG's 8 x 8 blocks than inside them, along rows and
// columns: about 1 for a picture without a block grid. Only the first three
// channels count; a picture with no steps at all gives 1.
double blockEdgeRatio(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGBX8888);
    double edge = 0, inside = 0;
    qint64 edges = 0, insides = 0;
    const auto add = [&](const uchar* a, const uchar* b, bool onEdge) {
        double step = 0;
        for (int channel = 0; channel < 3; ++channel)
            step += std::abs(int(a[channel]) - int(b[channel]));
        (onEdge ? edge : inside) += step;
        ++(onEdge ? edges : insides);
    };
    for (int y = 1; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const uchar* above = image.constScanLine(y - 1);
        for (int x = 1; x < image.width(); ++x) {
            add(row + 4 * (x - 1), row + 4 * x, x % 8 == 0);
            add(above + 4 * x, row + 4 * x, y % 8 == 0);
        }
    }
    if (edges == 0 || insides == 0 || inside == 0)
        return 1;
    return (edge / double(edges)) / (inside / double(insides));
}

} // namespace

namespace {

// The mean colour of a box of texels around a place, on a map of any size.
QColor meanAround(const QImage& map, double latitude, double longitude) {
    const int cx = int((longitude + 180) / 360 * map.width()), cy = int((90 - latitude) / 180 * map.height());
    const int half = map.width() / 256;
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            const QColor c = map.pixelColor(x, y);
            sum[0] += c.red();
            sum[1] += c.green();
            sum[2] += c.blue();
            ++count;
        }
    }
    return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

} // namespace

TEST(NightTexture, ACityShowsWarmLightsOnThePreviewAndTheFullMapAlike) {
    const QImage preview = globeTextures::takePreview(GlobeLook::night).result().image;
    const QImage full = globeTextures::earth(GlobeLook::night).result().image;
    ASSERT_FALSE(preview.isNull());
    ASSERT_FALSE(full.isNull());
    for (const QImage& map : {preview, full}) {
        const QColor chicago = meanAround(map, 41.88, -87.63);
        EXPECT_GT(chicago.red(), chicago.blue() + 15) << map.width();
        const QColor sea = meanAround(map, 0, -30);
        EXPECT_GT(sea.blue(), sea.red() + 15) << "the sea stays a night blue";
    }
}

TEST(NightTexture, TheLoadedNightMapShowsNoGridOfCompressionBlocks) {
    // The file itself has the grid, so the measure can see it.
    QImage file = globeTextures::decode(QStringLiteral("earth-night-8k"));
    ASSERT_FALSE(file.isNull());
    file.convertTo(QImage::Format_RGBX8888);
    EXPECT_GT(blockEdgeRatio(file), 1.3);

    const QImage loaded = globeTextures::earth(GlobeLook::night).result().image;
    ASSERT_EQ(loaded.size(), file.size());
    EXPECT_LT(blockEdgeRatio(loaded), 1.1);
}
