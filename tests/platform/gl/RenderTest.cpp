/*
 * Draws small scenes offscreen and checks their pixels, and the numbers of meshes and textures the
 * renderer holds. A Stage gives a scene and a camera looking at the origin; a test adds nodes,
 * renders, and looks at the centre, a corner or the whole frame. LayeredStage and its fixture do
 * the same for frames split into a layer above and a rest that can be kept. Tests that call the
 * Renderer directly, to prepare or release textures or to draw layers, first render once through
 * OffscreenRenderer, which leaves the context current.
 */
#include <gtest/gtest.h>

#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/TextureStorageThread.h"

#include <QOpenGLContext>

#include <QTest>
#include <cmath>
#include <optional>

using namespace platform::scene;
using platform::gl::OffscreenRenderer;

namespace {

constexpr QSize kSize(160, 120);

struct Stage {
    Scene scene;
    NodePtr camera = Node::make();
    Stage() {
        camera->camera = std::make_shared<Camera>();
        // The angle spans the frame's height, so at the origin, 4 units away, half the height is 4
        // * tan(20°) = 1.46 units and one unit is about 41 pixels. The sizes in pixels named in
        // the tests rest on this; changing the angle, the distance or kSize shifts them all.
        camera->camera->fieldOfView = 40;
        camera->setPosition({0, 0, 4});
        scene.rootNode()->addChild(camera);
    }
};

// Constant lighting lets the colour reach the frame unshaded, so tests can compare pixels with the
// very colour they asked for.
MaterialPtr flat(const Vec4& color) {
    auto m = Material::make();
    m->lightingModel = LightingModel::constant;
    m->diffuse.setColor(color);
    return m;
}

// A wall facing the camera that shows `picture` unlit, with the smaller
// levels given or, where `mipFilter` asks for them and none are given, those
// the renderer makes. Its material is its geometry's only one.
NodePtr pictureWall(float width, float height, const QImage& picture, MipFilter mipFilter = MipFilter::none,
                    std::shared_ptr<const std::vector<QImage>> levels = {}) {
    auto wall = Node::make(Geometry::plane(width, height));
    auto material = flat({1, 1, 1, 1});
    material->diffuse.setImage(picture, std::move(levels));
    material->diffuse.mipFilter = mipFilter;
    wall->geometry->setMaterials({material});
    return wall;
}

// A square sprite whose normals hold each corner's offset from its centre.
GeometryPtr pinQuad(float half) {
    using S = Geometry::Source;
    // One list serves as both positions and normals, so the normals are not unit vectors: with
    // half = 0.2 the last corner holds (0.2, 0.2, 0). The corners run lower left, lower right,
    // upper left, upper right, and both triangles turn counterclockwise as seen from +z.
    const std::vector<float> offsets = {-half, -half, 0, half, -half, 0, -half, half, 0, half, half, 0};
    auto g = Geometry::makeCustom({{S::Semantic::vertex, 3, offsets}, {S::Semantic::normal, 3, offsets}},
                                  {0, 1, 3, 0, 3, 2});
    return g;
}

// Counts the pixels that pass the test; a true result adds one.
int countPixels(const QImage& image, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// A blue globe with a small red square in front of it, the square the layer
// drawn above the rest; made with the renderer's context current.
struct LayeredStage : Stage {
    // The globe reaches z = 1 and the square lies at 1.5, nearer to the camera at 4, so the square
    // is in front by depth as well as by layer.
    NodePtr globe = Node::make(Geometry::sphere(1, 32));
    NodePtr above = Node::make(Geometry::plane(0.2f, 0.2f));
    platform::gl::Renderer::Target target;
    platform::gl::Renderer::Layers layers;
    explicit LayeredStage(OffscreenRenderer& renderer) {
        globe->geometry->setMaterials({flat({0, 0, 1, 1})});
        scene.rootNode()->addChild(globe);
        above->geometry->setMaterials({flat({1, 0, 0, 1})});
        above->setPosition({0, 0, 1.5f});
        scene.rootNode()->addChild(above);
        renderer.render(scene, *camera, kSize); // its context current from here on
        target.hasDepth = true;
        // The layer list holds a plain pointer, so the node must outlive its use there; this
        // struct owns both.
        layers.above = {above.get()};
    }
};

class RenderTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test's body, so the tests need not check the
    // renderer again.
    void SetUp() override { ASSERT_TRUE(renderer.isValid()) << renderer.error().toStdString(); }
    OffscreenRenderer renderer;
};

// Frames drawn in layers, which only a software renderer draws, over a
// layered stage.
class LayeredRenderTest : public RenderTest {
  protected:
    using Frame = platform::gl::Renderer::LayeredFrame;
    void SetUp() override {
        RenderTest::SetUp();
        // The ASSERT in the base's SetUp returns only from that function. Without this check the
        // code below would go on with a renderer that failed to start.
        if (HasFatalFailure())
            return;
        if (!renderer.renderer()->isSoftware())
            GTEST_SKIP() << "only a software renderer draws frames in layers";
        // Made only now because its constructor renders a frame, which needs a valid renderer.
        // That is why the member is optional.
        stage.emplace(renderer);
    }
    platform::gl::Renderer& layered() { return *renderer.renderer(); }
    // Takes the same scene, camera, size, target and layers as renderLayers below, so the rest
    // drawn ahead belongs to the frame that call would draw.
    bool drawRestAhead() {
        return layered().drawRestAhead(stage->scene, *stage->camera, kSize, 1.0, stage->target, stage->layers);
    }
    Frame renderLayers() {
        return layered().renderLayers(stage->scene, *stage->camera, kSize, 1.0, stage->target, stage->layers);
    }
    // As a member of the derived fixture it is destroyed before the base's renderer.
    std::optional<LayeredStage> stage;
};

} // namespace

TEST_F(RenderTest, PinScaleTwoCoversFourTimesThePixels) {
    Stage stage;
    auto material = flat({1, 1, 1, 1});
    material->pinScale = 1.0f;
    auto pin = Node::make(pinQuad(0.2f));
    pin->geometry->setMaterials({material});
    stage.scene.rootNode()->addChild(pin);
    auto lit = [](QColor c) { return c.red() > 128; };
    const int one = countPixels(renderer.render(stage.scene, *stage.camera, kSize), lit);
    // The renderer has already drawn this material once, so the new value must be picked up on the
    // next frame with no change to the geometry.
    material->pinScale = 2.0f;
    const int two = countPixels(renderer.render(stage.scene, *stage.camera, kSize), lit);
    // Stops before the division: with few or no lit pixels the ratio would mean nothing.
    ASSERT_GT(one, 100);
    // Twice the scale doubles both sides, hence four times the area. The slack allows for edges
    // falling on whole pixels: a square going from 16 to 33 pixels a side gives 1089 / 256 = 4.25.
    EXPECT_NEAR(double(two) / one, 4.0, 0.3);
}

TEST_F(RenderTest, AnOpaqueSphereHidesWhatIsBehindIt) {
    Stage stage;
    auto sphere = Node::make(Geometry::sphere(1, 32));
    sphere->geometry->setMaterials({flat({1, 0, 0, 1})});
    auto behind = Node::make(Geometry::plane(0.5f, 0.5f));
    behind->geometry->setMaterials({flat({0, 1, 0, 1})});
    behind->setPosition({0, 0, -1.5f});
    behind->renderingOrder = 5; // drawn later, still hidden by depth
    stage.scene.rootNode()->addChild(sphere);
    stage.scene.rootNode()->addChild(behind);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_EQ(countPixels(image, [](QColor c) { return c.green() > 64; }), 0);
    const QColor centre = image.pixelColor(kSize.width() / 2, kSize.height() / 2);
    EXPECT_GT(centre.red(), 240);

    // Moved in front, the same square must show. This proves that the count of zero above came
    // from depth and not from a square that is never drawn.
    behind->setPosition({0, 0, 1.5f});
    const QImage front = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_GT(front.pixelColor(kSize.width() / 2, kSize.height() / 2).green(), 240);
}

// OpenGL writes no depth while its depth test is disabled, so a mesh that ignores depth still
// needs the test enabled, with a comparison that passes everywhere. Otherwise the plane drawn
// later would cover it.
TEST_F(RenderTest, AMeshThatIgnoresDepthStillWritesItAndKeepsTheBackgroundOut) {
    Stage stage;
    QImage sky(8, 4, QImage::Format_RGB32);
    sky.fill(QColor(0, 0, 255));
    stage.scene.background = sky;
    auto front = Node::make(Geometry::plane(1, 1));
    auto material = flat({1, 0, 0, 1});
    material->readsFromDepthBuffer = false;
    front->geometry->setMaterials({material});
    front->setPosition({0, 0, 1});
    auto behind = Node::make(Geometry::plane(1, 1));
    behind->geometry->setMaterials({flat({0, 1, 0, 1})});
    behind->renderingOrder = 5; // drawn later, hidden by the depth the front one wrote
    stage.scene.rootNode()->addChild(front);
    stage.scene.rootNode()->addChild(behind);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    // Red in the centre shows that neither the later green plane nor the sky came through. The
    // corner lies outside both planes, so there the sky must show.
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, kSize.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST_F(RenderTest, AdditiveBlendingBrightensAndAlphaBlendingMixes) {
    Stage stage;
    auto base = Node::make(Geometry::plane(10, 10));
    base->geometry->setMaterials({flat({0.3f, 0.3f, 0.3f, 1})});
    auto glow = Node::make(Geometry::plane(1, 1));
    QImage half(4, 4, QImage::Format_RGBA8888_Premultiplied);
    half.fill(QColor::fromRgbF(1, 1, 1, 0.5f)); // stored premultiplied: 0.5 grey at alpha 0.5
    auto material = flat({1, 1, 1, 1});
    material->diffuse.setImage(half);
    material->blendMode = BlendMode::add;
    // The glow is nearer than the base and still tested against depth, but leaves no depth of its
    // own.
    material->writesToDepthBuffer = false;
    glow->geometry->setMaterials({material});
    glow->setPosition({0, 0, 0.5f});
    stage.scene.rootNode()->addChild(base);
    stage.scene.rootNode()->addChild(glow);
    const QPoint centre(kSize.width() / 2, kSize.height() / 2);
    const QImage added = renderer.render(stage.scene, *stage.camera, kSize);
    // Adding gives 0.3 + 0.5 = 0.8. The corner lies outside the glow and keeps the base's 0.3.
    EXPECT_NEAR(added.pixelColor(centre).redF(), 0.8, 0.02);
    EXPECT_NEAR(added.pixelColor(2, 2).redF(), 0.3, 0.02);

    // Only the blend mode changes. The stored colour is already multiplied by its alpha, so mixing
    // gives 0.5 + 0.3 * (1 - 0.5) = 0.65; multiplying by alpha a second time would give 0.4.
    material->blendMode = BlendMode::alpha;
    const QImage mixed = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_NEAR(mixed.pixelColor(centre).redF(), 0.65, 0.02);
}

TEST_F(RenderTest, ParticlesAreHiddenBehindTheGlobeWithoutHidingEachOther) {
    Stage stage;
    auto sphere = Node::make(Geometry::sphere(1, 32));
    sphere->geometry->setMaterials({flat({0, 0, 1, 1})});
    stage.scene.rootNode()->addChild(sphere);
    auto emitter = Node::make();
    emitter->setPosition({0, 0, -2});
    auto system = ParticleSystem::make();
    system->birthRate = 600;
    system->lifeSpan = 10;
    system->particleSize = 0.3f;
    // The emitter is 6 units from the camera, where the frame shows about 5.8 x 4.4 units, so the
    // box spreads particles over nearly all of it, beside the globe as well as behind.
    system->emitterShape = EmitterShape::box(6, 4, 0.1f);
    system->color = Vec4(1, 1, 0, 1);
    system->setSeed(3);
    emitter->addParticleSystem(system);
    stage.scene.rootNode()->addChild(emitter);
    // One second at 600 a second gives 600 particles, and with a life of 10 seconds none has died
    // yet.
    stage.scene.advance(1.0);
    ASSERT_EQ(system->particles().size(), 600u);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    // The globe is pure blue, so red can come only from the yellow particles seen around it.
    EXPECT_GT(countPixels(image, [](QColor c) { return c.red() > 128; }), 200);
    const QColor centre = image.pixelColor(kSize.width() / 2, kSize.height() / 2);
    // Particles lie behind the centre too; little red and strong blue there mean the globe's depth
    // hid them.
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.blue(), 200);
}

TEST_F(LayeredRenderTest, TheRestOfALayeredFrameIsDrawnAheadOnlyWhenItCanBeKept) {
    // Nothing has been kept yet, so this call has something to draw and says so.
    EXPECT_TRUE(drawRestAhead());
    EXPECT_TRUE(layered().keepsLayer());
    // Drawn already, it stands for the frame.
    EXPECT_FALSE(drawRestAhead());

    // Snow falling in the rest changes it by itself: the frame draws it
    // anyway, so drawing it ahead would draw it twice.
    auto emitter = Node::make();
    auto snow = ParticleSystem::make();
    snow->birthRate = 50;
    snow->lifeSpan = 10;
    snow->emitterShape = EmitterShape::box(2, 2, 0.1f);
    emitter->addParticleSystem(snow);
    stage->scene.rootNode()->addChild(emitter);
    stage->scene.advance(1.0);
    // Without living particles the rest would not change by itself, and the next check would not
    // test what it is meant to.
    ASSERT_FALSE(snow->particles().empty());
    EXPECT_FALSE(drawRestAhead());
}

TEST_F(LayeredRenderTest, AFrameDrawnWholeLetsTheKeptRestGo) {
    // No copy exists before the first layered frame, so the rest has to be drawn and is then held.
    ASSERT_EQ(renderLayers(), Frame::restDrawn);
    EXPECT_TRUE(layered().holdsKeptRest());

    // Nothing left above the rest: the frame is drawn whole, and the copy,
    // a frame's colour and depth, goes until a layered frame needs it again.
    stage->above->hidden = true;
    EXPECT_EQ(renderLayers(), Frame::whole);
    EXPECT_FALSE(layered().holdsKeptRest());
    stage->above->hidden = false;
    // The copy was let go by the whole frame, so the rest must be drawn anew and cannot be reused.
    EXPECT_EQ(renderLayers(), Frame::restDrawn);
    EXPECT_TRUE(layered().holdsKeptRest());
}

TEST_F(RenderTest, GpuMeshesAreFreedWhenTheirNodesGoAway) {
    Stage stage;
    auto node = Node::make(Geometry::box(1, 1, 1, 0.1f));
    stage.scene.rootNode()->addChild(node);
    renderer.render(stage.scene, *stage.camera, kSize, false);
    EXPECT_EQ(renderer.renderer()->meshCount(), 1u);
    node->removeFromParent();
    // Removal drops the scene's hold on the node, but this pointer would still keep the node and
    // its geometry alive. The render that follows lets the renderer drop the mesh before it is
    // counted.
    node.reset();
    renderer.render(stage.scene, *stage.camera, kSize, false);
    EXPECT_EQ(renderer.renderer()->meshCount(), 0u);
}

TEST_F(RenderTest, ALargeTextureNoLongerDrawnIsFreedSoonAndASmallOneLater) {
    Stage stage;
    auto pictured = [](int side) {
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::white);
        auto material = flat({1, 1, 1, 1});
        material->diffuse.setImage(image);
        auto node = Node::make(Geometry::plane(0.5f, 0.5f));
        node->geometry->setMaterials({material});
        return node;
    };
    auto large = pictured(1100); // some 4.6 MiB, 6 with its levels
    auto small = pictured(64);
    stage.scene.rootNode()->addChild(large);
    stage.scene.rootNode()->addChild(small);
    renderer.render(stage.scene, *stage.camera, kSize, false);
    ASSERT_EQ(renderer.renderer()->textureCount(), 2u);
    // The pointers above keep both nodes and their images alive, so a texture can go only for
    // lying idle, not because its owner is gone.
    large->removeFromParent();
    small->removeFromParent();
    // The bound is included, so one frame more than the limit is drawn without the large texture.
    for (std::uint64_t frame = 0; frame <= platform::gl::Renderer::largeTextureIdleFrames; ++frame)
        renderer.render(stage.scene, *stage.camera, kSize, false);
    EXPECT_EQ(renderer.renderer()->textureCount(), 1u); // the small one is kept a while
}

TEST_F(RenderTest, BloomSpreadsLightPastBrightEdges) {
    renderer.renderer()->setBloomEnabled(true); // a software renderer leaves it out otherwise
    Stage stage;
    stage.camera->camera->wantsHDR = true;
    stage.camera->camera->bloomIntensity = 0.9f;
    stage.camera->camera->bloomThreshold = 0.75f;
    stage.camera->camera->bloomBlurRadius = 9;
    auto lamp = Node::make(Geometry::plane(0.4f, 0.4f));
    // Black diffuse leaves emission as the lamp's only light: 1 * 1.7, well above the threshold of
    // 0.75.
    auto material = flat({0, 0, 0, 1});
    material->emission.setColor({1, 1, 1, 1});
    material->emission.intensity = 1.7f;
    lamp->geometry->setMaterials({material});
    stage.scene.rootNode()->addChild(lamp);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    // Just outside the lamp's edge (about 8 pixels from the centre).
    const QColor near = image.pixelColor(kSize.width() / 2 + 12, kSize.height() / 2);
    // This pixel is about 4 past the lamp's edge, so its light is spread by the bloom. The corner,
    // far away, must stay dark: the glow is local.
    EXPECT_GT(near.red(), 10);
    EXPECT_LT(image.pixelColor(2, 2).red(), 5);
}

TEST(Renderer, TellsSoftwareRasterisersByTheirNames) {
    // "LLVM" alone must not decide, since a hardware driver's name may hold it too, as the
    // radeonsi one does. Case must not matter, and an empty name counts as hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(platform::gl::Renderer::isSoftwareRendererName(name), software) << name;
}

TEST_F(RenderTest, AFrameDrawnSmallerStillFillsTheTargetInPlace) {
    Stage stage;
    stage.scene.backgroundColor = {0, 0, 1, 1};
    auto square = Node::make(Geometry::plane(1.2f, 1.2f));
    square->geometry->setMaterials({flat({1, 0, 0, 1})});
    stage.scene.rootNode()->addChild(square);
    const QImage sharp = renderer.render(stage.scene, *stage.camera, kSize);
    // Half the scale draws 80 x 60 pixels for a target of 160 x 120, which are then enlarged to
    // fill it.
    renderer.renderer()->setRenderScale(0.5);
    const QImage reduced = renderer.render(stage.scene, *stage.camera, kSize);
    renderer.renderer()->setRenderScale(1.0);
    // Away from the square's edges both frames agree, up to the far corner.
    int compared = 0;
    // Samples 20 rows of 27 pixels, 540 points in all.
    for (int y = 1; y < kSize.height(); y += 6) {
        for (int x = 1; x < kSize.width(); x += 6) {
            const QColor a = sharp.pixelColor(x, y);
            // A point counts only if the sharp frame has the same colour 3 pixels away on all four
            // sides; at the frame's border the neighbour is clamped. Nearer to an edge, enlarging
            // blends the two colours and the frames rightly differ.
            const bool settled = a == sharp.pixelColor(std::max(0, x - 3), y) &&
                                 a == sharp.pixelColor(std::min(kSize.width() - 1, x + 3), y) &&
                                 a == sharp.pixelColor(x, std::max(0, y - 3)) &&
                                 a == sharp.pixelColor(x, std::min(kSize.height() - 1, y + 3));
            if (!settled)
                continue;
            ++compared;
            const QColor b = reduced.pixelColor(x, y);
            EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.blue() - b.blue()), 6) << x << "," << y;
        }
    }
    // Without this the loop could skip nearly every point and still pass.
    EXPECT_GT(compared, 300);
    // A reduced frame left in one corner of the target, or one row or column short, would fail at
    // this last pixel.
    EXPECT_EQ(reduced.pixelColor(kSize.width() - 1, kSize.height() - 1), QColor(0, 0, 255));
    EXPECT_EQ(reduced.pixelColor(kSize.width() / 2, kSize.height() / 2), QColor(255, 0, 0));
}

TEST(MipLevels, EachLevelAveragesTwoByTwoTexelsDownToOne) {
    QImage image(4, 2, QImage::Format_RGBA8888_Premultiplied);
    const uchar values[2][4] = {{0, 40, 100, 200}, {80, 120, 0, 4}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, QColor(values[y][x], 0, 0, 255));
    // The list starts below the picture itself: 4 x 2 gives 2 x 1 and then 1 x 1, so two levels
    // and not three.
    const std::vector<QImage> levels = makeMipLevels(image);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].size(), QSize(2, 1));
    EXPECT_EQ(levels[1].size(), QSize(1, 1));
    EXPECT_EQ(levels[0].format(), image.format());
    EXPECT_EQ(levels[0].pixelColor(0, 0).red(), 60); // (0 + 40 + 80 + 120) / 4
    EXPECT_EQ(levels[0].pixelColor(1, 0).red(), 76); // (100 + 200 + 0 + 4) / 4
    // The level above has a single row, so only two texels are averaged: (60 + 76) / 2 = 68.
    EXPECT_EQ(levels[1].pixelColor(0, 0).red(), 68);
    // A null image has no levels and must give an empty list.
    EXPECT_TRUE(makeMipLevels(QImage()).empty());
}

TEST_F(RenderTest, ATextureWithItsLevelsGoesUpInBandsAndThenDrawsWhole) {
    QImage picture(64, 64, QImage::Format_RGBX8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixelColor(x, y, y < 32 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    auto levels = std::make_shared<const std::vector<QImage>>(makeMipLevels(picture));
    Stage stage;
    auto wall = pictureWall(4, 4, picture, MipFilter::linear, levels);
    stage.scene.rootNode()->addChild(wall);

    // A scene without the wall, so that this render uploads nothing of the picture and prepare
    // finds all of it still to do.
    Stage empty;
    renderer.render(empty.scene, *empty.camera, QSize(1, 1), false); // makes the context current
    int calls = 1;
    // Four rows of 64 texels at 4 bytes are 1024 bytes a call. prepare returns false while
    // something is left, and the cap ends the loop if it never finishes. Counting starts at 1 to
    // include the call that succeeds.
    while (!renderer.renderer()->prepare({wall}, 4 * 64 * 4) && calls < 1000)
        ++calls;
    // 64 rows of level 0 and 63 of the smaller levels, four rows a call.
    EXPECT_GE(calls, 16);
    EXPECT_LT(calls, 1000);
    EXPECT_TRUE(renderer.renderer()->prepare({wall}, 0)); // nothing left to upload
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    // The wall is 4 units high and the frame shows only 2.9, so both points lie on it. Red on top
    // also shows that the picture's first row is drawn uppermost.
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(kSize.width() / 2, kSize.height() - 5), QColor(0, 0, 255));
}

TEST_F(RenderTest, APictureWithoutLevelsGoesUpInBandsAndDrawsAsWithLevelsMadeAhead) {
    // Fine stripes drawn small: what shows comes from the smaller levels.
    QImage picture(512, 256, QImage::Format_RGBX8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 37) % 256, (y * 11) % 256, (x + y) % 2 ? 255 : 0));
    // At 1.5 units the wall is about 62 pixels wide, so some 8 of the 512 texels fall on each
    // pixel and the drawing relies on the levels around the third.
    auto wallWith = [](const QImage& image, std::shared_ptr<const std::vector<QImage>> levels) {
        return pictureWall(1.5f, 0.75f, image, MipFilter::linear, std::move(levels));
    };
    Stage ahead;
    ahead.scene.rootNode()->addChild(
        wallWith(picture, std::make_shared<const std::vector<QImage>>(makeMipLevels(picture))));
    const QImage expected = renderer.render(ahead.scene, *ahead.camera, kSize);

    // As it is, and kept in three bytes a texel, as a large picture may be.
    for (const QImage::Format format : {QImage::Format_RGBX8888, QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        // A texture of its own to the renderer.
        const QImage copy = format == picture.format() ? picture.copy() : picture.convertToFormat(format);
        Stage banded;
        auto wall = wallWith(copy, nullptr);
        banded.scene.rootNode()->addChild(wall);
        Stage empty;
        renderer.render(empty.scene, *empty.camera, QSize(1, 1), false); // makes the context current
        // A band of 64 rows takes 64 * 512 * 4 = 131072 bytes, twice this budget, and even at
        // three bytes a texel 98304. A band goes up whole all the same, so each call makes
        // progress.
        const std::size_t budget = 64 * 1024;
        int calls = 1;
        while (!renderer.renderer()->prepare({wall}, budget) && calls < 1000)
            ++calls;
        if (renderer.renderer()->isSoftware()) {
            // Four bands of 64 rows, each more than the budget: one a call.
            EXPECT_EQ(calls, 4);
        }
        EXPECT_LT(calls, 1000);
        EXPECT_TRUE(renderer.renderer()->prepare({wall}, 0)); // nothing left to upload
        EXPECT_EQ(renderer.render(banded.scene, *banded.camera, kSize), expected);
    }
}

TEST_F(RenderTest, ALargePictureNoLongerDrawnIsFreedASecondLaterWithoutAnotherFrame) {
    // Two pictures of 4 MiB, one after the other on the same wall.
    QImage first(1024, 1024, QImage::Format_RGBX8888), second(1024, 1024, QImage::Format_RGBX8888);
    first.fill(QColor(255, 0, 0));
    second.fill(QColor(0, 0, 255));
    Stage stage;
    auto wall = pictureWall(4, 4, first);
    const MaterialPtr material = wall->geometry->materials().front();
    stage.scene.rootNode()->addChild(wall);
    platform::gl::Renderer& gl = *renderer.renderer();
    renderer.render(stage.scene, *stage.camera, kSize);
    // The renderer may hold textures besides the picture's, so the counts below are compared with
    // this one and not with fixed numbers.
    const std::size_t withFirst = gl.textureCount();
    // The wall now shows the second picture, so the first one's texture has no user from the next
    // frame on. The image itself still lives in this test, so its end cannot be what frees the
    // texture.
    material->diffuse.setImage(second);
    EXPECT_EQ(renderer.render(stage.scene, *stage.camera, kSize).pixelColor(kSize.width() / 2, kSize.height() / 2),
              QColor(0, 0, 255));
    EXPECT_EQ(gl.textureCount(), withFirst + 1);
    EXPECT_TRUE(gl.holdsIdleLargeTexture());
    // The result is true while an idle texture is still waiting to be freed, which tells the
    // caller to come back later.
    EXPECT_TRUE(gl.releaseIdleTextures()); // too soon: kept a while in case it comes back
    EXPECT_EQ(gl.textureCount(), withFirst + 1);

    // No frame since: once it has been idle long enough the first picture
    // goes, and the one the last frame drew stays.
    EXPECT_TRUE(QTest::qWaitFor([&gl] { return !gl.releaseIdleTextures(); },
                                int(platform::gl::Renderer::largeTextureIdleMs) * 20));
    // The wait above ends as soon as nothing idle is left. Its limit of twenty times the idle time
    // only matters on a slow machine.
    EXPECT_EQ(gl.textureCount(), withFirst);
    EXPECT_EQ(renderer.render(stage.scene, *stage.camera, kSize).pixelColor(kSize.width() / 2, kSize.height() / 2),
              QColor(0, 0, 255));
    EXPECT_EQ(gl.textureCount(), withFirst);
}

TEST_F(RenderTest, ALargePicturesRoomMadeOnAnotherThreadOrNotAtAllStillDrawsThePicture) {
    QImage picture(1024, 1024, QImage::Format_RGBX8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 7) % 256, (y * 3) % 256, (x ^ y) % 256));
    auto stageWith = [](const QImage& image) {
        auto stage = std::make_unique<Stage>();
        auto wall = pictureWall(1.5f, 1.5f, image, MipFilter::linear);
        stage->scene.rootNode()->addChild(wall);
        return std::make_pair(std::move(stage), wall);
    };
    const auto [reference, referenceWall] = stageWith(picture);
    // Drawn before a storage maker is set, so the frame to match comes from the renderer working
    // without one.
    const QImage expected = renderer.render(reference->scene, *reference->camera, kSize);
    platform::gl::Renderer& gl = *renderer.renderer();
    if (!gl.isSoftware())
        GTEST_SKIP() << "only a software renderer makes levels in bands";
    QOpenGLContext* context = QOpenGLContext::currentContext();
    ASSERT_TRUE(context);
    const std::unique_ptr<platform::gl::TextureStorageThread> thread =
        platform::gl::TextureStorageThread::create(*context);
    // A failure here does not end the test: without a thread the maker below answers zero, and the
    // drawing is still checked.
    EXPECT_TRUE(thread) << "no context on another thread";

    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "made on the thread" : "not made");
        int asked = 0;
        // Takes the place of the renderer's source of texture storage. It answers with a future,
        // which the thread fulfils later or which is ready at once with 0; OpenGL never uses 0 as
        // the name of a texture, so it can mean that no room was made.
        gl.setStorageMaker([&](QSize size, int levels) {
            ++asked;
            EXPECT_EQ(size, picture.size());
            // From 1024 down to 1 by halves makes 11 sizes, the full one included.
            EXPECT_EQ(levels, 11);
            return made && thread ? thread->make(size, levels) : QtFuture::makeReadyFuture(0u);
        });
        const auto [stage, wall] = stageWith(picture.copy()); // a texture of its own
        int calls = 0;
        // The picture's 4 MiB against 1 MiB a call take several calls, and storage made on the
        // thread may not be ready in the first ones.
        while (!gl.prepare({wall}, 1u << 20) && calls < 1000)
            ++calls;
        // However many calls it took, room must be asked for once; asking again while the answer
        // is pending would make a second texture.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(renderer.render(stage->scene, *stage->camera, kSize), expected);
    }
    // The maker refers to variables of this test, so it is taken away before the renderer could
    // call it without them.
    gl.setStorageMaker({});
}

TEST_F(RenderTest, APictureReleasedIsFreedAtOnceAndGoesUpAgainIfDrawn) {
    QImage picture(64, 64, QImage::Format_RGBX8888);
    picture.fill(QColor(0, 255, 0));
    Stage stage;
    auto wall = pictureWall(4, 4, picture);
    const MaterialPtr material = wall->geometry->materials().front();
    stage.scene.rootNode()->addChild(wall);
    platform::gl::Renderer& gl = *renderer.renderer();
    const QImage drawn = renderer.render(stage.scene, *stage.camera, kSize);
    const std::size_t held = gl.textureCount();
    gl.releaseTexture(QImage(64, 64, QImage::Format_RGBX8888)); // another picture: nothing to free
    EXPECT_EQ(gl.textureCount(), held);
    // The material's image stands for the texture to free. The material keeps it, so the next
    // render can upload it again and draw the same frame.
    gl.releaseTexture(material->diffuse.image);
    EXPECT_EQ(gl.textureCount(), held - 1);
    EXPECT_EQ(renderer.render(stage.scene, *stage.camera, kSize), drawn);
    EXPECT_EQ(gl.textureCount(), held);
}

TEST_F(RenderTest, AStarAboveThePoleIsARoundDotAndHidesBehindMeshes) {
    Stage stage;
    stage.camera->setPosition({0, 0, 0});
    stage.camera->setEulerAngles({float(M_PI / 2), 0, 0}); // looking straight up
    auto stars = std::make_shared<std::vector<Star>>();
    // Leaning 0.05 sideways for 0.9987 up is about 2.9 degrees, some 8 pixels from the centre, so
    // the dot is near the pole but not on it.
    stars->push_back({Vec3(0.05f, 0.9987f, 0).normalized(), 2.0f, Vec4(1, 1, 1, 1)});
    stars->push_back({Vec3(0, -1, 0), 2.0f, Vec4(1, 1, 1, 1)}); // behind the camera
    stage.scene.stars = stars;
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    QRect lit;
    int count = 0;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            if (qGray(image.pixel(x, y)) > 20) {
                ++count;
                // Grows to the bounding box of all lit pixels, starting from a null rectangle,
                // which takes over the first pixel's. If the star behind the camera showed as
                // well, it could stretch the box.
                lit |= QRect(x, y, 1, 1);
            }
    EXPECT_GE(count, 2);
    // Limits on both sides catch a star smeared in either direction, as a sky stretched near its
    // pole would show it.
    EXPECT_LE(lit.width(), 4);
    EXPECT_LE(lit.height(), 4);
    EXPECT_GT(image.pixelColor(lit.center()).red(), 200);

    // A plane between the camera and the star covers it.
    auto cover = Node::make(Geometry::plane(2, 2));
    cover->geometry->setMaterials({flat({0, 0.5f, 0, 1})});
    // One unit above the camera, 2 x 2 units cover the whole view, which is about 1 x 0.7 there.
    cover->setPosition({0, 1, 0});
    cover->setEulerAngles({float(M_PI / 2), 0, 0});
    cover->geometry->materials()[0]->doubleSided = true;
    stage.scene.rootNode()->addChild(cover);
    const QImage covered = renderer.render(stage.scene, *stage.camera, kSize);
    // Half of 255 is 127.5, stored as 128. Any light of the star added on top would change the
    // colour.
    EXPECT_EQ(covered.pixelColor(lit.center()), QColor(0, 128, 0));
}

TEST_F(RenderTest, SmoothingSoftensAMagnifiedEmissionMapOnly) {
    QImage stripes(4, 4, QImage::Format_RGBX8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.setPixelColor(x, y, x % 2 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    // The steepest step between neighbouring pixels along the middle row,
    // inside the wall.
    auto steepest = [](const QImage& image) {
        int step = 0;
        // Columns 48 to 111 are compared, while the wall of 2.4 units spans about 31 to 129, so
        // its outer edges never count as a step.
        const int y = image.height() / 2;
        for (int x = image.width() * 3 / 10; x < image.width() * 7 / 10; ++x)
            step = std::max(step, std::abs(image.pixelColor(x, y).red() - image.pixelColor(x - 1, y).red()));
        return step;
    };
    // Builds a new stage on each call, so two frames differ only in the smoothing and the side
    // given. A side of 0.08 is about 3 pixels for 4 texels, which is no longer magnified.
    auto frame = [&](float smoothing, float side) {
        Stage stage;
        auto wall = Node::make(Geometry::plane(side, side));
        auto material = flat({0, 0, 0, 1});
        material->emission.setImage(stripes);
        material->emission.magnifiedSmoothing = smoothing;
        material->emission.mipFilter = MipFilter::linear;
        wall->geometry->setMaterials({material});
        stage.scene.rootNode()->addChild(wall);
        return renderer.render(stage.scene, *stage.camera, kSize);
    };
    // Magnified: about 25 pixels a texel.
    EXPECT_LT(steepest(frame(1.0f, 2.4f)), steepest(frame(0.0f, 2.4f)) * 4 / 5);
    // Drawn smaller than its texels: the taps meet, and the picture is the same.
    EXPECT_EQ(frame(1.0f, 0.08f), frame(0.0f, 0.08f));
}

TEST_F(RenderTest, APictureDrawnFarSmallerThanItsTexelsShowsTheirAverage) {
    // One-texel stripes of red and blue: without working mipmaps a
    // minified picture shows one of the two, not their mix.
    QImage stripes(256, 256, QImage::Format_RGBX8888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            stripes.setPixelColor(x, y, x % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    Stage stage;
    stage.scene.rootNode()->addChild(pictureWall(0.5f, 0.5f, stripes, MipFilter::linear)); // about 20 pixels wide
    const QColor centre =
        renderer.render(stage.scene, *stage.camera, kSize).pixelColor(kSize.width() / 2, kSize.height() / 2);
    // Any two by two texels hold two red and two blue ones, so from the first smaller level on
    // each channel is about 255 / 2 = 128. The slack of 12 is far from the 0 or 255 that a single
    // stripe would give.
    EXPECT_NEAR(centre.red(), 128, 12);
    EXPECT_NEAR(centre.blue(), 128, 12);
}
