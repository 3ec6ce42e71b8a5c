#include <gtest/gtest.h>

#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/Renderer.h"

using namespace platform::scene;
using platform::gl::OffscreenRenderer;

namespace {

constexpr QSize kSize(160, 120);

struct Stage {
    Scene scene;
    NodePtr camera = Node::make();
    Stage() {
        camera->camera = std::make_shared<Camera>();
        camera->camera->fieldOfView = 40;
        camera->setPosition({0, 0, 4});
        scene.rootNode()->addChild(camera);
    }
};

MaterialPtr flat(const Vec4& color) {
    auto m = Material::make();
    m->lightingModel = LightingModel::constant;
    m->diffuse.setColor(color);
    return m;
}

// A square sprite whose normals hold each corner's offset from its centre.
GeometryPtr pinQuad(float half) {
    using S = Geometry::Source;
    const std::vector<float> offsets = {-half, -half, 0, half, -half, 0, -half, half, 0, half, half, 0};
    auto g = Geometry::makeCustom({{S::Semantic::vertex, 3, offsets}, {S::Semantic::normal, 3, offsets}},
                                  {0, 1, 3, 0, 3, 2});
    return g;
}

int countPixels(const QImage& image, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(renderer.isValid()) << renderer.error().toStdString(); }
    OffscreenRenderer renderer;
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
    material->pinScale = 2.0f;
    const int two = countPixels(renderer.render(stage.scene, *stage.camera, kSize), lit);
    ASSERT_GT(one, 100);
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

    behind->setPosition({0, 0, 1.5f});
    const QImage front = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_GT(front.pixelColor(kSize.width() / 2, kSize.height() / 2).green(), 240);
}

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
    material->writesToDepthBuffer = false;
    glow->geometry->setMaterials({material});
    glow->setPosition({0, 0, 0.5f});
    stage.scene.rootNode()->addChild(base);
    stage.scene.rootNode()->addChild(glow);
    const QPoint centre(kSize.width() / 2, kSize.height() / 2);
    const QImage added = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_NEAR(added.pixelColor(centre).redF(), 0.8, 0.02);
    EXPECT_NEAR(added.pixelColor(2, 2).redF(), 0.3, 0.02);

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
    system->emitterShape = EmitterShape::box(6, 4, 0.1f);
    system->color = Vec4(1, 1, 0, 1);
    system->setSeed(3);
    emitter->addParticleSystem(system);
    stage.scene.rootNode()->addChild(emitter);
    stage.scene.advance(1.0);
    ASSERT_EQ(system->particles().size(), 600u);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    EXPECT_GT(countPixels(image, [](QColor c) { return c.red() > 128; }), 200);
    const QColor centre = image.pixelColor(kSize.width() / 2, kSize.height() / 2);
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.blue(), 200);
}

TEST_F(RenderTest, GpuMeshesAreFreedWhenTheirNodesGoAway) {
    Stage stage;
    auto node = Node::make(Geometry::box(1, 1, 1, 0.1f));
    stage.scene.rootNode()->addChild(node);
    renderer.render(stage.scene, *stage.camera, kSize, false);
    EXPECT_EQ(renderer.renderer()->meshCount(), 1u);
    node->removeFromParent();
    node.reset();
    renderer.render(stage.scene, *stage.camera, kSize, false);
    EXPECT_EQ(renderer.renderer()->meshCount(), 0u);
}

TEST_F(RenderTest, BloomSpreadsLightPastBrightEdges) {
    Stage stage;
    stage.camera->camera->wantsHDR = true;
    stage.camera->camera->bloomIntensity = 0.9f;
    stage.camera->camera->bloomThreshold = 0.75f;
    stage.camera->camera->bloomBlurRadius = 9;
    auto lamp = Node::make(Geometry::plane(0.4f, 0.4f));
    auto material = flat({0, 0, 0, 1});
    material->emission.setColor({1, 1, 1, 1});
    material->emission.intensity = 1.7f;
    lamp->geometry->setMaterials({material});
    stage.scene.rootNode()->addChild(lamp);
    const QImage image = renderer.render(stage.scene, *stage.camera, kSize);
    // Just outside the lamp's edge (about 8 pixels from the centre).
    const QColor near = image.pixelColor(kSize.width() / 2 + 12, kSize.height() / 2);
    EXPECT_GT(near.red(), 10);
    EXPECT_LT(image.pixelColor(2, 2).red(), 5);
}
