#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <utility>

#include "SceneTextures.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/globe/PinAtlas.h"
#include "platform/bundle/Resources.h"

using namespace wayvista;
using platform::scene::Vec3;

namespace {
bool near(const Vec3& a, const Vec3& b) {
    return (a - b).length() < 1e-5f;
}

// A day map that no other test has decoded, saved in a folder of its own
// that stands in for the program's resources while this lives.
class OwnDayMap {
  public:
    explicit OwnDayMap(const QImage& map) : m_folders(platform::bundle::resourceFolders()) {
        saved = map.save(m_folder.filePath(QStringLiteral("earth-day-8k.jpg")), "JPEG");
        platform::bundle::setResourceFoldersForTesting({m_folder.path()});
    }
    ~OwnDayMap() { platform::bundle::setResourceFoldersForTesting(m_folders); }
    OwnDayMap(const OwnDayMap&) = delete;
    OwnDayMap& operator=(const OwnDayMap&) = delete;

    bool saved = false;

  private:
    QTemporaryDir m_folder;
    QStringList m_folders;
};

// Runs the event loop until the scene shows an Earth map, preview or full.
bool waitUntilShown(const GlobeScene& scene) {
    QElapsedTimer waited;
    waited.start();
    while (!scene.showsEarth() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return scene.showsEarth();
}
} // namespace

TEST(GlobeScene, TheEarthIsAUvSphereOf128RowsAnd256Columns) {
    const auto sphere = GlobeScene::makeSphere(128, 256);
    ASSERT_TRUE(sphere);
    const auto& mesh = sphere->mesh();
    EXPECT_EQ(mesh.positions.size(), 129u * 257u);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.texcoords.size(), mesh.positions.size());
    ASSERT_EQ(mesh.elements.size(), 1u);
    EXPECT_EQ(mesh.elements[0].size(), 128u * 256u * 6u);
    // Row 0 is the North Pole; the seam column sits at -180 and again at +180.
    EXPECT_TRUE(near(mesh.positions[0], Vec3(0, 1, 0)));
    const std::size_t equatorStart = 64 * 257;
    EXPECT_NEAR(mesh.positions[equatorStart].z(), -1, 1e-6);
    EXPECT_NEAR(mesh.positions[equatorStart + 128].z(), 1, 1e-6); // longitude 0 faces +z
    EXPECT_EQ(mesh.texcoords[equatorStart + 256], QVector2D(1, 0.5f));

    GlobeScene scene;
    EXPECT_EQ(scene.earth()->geometry->mesh().positions.size(), 129u * 257u);
    EXPECT_EQ(scene.earth()->name, QStringLiteral("earth"));
}

namespace {
// How far, in globe radii, the sphere's triangles sink below the surface at
// the deepest: the most its outline strays inside a circle.
double deepestInset(int rows) {
    const auto sphere = GlobeScene::makeSphere(rows, rows * 2);
    const auto& mesh = sphere->mesh();
    const auto& indices = mesh.elements.at(0);
    double deepest = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = mesh.positions[indices[i]], b = mesh.positions[indices[i + 1]],
                   c = mesh.positions[indices[i + 2]];
        const Vec3 normal = Vec3::crossProduct(b - a, c - a);
        if (normal.length() < 1e-9f)
            continue; // the poles' collapsed triangles
        deepest = std::max(deepest, 1 - double(std::abs(Vec3::dotProduct(normal.normalized(), a))));
    }
    return deepest;
}
} // namespace

TEST(GlobeScene, ALeanEarthHasAsFewRowsAsKeepItsOutlineWithinHalfAPixel) {
    for (const double radius : {100.0, 365.0, 700.0, 1500.0}) {
        SCOPED_TRACE(radius);
        const int rows = GlobeScene::leanEarthRowsFor(radius);
        EXPECT_LE(deepestInset(rows) * radius, 0.5);
        // The next sparser sphere would stray further.
        if (rows > 32) {
            const int sparser = rows == 128 ? 96 : rows == 96 ? 64 : rows - 16;
            EXPECT_GT(deepestInset(sparser) * radius, 0.5);
        }
    }
    // Closer than any lean sphere serves, the full one.
    EXPECT_EQ(GlobeScene::leanEarthRowsFor(1e5), GlobeScene::earthRows);

    GlobeScene scene;
    scene.setEarthRadiusInPixels(100); // not lean: the full sphere whatever the size
    EXPECT_EQ(scene.earthRowsShown(), GlobeScene::earthRows);
    scene.setLeanEarth(true);
    EXPECT_EQ(scene.earthRowsShown(), 32);
    const auto small = scene.earth()->geometry;
    scene.setEarthRadiusInPixels(700);
    EXPECT_EQ(scene.earthRowsShown(), GlobeScene::leanEarthRowsFor(700));
    EXPECT_EQ(scene.earth()->geometry->materialForElement(0), scene.earthMaterial());
    // Back at the first size, the sphere made for it before.
    scene.setEarthRadiusInPixels(100);
    EXPECT_EQ(scene.earth()->geometry, small);

    // Made lean before its size is known, it keeps the sphere it has.
    GlobeScene unsized;
    const auto full = unsized.earth()->geometry;
    unsized.setLeanEarth(true);
    EXPECT_EQ(unsized.earth()->geometry, full);
}

TEST(GlobeScene, TwoStarfieldsAreIdentical) {
    const std::vector<platform::scene::Star> first = GlobeScene::starfield();
    const std::vector<platform::scene::Star> second = GlobeScene::starfield();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GT(first.size(), 1000u);
    int bright = 0, nearPoles = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].direction, second[i].direction);
        EXPECT_EQ(first[i].diameter, second[i].diameter);
        EXPECT_EQ(first[i].color, second[i].color);
        EXPECT_NEAR(first[i].direction.length(), 1, 1e-5);
        bright += first[i].color.w() > 0.8f;
        nearPoles += std::abs(first[i].direction.y()) > 0.95f;
    }
    // Dark sky with some bright stars, and stars around the poles as well.
    EXPECT_GT(bright, 20);
    EXPECT_LT(bright, 5000);
    EXPECT_GT(nearPoles, 100);
}

TEST(GlobeScene, SwitchingNightToDayClearsTheCityLights) {
    ASSERT_TRUE(platform::bundle::resourcePath("earth-night-8k", "jpg")) << "the build links the textures";
    GlobeScene scene;
    const auto& m = *scene.earthMaterial();
    EXPECT_TRUE(scene.scene()->rootNode()->hidden); // nothing but the sky before the first texture
    scene.apply(GlobeLook::night);
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_FALSE(scene.scene()->rootNode()->hidden);
    EXPECT_EQ(scene.shownLook(), GlobeLook::night);
    EXPECT_TRUE(m.emission.hasImage());
    EXPECT_FLOAT_EQ(m.emission.intensity, 1.7f);
    EXPECT_EQ(m.lightingModel, platform::scene::LightingModel::constant);
    EXPECT_FALSE(m.diffuse.hasImage());
    const qint64 nightKey = m.emission.image.cacheKey();

    scene.apply(GlobeLook::day);
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_FALSE(m.emission.hasImage());
    EXPECT_EQ(m.emission.color, QVector4D(0, 0, 0, 1));
    EXPECT_TRUE(m.diffuse.hasImage());
    EXPECT_EQ(m.lightingModel, platform::scene::LightingModel::lambert);
    EXPECT_FLOAT_EQ(m.reflective.intensity, 0.55f);
    EXPECT_EQ(scene.look(), GlobeLook::day);

    // The decoded texture is kept: back to night gives the very same image at once.
    scene.apply(GlobeLook::night);
    EXPECT_FALSE(scene.loading());
    EXPECT_EQ(m.emission.image.cacheKey(), nightKey);
}

TEST(GlobeScene, ANewLookWaitsForItsUploadWhileTheOldOneStays) {
    struct Request {
        std::vector<platform::scene::NodePtr> nodes;
        std::function<void(bool)> completion;
    };
    std::vector<Request> requests;
    auto uploader = [&requests](const std::vector<platform::scene::NodePtr>& nodes,
                                std::function<void(bool)> completion) {
        requests.push_back({nodes, std::move(completion)});
    };
    auto scene = std::make_unique<GlobeScene>();
    scene->setUploader(uploader);
    scene->apply(GlobeLook::day);
    // The first look has nothing to wait behind: it shows at once, from its
    // preview, which asks the uploader for no upload, only to hear of a
    // frame, before the full map is decoded; the full map asks the same to
    // take the preview's place.
    QElapsedTimer settled;
    settled.start();
    while (scene->loading() && settled.elapsed() < 30000) {
        if (scene->showsEarth()) {
            EXPECT_EQ(scene->shownLook(), GlobeLook::day);
        }
        for (Request& request : requests) {
            if (request.completion)
                std::exchange(request.completion, nullptr)(true);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_FALSE(scene->loading());
    EXPECT_LE(requests.size(), 2u);
    for (const Request& request : requests)
        EXPECT_TRUE(request.nodes.empty());
    requests.clear();

    scene->apply(GlobeLook::night);
    QElapsedTimer waited;
    waited.start();
    while (requests.empty() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(requests.size(), 1u);
    // The texture to upload travels on the request's node, without a copy
    // of its smaller levels: the renderer makes those as it goes.
    const auto& carried = requests[0].nodes.at(0)->geometry->materials().at(0)->emission;
    EXPECT_TRUE(carried.hasImage());
    EXPECT_FALSE(carried.mipLevels);
    EXPECT_EQ(scene->shownLook(), GlobeLook::day);
    EXPECT_TRUE(scene->loading());
    requests[0].completion(true);
    EXPECT_EQ(scene->shownLook(), GlobeLook::night);
    EXPECT_EQ(scene->earthMaterial()->emission.image.cacheKey(), carried.image.cacheKey());
    EXPECT_GT(scene->earthMaterial()->emission.magnifiedSmoothing, 0.0f);

    // Overtaken by another look, or answered after the scene went: ignored.
    scene->apply(GlobeLook::day);
    ASSERT_EQ(requests.size(), 2u);
    scene->apply(GlobeLook::night);
    ASSERT_EQ(requests.size(), 3u);
    requests[1].completion(true);
    EXPECT_EQ(scene->shownLook(), GlobeLook::night);
    scene->apply(GlobeLook::day);
    scene.reset();
    requests.back().completion(true);
}

TEST(GlobeScene, MissingTexturesLeaveThePlainLooks) {
    const QStringList folders = platform::bundle::resourceFolders();
    QTemporaryDir empty;
    platform::bundle::setResourceFoldersForTesting({empty.path()});
    EXPECT_TRUE(globeTextures::decode("earth-day-8k").isNull());
    GlobeScene scene;
    scene.apply(GlobeLook::night);
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_FALSE(scene.earthMaterial()->emission.hasImage());
    EXPECT_FALSE(scene.scene()->rootNode()->hidden); // the plain globe is still a globe
    scene.apply(GlobeLook::day);
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_FALSE(scene.earthMaterial()->diffuse.hasImage());
    platform::bundle::setResourceFoldersForTesting(folders);
}

TEST(GlobeScene, PinsAreOneMeshOfUprightQuads) {
    GlobeScene scene;
    EXPECT_FALSE(scene.pins()->geometry);
    const TextureRect uv = PinAtlas::rect(2, 1);
    scene.setPins({{sitemere::GeoPoint{0, 0}.unitVector(), 0.04, uv}, {{0, 1, 0}, 0.1, uv}});
    ASSERT_TRUE(scene.pins()->geometry);
    const auto& mesh = scene.pins()->geometry->mesh();
    ASSERT_EQ(mesh.positions.size(), 8u);
    EXPECT_EQ(mesh.elements[0], (std::vector<std::uint32_t>{0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6}));
    EXPECT_EQ(scene.pins()->geometry->materials().front(), scene.pinMaterial());
    // At (0, 0): east +x, north +y; the first corner is south-west with the bottom-left texel.
    EXPECT_TRUE(near(mesh.normals[0], Vec3(-0.02f, -0.02f, 0)));
    EXPECT_EQ(mesh.texcoords[0], QVector2D(uv.u0, uv.v1));
    EXPECT_EQ(mesh.texcoords[3], QVector2D(uv.u1, uv.v0));
    EXPECT_NEAR(((mesh.positions[0] + mesh.positions[3]) / 2).z(), 1.0035, 1e-6);
    // At the North Pole east is +x and the quad stays square, facing out.
    const Vec3 side = mesh.positions[5] - mesh.positions[4];
    const Vec3 up = mesh.positions[6] - mesh.positions[4];
    EXPECT_TRUE(near(side, Vec3(0.1f, 0, 0)));
    EXPECT_NEAR(up.length(), 0.1, 1e-6);
    EXPECT_GT(Vec3::crossProduct(side, up).y(), 0);

    scene.setPins({});
    EXPECT_FALSE(scene.pins()->geometry);
}

// Pins are worked out two at a time: each comes out to the last bit as it
// does by itself, whichever lane it takes, with an odd one at the end and a
// pin at a pole (worked out on its own) in a pair.
TEST(GlobeScene, EveryPinOfAMeshIsExactlyThePinMadeByItself) {
    std::vector<PinQuad> quads;
    const sitemere::GeoPoint points[] = {{12.5, -71.25},    {-33.9, 151.2}, {90, 0},      {51.5, -0.12},
                                         {-89.9999999, 45}, {0, 180},       {64.1, -21.9}};
    for (size_t i = 0; i < std::size(points); ++i)
        quads.push_back({points[i].unitVector(), 0.04 + 0.003 * double(i), PinAtlas::rect(int(i % 3), int(i % 4))});
    const auto all = globeMesh::pinQuads(quads, 1.0035);
    ASSERT_TRUE(all);
    const auto& mesh = all->mesh();
    ASSERT_EQ(mesh.positions.size(), quads.size() * 4);
    for (size_t q = 0; q < quads.size(); ++q) {
        const auto alone = globeMesh::pinQuads({quads[q]}, 1.0035);
        ASSERT_TRUE(alone);
        for (size_t k = 0; k < 4; ++k) {
            const size_t v = q * 4 + k;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(mesh.positions[v][axis], alone->mesh().positions[k][axis]) << q << " " << k;
                EXPECT_EQ(mesh.normals[v][axis], alone->mesh().normals[k][axis]) << q << " " << k;
            }
            EXPECT_EQ(mesh.texcoords[v], alone->mesh().texcoords[k]) << q << " " << k;
        }
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(mesh.elements[0][q * 6 + i], alone->mesh().elements[0][i] + q * 4);
    }
}

// A pin drawn in part covers that part of its quad with that part of its
// picture: each point it still covers shows the texel it showed whole.
TEST(GlobeScene, APinDrawnInPartShowsTheSameTexelsOnLessOfItsQuad) {
    const TextureRect uv = PinAtlas::rect(3, 2);
    for (const sitemere::GeoPoint& point : {sitemere::GeoPoint{12.5, -71.25}, sitemere::GeoPoint{90, 0}}) {
        PinQuad whole{point.unitVector(), 0.05, uv};
        PinQuad part = whole;
        part.drawn = 0.25;
        // Two at once take the paired path, one alone the single one.
        for (const std::size_t count : {std::size_t(1), std::size_t(2)}) {
            const auto full = globeMesh::pinQuads(std::vector<PinQuad>(count, whole), 1.0035);
            const auto trimmed = globeMesh::pinQuads(std::vector<PinQuad>(count, part), 1.0035);
            ASSERT_TRUE(full && trimmed);
            const auto& a = full->mesh();
            const auto& b = trimmed->mesh();
            const Vec3 centre = (a.positions[0] + a.positions[3]) / 2;
            const QVector2D texelCentre = (a.texcoords[0] + a.texcoords[3]) / 2;
            for (std::size_t k = 0; k < 4 * count; ++k) {
                EXPECT_TRUE(near(b.positions[k], centre + (a.positions[k] - centre) * 0.25f)) << k;
                EXPECT_TRUE(near(b.normals[k], a.normals[k] * 0.25f)) << k;
                EXPECT_NEAR(b.texcoords[k].x(), texelCentre.x() + (a.texcoords[k].x() - texelCentre.x()) * 0.25f, 1e-6);
                EXPECT_NEAR(b.texcoords[k].y(), texelCentre.y() + (a.texcoords[k].y() - texelCentre.y()) * 0.25f, 1e-6);
            }
        }
    }
}

// New pins are built in the storage of the mesh they replace only when
// nothing else holds that mesh: one held (by a frame being drawn, say) keeps
// its pins; fewer pins than before leave nothing of the old ones behind.
TEST(GlobeScene, NewPinsLeaveAMeshStillHeldAsItWas) {
    GlobeScene scene;
    const TextureRect uv = PinAtlas::rect(1, 0);
    scene.setPins(
        {{sitemere::GeoPoint{10, 20}.unitVector(), 0.04, uv}, {sitemere::GeoPoint{-5, 60}.unitVector(), 0.04, uv}});
    const auto held = scene.pins()->geometry;
    ASSERT_TRUE(held);
    const auto pinsBefore = held->mesh().positions;
    scene.setPins({{sitemere::GeoPoint{40, -100}.unitVector(), 0.05, uv}});
    ASSERT_TRUE(scene.pins()->geometry);
    EXPECT_NE(scene.pins()->geometry, held);
    EXPECT_EQ(held->mesh().positions, pinsBefore);
    EXPECT_EQ(held->mesh().elements[0].size(), 12u);

    scene.setPins({{sitemere::GeoPoint{0, 0}.unitVector(), 0.04, uv}, {{0, 1, 0}, 0.1, uv}});
    scene.setPins({{sitemere::GeoPoint{0, 0}.unitVector(), 0.04, uv}});
    const auto& mesh = scene.pins()->geometry->mesh();
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.normals.size(), 4u);
    EXPECT_EQ(mesh.texcoords.size(), 4u);
    EXPECT_EQ(mesh.elements, (std::vector<std::vector<std::uint32_t>>{{0, 1, 3, 0, 3, 2}}));
    EXPECT_EQ(scene.pins()->geometry->materials().front(), scene.pinMaterial());
}

TEST(GlobeScene, TheSelectionRingHidesAndReturnsStillPulsing) {
    GlobeScene scene;
    EXPECT_TRUE(scene.selection()->hidden);
    scene.showSelection(sitemere::GeoPoint{0, 90}, 0.05);
    EXPECT_FALSE(scene.selection()->hidden);
    const auto m = scene.selection()->transform();
    EXPECT_TRUE(near(m.column(3).toVector3D(), Vec3(1.004f, 0, 0)));
    EXPECT_NEAR(m.column(0).toVector3D().length(), 0.05, 1e-6);
    EXPECT_NEAR(m.column(2).x(), 1, 1e-6); // the ring faces out

    scene.showSelection(std::nullopt, 0.05);
    EXPECT_TRUE(scene.selection()->hidden);
    scene.showSelection(sitemere::GeoPoint{10, 10}, 0.05);
    EXPECT_FALSE(scene.selection()->hidden);
    const auto& ring = scene.selection()->children().front();
    EXPECT_TRUE(ring->hasActions());
    scene.scene()->advance(0.7);
    EXPECT_NEAR(ring->scale().x(), 1.25, 1e-4);
}

TEST(GlobeScene, TheGraphHangsTogetherAsDrawn) {
    GlobeScene scene;
    const auto& root = scene.scene()->rootNode();
    EXPECT_EQ(scene.earth()->parent(), root.get());
    EXPECT_EQ(scene.halo()->renderingOrder, -1);
    EXPECT_TRUE(scene.halo()->hasBillboard());
    EXPECT_EQ(scene.pins()->renderingOrder, 10);
    EXPECT_EQ(scene.cruises().node()->parent(), root.get());
    EXPECT_EQ(scene.cameraNode()->parent(), scene.pitch().get());
    EXPECT_EQ(scene.pitch()->parent(), scene.yaw().get());
    EXPECT_EQ(scene.seasonal().root()->parent(), root.get());
    EXPECT_EQ(scene.seasonal().cameraRoot()->parent(), scene.cameraNode().get());
    ASSERT_TRUE(scene.cameraNode()->camera);
    EXPECT_EQ(scene.cameraNode()->camera->fieldOfView, 32);
    EXPECT_EQ(scene.cameraNode()->position(), Vec3(0, 0, 3.3f));
    EXPECT_EQ(scene.pinMaterial()->pinScale, 1.0f);
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    ASSERT_TRUE(scene.scene()->stars);
    EXPECT_FALSE(scene.scene()->stars->empty());
}

TEST(GlobeScene, OnlyTheNewestLookIsShownAndAGoneSceneHearsNothing) {
    {
        // Gone before either texture arrived: the answers find no scene.
        GlobeScene early;
        early.apply(GlobeLook::day);
        early.apply(GlobeLook::night);
    }
    GlobeScene scene;
    scene.apply(GlobeLook::day);
    scene.apply(GlobeLook::night); // overtakes the day texture, whichever arrives first
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_EQ(scene.shownLook(), GlobeLook::night);
    EXPECT_TRUE(scene.earthMaterial()->emission.hasImage());
    EXPECT_FALSE(scene.earthMaterial()->diffuse.hasImage());
    // The day texture's late answer changes nothing.
    globeTextures::earth(GlobeLook::day).waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.shownLook(), GlobeLook::night);
}

TEST(GlobeScene, TheFirstLookShowsAPreviewOfItsMapUntilTheFullMapIsThere) {
    QImage map(512, 256, QImage::Format_RGB32);
    map.fill(QColor(20, 90, 160));
    const OwnDayMap own(map);
    ASSERT_TRUE(own.saved);

    const globeTextures::EarthTexture preview = globeTextures::takePreview(GlobeLook::day).result();
    ASSERT_FALSE(preview.image.isNull());
    EXPECT_EQ(preview.image.size(), QSize(512, 256) / globeTextures::previewDivisor);

    GlobeScene scene;
    scene.apply(GlobeLook::day);
    ASSERT_TRUE(waitUntilShown(scene));
    EXPECT_FALSE(scene.scene()->rootNode()->hidden);
    // Shown from the preview, or already from the full map; loading until
    // the full map is there.
    const QSize shown = scene.earthMaterial()->diffuse.image.size();
    EXPECT_TRUE(shown == QSize(512, 256) || (shown == preview.image.size() && scene.loading()));
    ASSERT_TRUE(globescenetest::waitForTextures(scene));
    EXPECT_EQ(scene.earthMaterial()->diffuse.image.size(), QSize(512, 256));
    EXPECT_TRUE(scene.showsEarth());
}

TEST(GlobeScene, TheFullMapIsDecodedOnceAFrameShowsItsPreviewAndTakesItsPlaceAfterAnotherFrame) {
    QImage map(512, 256, QImage::Format_RGB32);
    map.fill(QColor(20, 90, 160));
    const OwnDayMap own(map);
    ASSERT_TRUE(own.saved);

    GlobeScene scene;
    std::vector<std::pair<std::size_t, std::function<void(bool)>>> requests; // nodes, completion
    scene.setUploader([&requests](const std::vector<platform::scene::NodePtr>& nodes, std::function<void(bool)> done) {
        requests.emplace_back(nodes.size(), std::move(done));
    });
    std::vector<QImage> released;
    scene.setTextureReleaser([&released](const QImage& image) { released.push_back(image); });
    scene.apply(GlobeLook::day);
    ASSERT_TRUE(waitUntilShown(scene));
    const QImage preview = scene.earthMaterial()->diffuse.image;
    ASSERT_EQ(preview.size(), QSize(512, 256) / globeTextures::previewDivisor);

    // The preview asks to be told when a frame has shown it, and until then
    // the full map is not even decoded.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().first, 0u);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(globeTextures::earthDecoded(GlobeLook::day));
    EXPECT_EQ(requests.size(), 1u);

    // Once it has been, the full map is decoded; it asks for no upload,
    // only for another frame, and the preview stays until then.
    requests.front().second(true);
    QElapsedTimer waited;
    waited.start();
    while (requests.size() < 2 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().first, 0u);
    EXPECT_EQ(scene.earthMaterial()->diffuse.image.cacheKey(), preview.cacheKey());
    EXPECT_TRUE(released.empty());
    requests.back().second(true);
    EXPECT_FALSE(scene.loading());
    EXPECT_EQ(scene.earthMaterial()->diffuse.image.size(), QSize(512, 256));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released.front().cacheKey(), preview.cacheKey());
    // Too late for a preview now: none is decoded or handed out.
    EXPECT_TRUE(globeTextures::takePreview(GlobeLook::day).result().image.isNull());
}

TEST(GlobeScene, ASceneMadeWhileItsArtIsDrawnAheadHasAllOfItOnceItTakesIt) {
    GlobeScene::drawSharedArtAhead();
    GlobeScene scene; // takes the art now, or leaves it for takeSharedArt()
    scene.takeSharedArt();
    EXPECT_TRUE(scene.pinMaterial()->diffuse.hasImage());
    EXPECT_TRUE(scene.pinMaterial()->diffuse.mipLevels);
    EXPECT_TRUE(scene.halo()->geometry->materials().front()->diffuse.hasImage());
    EXPECT_TRUE(scene.cruises().pinMaterial()->diffuse.hasImage());
    ASSERT_TRUE(scene.scene()->stars);
    EXPECT_EQ(scene.scene()->stars->size(), GlobeScene::starfield().size());
    // A scene made once the art is drawn has it from the start.
    QThreadPool::globalInstance()->waitForDone();
    GlobeScene later;
    EXPECT_TRUE(later.pinMaterial()->diffuse.hasImage());
    EXPECT_TRUE(later.scene()->stars);
}

TEST(GlobeScene, TexturesOverTheAllocationLimitAreReadSmallerNotRefused) {
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16); // MiB: a 4096 x 2048 texture takes 32
    const QImage image = globeTextures::decode("earth-day-8k");
    QImageReader::setAllocationLimit(limit);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(qint64(image.width()) * image.height() * 4, 16 * 1024 * 1024);
    EXPECT_NEAR(double(image.width()) / image.height(), 2, 0.01);
    EXPECT_EQ(QImageReader::allocationLimit(), limit); // nothing raised for the process
}
