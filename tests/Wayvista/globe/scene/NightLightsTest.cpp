/*
 * Checks how nightLights::toCityLights changes a picture in place, by comparing a drawn 64 x 64
 * night picture before and after. The fixture supplies known land and city colours; meanOf then
 * measures the colour of a patch and speckle its texel-to-texel noise. The last test holds that a
 * picture in another pixel format comes back unchanged.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Wayvista/globe/NightLights.h"

using namespace wayvista;

namespace {

struct Mean {
    double red = 0, green = 0, blue = 0;
};

Mean meanOf(const QImage& image, QRect area) {
    Mean mean;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            mean.red += c.red();
            mean.green += c.green();
            mean.blue += c.blue();
        }
    }
    const double count = double(area.width()) * area.height();
    return {mean.red / count, mean.green / count, mean.blue / count};
}

// The mean step between neighbouring texels' blue, across rows and columns:
// how speckled the land is.
double speckle(const QImage& image, QRect area) {
    double sum = 0;
    int count = 0;
    // Starting one texel in keeps the left and upper neighbours inside the area: 14 x 14 texels
    // give 13 x 13 x 2 = 338 steps. An area one texel wide or high has no steps and would divide
    // zero by zero.
    for (int y = area.top() + 1; y <= area.bottom(); ++y) {
        for (int x = area.left() + 1; x <= area.right(); ++x) {
            const int here = image.pixelColor(x, y).blue();
            sum +=
                std::abs(here - image.pixelColor(x - 1, y).blue()) + std::abs(here - image.pixelColor(x, y - 1).blue());
            count += 2;
        }
    }
    return sum / count;
}

// Dark blue land whose texels alternate as a hard-compressed picture's do,
// with a grey city in the middle and a faint grey noise floor around it.
QImage nightFixture() {
    QImage image(64, 64, QImage::Format_RGBX8888);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool odd = (x + y) % 2 != 0;
            QColor land(3, odd ? 16 : 26, odd ? 30 : 48);
            if (x % 5 == 0 && y % 3 == 0)
                land = QColor(14, 20, 34); // the floor's faint grey speckle
            // The city covers 27 to 37 both ways, so the patches measured below, 30 to 33 and 2 to
            // 15, lie wholly inside and wholly outside it.
            if (std::abs(x - 32) < 6 && std::abs(y - 32) < 6)
                land = QColor(100, 100, 104); // the city
            image.setPixelColor(x, y, land);
        }
    }
    return image;
}

} // namespace

TEST(NightLights, TheCityGlowsWarmOverSmoothLandOfTheSameHue) {
    const QImage file = nightFixture();
    QImage shown = file;
    nightLights::toCityLights(shown, true);

    const QRect city(30, 30, 4, 4), land(2, 2, 14, 14);
    const Mean lights = meanOf(shown, city);
    EXPECT_GT(lights.red, 110) << "the lights stay bright";
    EXPECT_GT(lights.red, lights.green + 8) << "and turn warm";
    EXPECT_GT(lights.green, lights.blue + 20);

    const Mean before = meanOf(file, land), after = meanOf(shown, land);
    // The land's blue alternates between 30 and 48 and averages about 39, so within 6 of the mean
    // neither of the two source values would pass.
    EXPECT_NEAR(after.blue, before.blue, 6) << "the land keeps its colour";
    EXPECT_LT(after.red, after.blue);
    EXPECT_LT(speckle(shown, land), speckle(file, land) / 4) << "without its speckle";
}

TEST(NightLights, LeavesAPictureOfAnotherFormatAsItIs) {
    QImage image = nightFixture().convertToFormat(QImage::Format_ARGB32);
    const QImage before = image;
    nightLights::toCityLights(image, true);
    EXPECT_EQ(image, before);
}
