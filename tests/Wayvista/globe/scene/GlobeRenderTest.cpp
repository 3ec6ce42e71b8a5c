#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SceneTextures.h"
#include "Wayvista/globe/GlobeScene.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"
#include "platform/scene/RenderList.h"

using namespace wayvista;
using platform::gl::OffscreenRenderer;

namespace {

constexpr QSize kSize(320, 240);
constexpr double kDistance = 4.4;

// The globe as the controller leaves it: the camera at its start distance and
// the halo scaled so the silhouette meets its bright ring.
QImage renderGlobe(OffscreenRenderer& renderer, GlobeScene& scene, GlobeLook look) {
    scene.apply(look);
    EXPECT_TRUE(globescenetest::waitForTextures(scene));
    const float halo = float(kDistance / std::sqrt(kDistance * kDistance - 1) / 0.74);
    scene.halo()->setScale({halo, halo, halo});
    scene.cameraNode()->setPosition({0, 0, float(kDistance)});
    const QImage image = renderer.render(*scene.scene(), *scene.cameraNode(), kSize);
    // Set WAYVISTA_GLOBE_PNG to a folder to look at the pictures.
    const QByteArray folder = qgetenv("WAYVISTA_GLOBE_PNG");
    if (!folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + (look == GlobeLook::day ? "/globe-day.png" : "/globe-night.png"));
    return image;
}

QPoint pixelOf(const GlobeScene& scene, const sitemere::GeoPoint& point) {
    const auto v = point.unitVector();
    const auto projected = platform::scene::projectPoint(*scene.cameraNode(), QSizeF(kSize),
                                                         platform::scene::Vec3(float(v[0]), float(v[1]), float(v[2])));
    return projected ? QPoint(int(projected->x()), int(projected->y())) : QPoint(-1, -1);
}

double meanBrightness(const QImage& image, QRect area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (area.width() * area.height());
}

} // namespace

class GlobeRender : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(renderer.isValid()) << renderer.error().toStdString(); }
    OffscreenRenderer renderer;
};

TEST_F(GlobeRender, DayShowsTheSunlitEarthAndNightTheDarkMap) {
    GlobeScene scene;
    const QImage day = renderGlobe(renderer, scene, GlobeLook::day);
    const QImage night = renderGlobe(renderer, scene, GlobeLook::night);
    ASSERT_EQ(day.size(), kSize);

    // The Sahara is warm and bright by day and in the blue of the night map
    // after dark.
    const QPoint sahara = pixelOf(scene, sitemere::GeoPoint{22, 10});
    const QColor sand = day.pixelColor(sahara);
    EXPECT_GT(sand.red(), sand.blue());
    EXPECT_GT(qGray(sand.rgb()), 100);
    const QColor dark = night.pixelColor(sahara);
    EXPECT_GT(dark.blue(), dark.red());

    // Over the whole disc the night look is darker and far less warm.
    const auto disc = [](const QImage& image) {
        double gray = 0, red = 0;
        int n = 0;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x)
                if (std::hypot(x - kSize.width() / 2, y - kSize.height() / 2) < 80) {
                    const QColor c = image.pixelColor(x, y);
                    gray += qGray(c.rgb());
                    red += c.red();
                    ++n;
                }
        return std::pair(gray / n, red / n);
    };
    const auto [dayGray, dayRed] = disc(day);
    const auto [nightGray, nightRed] = disc(night);
    EXPECT_GT(dayGray, 1.3 * nightGray);
    EXPECT_GT(dayRed, 2 * nightRed);

    // The sky beyond the halo stays dark, and the halo glows blue just
    // outside the limb.
    for (const QImage* image : {&day, &night}) {
        EXPECT_LT(meanBrightness(*image, QRect(2, 2, 20, 20)), 25);
        const double limb = kSize.height() / 2.0 / std::tan(16 * M_PI / 180) / std::sqrt(kDistance * kDistance - 1);
        const QColor glow = image->pixelColor(int(kSize.width() / 2 - limb - 3), kSize.height() / 2);
        EXPECT_GT(glow.blue(), glow.red() + 30);
        EXPECT_GT(glow.blue(), 60);
    }
}

TEST_F(GlobeRender, NorthIsUpAndEastIsRight) {
    // A texture whose northern half is red and whose eastern half (of the
    // hemisphere around longitude 0) is green.
    QImage map(360, 180, QImage::Format_RGBA8888);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 360; ++x)
            map.setPixelColor(x, y, QColor(y < 90 ? 255 : 0, x >= 180 ? 255 : 0, 0));
    GlobeScene scene;
    scene.apply(GlobeLook::day); // the globe shows once its look is ready
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    scene.earthMaterial()->lightingModel = platform::scene::LightingModel::constant;
    scene.earthMaterial()->diffuse.setImage(map);
    scene.earthMaterial()->reflective.intensity = 0;
    scene.cameraNode()->setPosition({0, 0, 4.4f});
    const QImage image = renderer.render(*scene.scene(), *scene.cameraNode(), kSize);
    const int cx = kSize.width() / 2, cy = kSize.height() / 2;
    EXPECT_GT(image.pixelColor(cx - 40, cy - 40).red(), 200); // north-west: red
    EXPECT_LT(image.pixelColor(cx - 40, cy - 40).green(), 50);
    EXPECT_GT(image.pixelColor(cx + 40, cy + 40).green(), 200); // south-east: green
    EXPECT_LT(image.pixelColor(cx + 40, cy + 40).red(), 50);
}

TEST_F(GlobeRender, TheGlowsRingDrawsWhatTheWholeSquareOfItsPictureWould) {
    GlobeScene scene;
    const QImage ring = renderGlobe(renderer, scene, GlobeLook::day);
    auto square = platform::scene::Geometry::plane(2, 2);
    square->setMaterials(scene.halo()->geometry->materials());
    scene.halo()->geometry = square;
    const QImage whole = renderGlobe(renderer, scene, GlobeLook::day);
    ASSERT_EQ(ring.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < ring.height(); ++y)
        for (int x = 0; x < ring.width(); ++x) {
            const QColor a = ring.pixelColor(x, y), b = whole.pixelColor(x, y);
            differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())}) > 2;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(GlobeRender, LitAtItsCornersTheEarthLooksAsLitAtEveryPixel) {
    if (!renderer.renderer()->isSoftware())
        GTEST_SKIP() << "only software renderers light at the corners";
    const double outline = kSize.height() / 2.0 / std::tan(16 * M_PI / 180) / std::sqrt(kDistance * kDistance - 1);
    for (const GlobeLook look : {GlobeLook::day, GlobeLook::night}) {
        SCOPED_TRACE(int(look));
        GlobeScene scene;
        scene.setLeanEarth(true);
        scene.setEarthRadiusInPixels(outline);
        const QImage corners = renderGlobe(renderer, scene, look);
        scene.earthMaterial()->lightsCornersInSoftware = false;
        const QImage pixels = renderGlobe(renderer, scene, look);
        // Only the outermost pixels of the outline, where the reflection
        // grows fastest, may differ by more than a few levels.
        int inside = 0, edge = 0;
        double total = 0;
        for (int y = 0; y < corners.height(); ++y)
            for (int x = 0; x < corners.width(); ++x) {
                const QColor a = corners.pixelColor(x, y), b = pixels.pixelColor(x, y);
                const int difference = std::max(
                    {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                const double fromCentre = std::hypot(x + 0.5 - kSize.width() / 2.0, y + 0.5 - kSize.height() / 2.0);
                (fromCentre < outline - 2 ? inside : edge) =
                    std::max(fromCentre < outline - 2 ? inside : edge, difference);
                total += difference;
            }
        EXPECT_LE(inside, 5);
        EXPECT_LE(edge, 12);
        EXPECT_LT(total / (corners.width() * corners.height()), 0.3);
    }
}

TEST_F(GlobeRender, ALeanEarthSoftensItsNightLightsOnlyWhereTheyAreDrawnLargerThanTheirTexels) {
    GlobeScene scene;
    scene.setLeanEarth(true);
    const QImage plain = renderGlobe(renderer, scene, GlobeLook::night);
    auto& lights = scene.earthMaterial()->emission;
    ASSERT_TRUE(lights.hasImage());
    const double texelsPerRadian = lights.image.width() / (2 * M_PI);
    // This small view draws a radian of the surface over far fewer pixels
    // than the map has texels: no softening, and the same picture as with it.
    const double pixelsPerRadian = kSize.height() / 2.0 / std::tan(16 * M_PI / 180) / (kDistance - 1);
    ASSERT_LT(pixelsPerRadian, texelsPerRadian / 2);
    scene.setEarthPixelsPerRadian(pixelsPerRadian);
    EXPECT_EQ(lights.magnifiedSmoothing, 0.0f);
    const QImage unsoftened = renderGlobe(renderer, scene, GlobeLook::night);
    lights.magnifiedSmoothing = GlobeScene::nightLightsSmoothing;
    const QImage softened = renderGlobe(renderer, scene, GlobeLook::night);
    int largest = 0;
    for (int y = 0; y < softened.height(); ++y)
        for (int x = 0; x < softened.width(); ++x) {
            const QColor a = unsoftened.pixelColor(x, y), b = softened.pixelColor(x, y);
            largest = std::max(
                {largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
    EXPECT_LE(largest, 1);
    EXPECT_EQ(plain.size(), softened.size());

    // Up close the lights are magnified and softened again; a full Earth
    // (a GPU's) always softens them.
    scene.setEarthPixelsPerRadian(texelsPerRadian * 2);
    EXPECT_EQ(lights.magnifiedSmoothing, GlobeScene::nightLightsSmoothing);
    scene.setEarthPixelsPerRadian(pixelsPerRadian);
    EXPECT_EQ(lights.magnifiedSmoothing, 0.0f);
    scene.setLeanEarth(false);
    EXPECT_EQ(lights.magnifiedSmoothing, GlobeScene::nightLightsSmoothing);
    // And the day look leaves the lights' settings alone.
    scene.setLeanEarth(true);
    renderGlobe(renderer, scene, GlobeLook::day);
    EXPECT_FALSE(lights.hasImage());
}
