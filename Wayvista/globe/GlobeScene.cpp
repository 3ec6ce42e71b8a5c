#include "Wayvista/globe/GlobeScene.h"

#include <QFutureWatcher>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "Wayvista/globe/PinAtlas.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "Wayvista/globe/TextureDrawing.h"

namespace wayvista {

using namespace platform::scene;

namespace {

constexpr double pinLift = 1.0035;
constexpr double selectionLift = 1.004;

// Drawn once per process and shared by every scene.
const QImage& sharedHalo() {
    static const QImage image = GlobeScene::haloImage();
    return image;
}
const QImage& sharedRing() {
    static const QImage image = GlobeScene::ringImage();
    return image;
}

} // namespace

GlobeScene::GlobeScene() {
    buildEarth();
    buildHalo();
    buildPinMaterial();
    m_pins->name = QStringLiteral("pins");
    m_pins->renderingOrder = 10;
    m_scene->rootNode()->addChild(m_pins);
    m_scene->rootNode()->addChild(m_cruises.node());
    buildSelection();
    buildCamera();
    m_scene->rootNode()->addChild(m_seasonal.root());
    m_cameraNode->addChild(m_seasonal.cameraRoot());
    // Nothing but the sky until the first Earth texture has arrived.
    m_scene->rootNode()->hidden = true;

    m_starfieldPending = true;
    whenDone(globeTextures::starfield(), [this](const QImage& sky) {
        m_scene->background = sky;
        m_starfieldPending = false;
    });
}

GlobeScene::~GlobeScene() = default;

void GlobeScene::buildEarth() {
    m_earth->geometry = makeSphere(128, 256);
    m_earth->geometry->setMaterials({m_earthMaterial});
    m_earthMaterial->diffuse.mipFilter = MipFilter::linear;
    m_earthMaterial->diffuse.maxAnisotropy = 8;
    m_earthMaterial->emission.mipFilter = MipFilter::linear;
    m_earthMaterial->reflective.setColor(Vec4(0.35f, 0.62f, 1.0f, 1.0f));
    m_earthMaterial->fresnelExponent = 3.2f;
    m_earth->name = QStringLiteral("earth");
    m_scene->rootNode()->addChild(m_earth);
}

void GlobeScene::buildHalo() {
    auto plane = Geometry::plane(2, 2);
    auto material = Material::make();
    material->diffuse.setImage(sharedHalo());
    material->lightingModel = LightingModel::constant;
    material->blendMode = BlendMode::add;
    material->writesToDepthBuffer = false;
    plane->setMaterials({material});
    m_halo->geometry = plane;
    m_halo->constraints = {Constraint::billboard};
    m_halo->renderingOrder = -1;
    m_halo->name = QStringLiteral("halo");
    m_scene->rootNode()->addChild(m_halo);
}

void GlobeScene::buildPinMaterial() {
    m_pinMaterial->diffuse.setImage(PinAtlas::image());
    m_pinMaterial->diffuse.mipFilter = MipFilter::linear;
    m_pinMaterial->lightingModel = LightingModel::constant;
    m_pinMaterial->blendMode = BlendMode::alpha;
    m_pinMaterial->writesToDepthBuffer = false;
    m_pinMaterial->readsFromDepthBuffer = true; // the Earth hides pins on its far side
    m_pinMaterial->doubleSided = false;
    m_pinMaterial->pinScale = 1.0f;
}

void GlobeScene::buildSelection() {
    auto plane = Geometry::plane(1, 1);
    auto material = Material::make();
    material->diffuse.setImage(sharedRing());
    material->lightingModel = LightingModel::constant;
    material->blendMode = BlendMode::alpha;
    material->writesToDepthBuffer = false;
    plane->setMaterials({material});
    auto ring = Node::make(plane);
    ring->name = QStringLiteral("ring");
    ring->renderingOrder = 11;
    ring->runAction(Action::repeatForever(Action::sequence({Action::scaleTo(1.25f, 0.7), Action::scaleTo(0.9f, 0.7)})));
    m_selection->addChild(ring);
    m_selection->hidden = true;
    m_selection->name = QStringLiteral("selection");
    m_scene->rootNode()->addChild(m_selection);
}

void GlobeScene::buildCamera() {
    auto camera = std::make_shared<Camera>();
    // The same lens the viewport projects through, so picks land on what is drawn.
    camera->fieldOfView = GlobeViewport::fieldOfView;
    camera->zNear = GlobeViewport::zNear;
    camera->zFar = GlobeViewport::zFar;
    camera->wantsHDR = true;
    camera->bloomIntensity = 0.9f;
    camera->bloomThreshold = 0.75f;
    camera->bloomBlurRadius = 9;
    m_cameraNode->camera = camera;
    m_cameraNode->setPosition({0, 0, 3.3f});
    m_cameraNode->name = QStringLiteral("camera");

    m_scene->rootNode()->addChild(m_yaw);
    m_yaw->addChild(m_pitch);
    m_pitch->addChild(m_cameraNode);

    auto key = Node::make();
    key->light = std::make_shared<Light>(Light{Light::Type::directional, Vec3(1, 1, 1), 1150});
    key->setEulerAngles({-0.42f, -0.55f, 0});
    m_cameraNode->addChild(key);

    auto ambient = Node::make();
    ambient->light = std::make_shared<Light>(Light{Light::Type::ambient, Vec3(1, 1, 1), 330});
    m_scene->rootNode()->addChild(ambient);
}

void GlobeScene::apply(GlobeLook look) {
    m_look = look;
    ++m_applyCount;
    const int generation = ++m_textureGeneration;
    const QFuture<QImage> texture = globeTextures::earth(look);
    if (texture.isFinished()) {
        // Decoded before: no reason to wait for the next turn of the event loop.
        showEarth(look, texture.result());
        return;
    }
    // The globe keeps its current look until the new texture is ready; a
    // look applied meanwhile overtakes this one.
    whenDone(texture, [this, look, generation](const QImage& image) {
        if (generation == m_textureGeneration)
            showEarth(look, image);
    });
}

void GlobeScene::whenDone(const QFuture<QImage>& future, std::function<void(const QImage&)> done) {
    // A watcher per request: many scenes may wait on the same texture, and
    // one that goes away takes its watchers, and so their answers, with it.
    auto* watcher = new QFutureWatcher<QImage>(&m_receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, &m_receiver, [watcher, done = std::move(done)] {
        done(watcher->future().isValid() && watcher->future().resultCount() > 0 ? watcher->result() : QImage());
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}

bool GlobeScene::loading() const {
    return m_starfieldPending || m_shownLook != m_look;
}

void GlobeScene::showEarth(GlobeLook look, const QImage& image) {
    Material& m = *m_earthMaterial;
    switch (look) {
    case GlobeLook::night:
        m.lightingModel = LightingModel::constant;
        m.diffuse.setColor(Vec4(0.01f, 0.015f, 0.03f, 1.0f));
        if (image.isNull())
            m.emission.clear(Vec4(0, 0, 0, 1));
        else
            m.emission.setImage(image);
        m.emission.intensity = 1.7f;
        m.reflective.intensity = 0.4f;
        break;
    case GlobeLook::day:
        m.lightingModel = LightingModel::lambert;
        if (image.isNull())
            m.diffuse.setColor(Vec4(1, 1, 1, 1)); // no texture: a plain shaded sphere
        else
            m.diffuse.setImage(image);
        m.emission.clear(Vec4(0, 0, 0, 1));
        m.reflective.intensity = 0.55f;
        break;
    }
    m_shownLook = look;
    m_scene->rootNode()->hidden = false;
}

void GlobeScene::setPins(const std::vector<PinQuad>& quads) {
    m_pins->geometry = globeMesh::pinQuads(quads, pinLift);
    if (m_pins->geometry)
        m_pins->geometry->setMaterials({m_pinMaterial});
}

void GlobeScene::showSelection(const std::optional<sitemere::GeoPoint>& at, double size) {
    if (!at) {
        m_selection->hidden = true;
        return;
    }
    const sitemere::Vector3 c = at->unitVector();
    const auto [e, n] = globeMesh::tangentFrame(c);
    const float s = float(size);
    const Vec4 east{float(e[0]) * s, float(e[1]) * s, float(e[2]) * s, 0};
    const Vec4 north{float(n[0]) * s, float(n[1]) * s, float(n[2]) * s, 0};
    const Vec4 out{float(c[0]), float(c[1]), float(c[2]), 0};
    const Vec4 position{float(c[0] * selectionLift), float(c[1] * selectionLift), float(c[2] * selectionLift), 1};
    m_selection->setTransform(matrixFromColumns(east, north, out, position));
    m_selection->hidden = false;
}

QImage GlobeScene::haloImage() {
    QImage canvas = texture::canvas(512, 512);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    auto blue = [](double alpha) { return texture::srgb(0.36, 0.64, 1.0, alpha); };
    texture::radialGradient(painter, QPointF(256, 256), 0, 256,
                            {{0, blue(0)}, {0.728, blue(0)}, {0.746, blue(0.85)}, {0.8, blue(0.42)},
                             {0.9, blue(0.12)}, {1.0, blue(0)}});
    painter.end();
    return texture::finished(canvas);
}

QImage GlobeScene::ringImage() {
    QImage canvas = texture::canvas(256, 256);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    texture::strokeRing(painter, QPointF(128, 128), 208, 14, texture::srgb(1, 1, 1, 0.95));
    texture::strokeRing(painter, QPointF(128, 128), 240, 6, texture::srgb(0.38, 0.65, 0.98, 0.8));
    painter.end();
    return texture::finished(canvas);
}

QImage GlobeScene::starfieldImage() {
    constexpr int width = 4096;
    constexpr int height = 2048;
    QImage canvas = texture::canvas(width, height);
    if (canvas.isNull())
        return {};
    canvas.fill(texture::srgb(0.008, 0.012, 0.035));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Drawn with the origin at the bottom left, y upwards.
    painter.translate(0, height);
    painter.scale(1, -1);

    // A fixed-seed 64-bit LCG, so the sky is the same on every run.
    std::uint64_t state = 23524744733ULL;
    auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) * 0x1.0p-53;
    };
    auto star = [&painter](double x, double y, double diameter, const QColor& color) {
        painter.setBrush(color);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
    };

    for (int i = 0; i < 26000; ++i) { // the Milky Way's band
        const double x = width * draw();
        const double centre = height * (0.5 + 0.22 * std::sin(2 * std::numbers::pi * x / width + 0.6));
        const double spread = draw() + draw() + draw() - 1.5;
        const double alpha = 0.05 + 0.07 * draw();
        const double diameter = 0.6 + 1.2 * draw();
        const double y = centre + spread * height * 0.07;
        star(x, y, diameter, texture::srgb(0.75, 0.8, 1.0, alpha));
    }
    for (int i = 0; i < 9000; ++i) { // stars across the whole sky
        const double x = width * draw();
        const double y = height * draw();
        const double brightness = std::pow(draw(), 3.2);
        const double tint = draw();
        const double diameter = 0.7 + 2.4 * brightness;
        const double red = tint < 0.15 ? 1.0 : 0.85 + 0.15 * tint;
        const double green = 0.88 + 0.1 * tint;
        const double blue = tint > 0.85 ? 0.82 : 1.0;
        star(x, y, diameter, texture::srgb(red, green, blue, 0.35 + 0.65 * brightness));
    }
    painter.end();
    return texture::finished(canvas);
}

} // namespace wayvista
