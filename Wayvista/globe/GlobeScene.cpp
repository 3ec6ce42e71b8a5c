#include "Wayvista/globe/GlobeScene.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/globe/GlobeViewport.h"
#include "Wayvista/globe/PinAtlas.h"
#include "Wayvista/texture/TextureDrawing.h"

namespace wayvista {

using namespace platform::scene;

namespace {

// Which Earth map shows when: what a start holds in memory depends on it.
Q_LOGGING_CATEGORY(globeLog, "wayvista.globe")

constexpr double pinLift = 1.0035;
constexpr double selectionLift = 1.004;

// A picture in the renderer's layout with its smaller levels made, so that
// the GUI thread does not make them at the first frame.
struct Art {
    QImage image;
    std::shared_ptr<const std::vector<QImage>> levels;
};

Art withLevels(const QImage& picture) {
    const QImage image = toTextureImage(picture);
    return {image, std::make_shared<const std::vector<QImage>>(makeMipLevels(image))};
}

// Drawn once per process and shared by every scene.
const Art& sharedHalo() {
    static const Art art = withLevels(GlobeScene::haloImage());
    return art;
}
const Art& sharedRing() {
    static const Art art = withLevels(GlobeScene::ringImage());
    return art;
}
const Art& sharedPinAtlas() {
    static const Art art = withLevels(PinAtlas::image());
    return art;
}
const std::shared_ptr<const std::vector<Star>>& sharedStars() {
    static const auto stars = std::make_shared<const std::vector<Star>>(GlobeScene::starfield());
    return stars;
}

// How many pieces of the shared art are being drawn ahead on the pool now.
std::atomic<int> piecesDrawnAhead{0};

// Runs `draw` on the pool as a piece drawn ahead.
template <class Draw>
void drawAhead(Draw draw) {
    ++piecesDrawnAhead;
    QThreadPool::globalInstance()->start([draw] {
        draw();
        --piecesDrawnAhead;
    });
}

} // namespace

void GlobeScene::drawSharedArtAhead() {
    // Each piece is made once per process behind a function-local static: a
    // scene that needs a piece still being drawn waits for it rather than
    // drawing it again. The glyph outlines that both pin atlases trace are
    // made once too, by whichever atlas comes first.
    drawAhead([] { sharedStars(); });
    drawAhead([] {
        sharedHalo();
        sharedRing();
    });
    drawAhead([] { sharedPinAtlas(); });
    drawAhead([] { CruiseLayer::pinAtlas(); });
}

GlobeScene::GlobeScene() : m_cruises(piecesDrawnAhead > 0) {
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
    // The backdrop before the scene's own camera content, which passes in
    // front of it.
    m_cameraNode->addChild(m_seasonal.cameraBackdrop());
    m_cameraNode->addChild(m_seasonal.cameraRoot());
    // Nothing but the sky until the first Earth texture has arrived.
    m_scene->rootNode()->hidden = true;
    m_scene->backgroundColor = Vec4(0.008f, 0.012f, 0.035f, 1);
    // Art still being drawn ahead is taken before the first frame rather
    // than waited for here.
    if (piecesDrawnAhead == 0)
        takeSharedArt();
}

void GlobeScene::takeSharedArt() {
    if (m_tookSharedArt)
        return;
    m_tookSharedArt = true;
    m_haloMaterial->diffuse.setImage(sharedHalo().image, sharedHalo().levels);
    m_ringMaterial->diffuse.setImage(sharedRing().image, sharedRing().levels);
    m_pinMaterial->diffuse.setImage(sharedPinAtlas().image, sharedPinAtlas().levels);
    m_cruises.takePinAtlas();
    m_scene->stars = sharedStars();
}

GlobeScene::~GlobeScene() = default;

void GlobeScene::buildEarth() {
    setEarthRadiusInPixels(0);
    m_earthMaterial->diffuse.mipFilter = MipFilter::linear;
    m_earthMaterial->diffuse.maxAnisotropy = 8;
    m_earthMaterial->emission.mipFilter = MipFilter::linear;
    m_earthMaterial->reflective.setColor(Vec4(0.35f, 0.62f, 1.0f, 1.0f));
    m_earthMaterial->fresnelExponent = 3.2f;
    // Its triangles are a few pixels across: lit at their corners, the globe
    // looks the same and costs a software renderer a good part less.
    m_earthMaterial->lightsCornersInSoftware = true;
    m_earth->name = QStringLiteral("earth");
    m_scene->rootNode()->addChild(m_earth);
}

GeometryPtr GlobeScene::haloRing() {
    // The glow's picture is clear inside 0.728 of its radius and beyond it:
    // a ring from a little inside that (a few texels of slack for the
    // filtering) to a polygon around the circle draws the same as the
    // square, without a renderer testing the pixels behind the globe and
    // blending the clear corners.
    constexpr int segments = 64;
    constexpr float inner = 0.70f;
    const float outer = 1 / std::cos(float(std::numbers::pi) / segments); // the edges touch the circle
    Mesh mesh;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2 * float(std::numbers::pi) * float(i) / segments;
        for (const float radius : {inner, outer}) {
            const float x = radius * std::cos(angle), y = radius * std::sin(angle);
            mesh.positions.emplace_back(x, y, 0);
            mesh.normals.emplace_back(0, 0, 1);
            // As on the square: u across, v down from the top.
            mesh.texcoords.emplace_back(0.5f + 0.5f * x, 0.5f - 0.5f * y);
        }
        if (i < segments) {
            const auto a = std::uint32_t(2 * i); // inner, then outer, of this spoke
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.elements.push_back(std::move(indices));
    return Geometry::makeMesh(std::move(mesh));
}

void GlobeScene::buildHalo() {
    auto plane = haloRing();
    auto& material = m_haloMaterial;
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
    auto& material = m_ringMaterial;
    material->lightingModel = LightingModel::constant;
    material->blendMode = BlendMode::alpha;
    material->writesToDepthBuffer = false;
    plane->setMaterials({material});
    m_ring = Node::make(plane);
    m_ring->name = QStringLiteral("ring");
    m_ring->renderingOrder = 11;
    setSelectionPulses(true);
    m_selection->addChild(m_ring);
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

int GlobeScene::leanEarthRowsFor(double radiusPixels) {
    // The outline sinks furthest into the circle across the largest
    // triangles, those at the equator: by 1 - cos of their circumradius,
    // half the diagonal of a cell π / rows on a side.
    for (const int rows : {32, 48, 64, 96}) {
        const double circumradius = std::numbers::pi / rows / std::numbers::sqrt2;
        if (radiusPixels * (1 - std::cos(circumradius)) <= 0.5)
            return rows;
    }
    return earthRows;
}

void GlobeScene::setLeanEarth(bool lean) {
    if (lean == m_leanEarth)
        return;
    m_leanEarth = lean;
    setEarthRadiusInPixels(m_earthRadiusPixels);
    softenNightLightsAsNeeded();
}

void GlobeScene::setEarthPixelsPerRadian(double pixels) {
    m_earthPixelsPerRadian = pixels;
    softenNightLightsAsNeeded();
}

void GlobeScene::softenNightLightsAsNeeded() {
    MaterialProperty& lights = m_earthMaterial->emission;
    if (m_shownLook != GlobeLook::night || !lights.hasImage())
        return;
    // A fifth of slack for the rounding of the shader's per-pixel measure.
    const double texelsPerRadian = lights.image.width() / (2 * std::numbers::pi);
    const bool magnified =
        !m_leanEarth || !(m_earthPixelsPerRadian > 0) || m_earthPixelsPerRadian > 0.8 * texelsPerRadian;
    lights.magnifiedSmoothing = magnified ? nightLightsSmoothing : 0.0f;
}

void GlobeScene::setEarthRadiusInPixels(double radius) {
    m_earthRadiusPixels = radius;
    // A lean Earth keeps the sphere it has until it knows its size, rather
    // than make (and keep) one for a size it may never have.
    if (m_leanEarth && !(radius > 0))
        return;
    const int rows = m_leanEarth ? leanEarthRowsFor(radius) : earthRows;
    if (rows == m_earthRows && m_earth->geometry)
        return;
    m_earthRows = rows;
    // Only a lean Earth changes its rows as it goes.
    if (!m_leanEarth)
        m_spheres.clear();
    GeometryPtr sphere = m_leanEarth ? m_spheres[rows] : nullptr;
    if (!sphere) {
        sphere = makeSphere(rows, rows * 2);
        sphere->setMaterials({m_earthMaterial});
        if (m_leanEarth)
            m_spheres[rows] = sphere;
    }
    m_earth->geometry = sphere;
}

void GlobeScene::apply(GlobeLook look) {
    m_look = look;
    ++m_applyCount;
    const int generation = ++m_textureGeneration;
    if (globeTextures::earthDecoded(look)) {
        // Decoded before: no reason to wait for the next turn of the event loop.
        textureArrived(look, generation, globeTextures::earth(look).result());
        return;
    }
    if (!m_shownLook) {
        // Nothing on screen yet: a small preview of the map shows the Earth
        // first, and the full map is asked for once a frame shows it.
        // Taken out of its future: a preview that is not shown goes at once,
        // not with its watcher, which may outlast the first frame.
        whenDone(
            globeTextures::takePreview(look),
            [this, look, generation](const globeTextures::EarthTexture& arrived) {
                previewArrived(look, generation, arrived);
            },
            true);
    } else {
        askForFullMap(look, generation);
    }
    if (m_changed)
        m_changed();
}

void GlobeScene::askForFullMap(GlobeLook look, int generation) {
    // The globe keeps its current look until the new texture is ready; a
    // look applied meanwhile overtakes this one.
    whenDone(globeTextures::earth(look), [this, look, generation](const globeTextures::EarthTexture& arrived) {
        textureArrived(look, generation, arrived);
    });
}

void GlobeScene::textureArrived(GlobeLook look, int generation, const globeTextures::EarthTexture& texture) {
    if (generation != m_textureGeneration)
        return;
    // The first look shows at once: there is no other to keep on screen
    // meanwhile, and the first frame needs its texture anyway.
    if (!m_uploader || !m_shownLook || texture.image.isNull()) {
        showInPlaceOfPreview(look, texture);
        return;
    }
    QPointer<QObject> alive(&m_receiver);
    if (m_showsPreview) {
        // A full map takes its preview's place rather than going up beside
        // it: the two maps and their textures would top the start's memory
        // by some 19 MiB. It waits for nothing but the view's first frame,
        // which the uploader holds its answers for, so as not to delay it.
        m_uploader({}, [this, alive, look, generation, texture](bool) {
            if (alive && generation == m_textureGeneration)
                showInPlaceOfPreview(look, texture);
        });
        return;
    }
    // The texture goes up on a node of its own while the Earth keeps its
    // current look.
    auto material = Material::make();
    material->emission.setImage(texture.image);
    auto carrier = Node::make(Geometry::plane(1, 1));
    carrier->geometry->setMaterials({material});
    m_uploader({carrier}, [this, alive, look, generation, texture, carrier](bool) {
        if (alive && generation == m_textureGeneration)
            showEarth(look, texture);
    });
}

void GlobeScene::previewArrived(GlobeLook look, int generation, const globeTextures::EarthTexture& preview) {
    // Overtaken by a later look, which asks for its own maps.
    if (generation != m_textureGeneration)
        return;
    // A preview that could not be read leaves the wait for the full map.
    if (m_shownLook || preview.image.isNull()) {
        askForFullMap(look, generation);
        return;
    }
    showEarth(look, preview, true);
    // The full map is decoded once a frame shows the preview: decoding it
    // beside the first frame would take that frame's memory and time.
    if (!m_uploader) {
        askForFullMap(look, generation);
        return;
    }
    QPointer<QObject> alive(&m_receiver);
    m_uploader({}, [this, alive, look, generation](bool) {
        if (alive && generation == m_textureGeneration)
            askForFullMap(look, generation);
    });
}

void GlobeScene::whenDone(const QFuture<globeTextures::EarthTexture>& future,
                          std::function<void(const globeTextures::EarthTexture&)> done, bool takesResult) {
    // A watcher per request: many scenes may wait on the same texture, and
    // one that goes away takes its watchers, and so their answers, with it.
    auto* watcher = new QFutureWatcher<globeTextures::EarthTexture>(&m_receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, &m_receiver,
                     [watcher, done = std::move(done), takesResult] {
                         QFuture<globeTextures::EarthTexture> answer = watcher->future();
                         if (!answer.isValid() || answer.resultCount() == 0)
                             done(globeTextures::EarthTexture());
                         else
                             done(takesResult ? answer.takeResult() : answer.result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(future);
}

void GlobeScene::showInPlaceOfPreview(GlobeLook look, const globeTextures::EarthTexture& texture) {
    const QImage preview = m_showsPreview ? shownImage() : QImage();
    showEarth(look, texture);
    // Its texture goes now, before the next frame puts the full map up.
    if (!preview.isNull() && m_releaser)
        m_releaser(preview);
}

QImage GlobeScene::shownImage() const {
    return m_shownLook == GlobeLook::night ? m_earthMaterial->emission.image : m_earthMaterial->diffuse.image;
}

bool GlobeScene::loading() const {
    return m_shownLook != m_look || m_showsPreview;
}

void GlobeScene::showEarth(GlobeLook look, const globeTextures::EarthTexture& texture, bool preview) {
    Material& m = *m_earthMaterial;
    const QImage& image = texture.image;
    switch (look) {
    case GlobeLook::night:
        m.lightingModel = LightingModel::constant;
        m.diffuse.setColor(Vec4(0.01f, 0.015f, 0.03f, 1.0f));
        if (image.isNull())
            m.emission.clear(Vec4(0, 0, 0, 1));
        else
            m.emission.setImage(image);
        // Up close the lights' compression blocks would show.
        m.emission.magnifiedSmoothing = nightLightsSmoothing;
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
    qCDebug(globeLog, "the Earth shows its %s %s map", look == GlobeLook::day ? "day" : "night",
            preview          ? "preview"
            : image.isNull() ? "missing"
                             : "full");
    m_shownLook = look;
    m_showsPreview = preview;
    softenNightLightsAsNeeded();
    m_scene->rootNode()->hidden = false;
    if (m_changed)
        m_changed();
}

void GlobeScene::setPins(const std::vector<PinQuad>& quads) {
    // The mesh being replaced lends its storage when nobody else holds it.
    platform::scene::Mesh storage = platform::scene::Geometry::release(std::move(m_pins->geometry));
    m_pins->geometry = globeMesh::pinQuads(quads, pinLift, std::move(storage));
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

void GlobeScene::setSelectionPulses(bool pulses) {
    if (pulses == m_ring->hasActions())
        return;
    m_ring->removeAllActions();
    m_ring->setScale(Vec3(1, 1, 1));
    if (pulses)
        m_ring->runAction(
            Action::repeatForever(Action::sequence({Action::scaleTo(1.25f, 0.7), Action::scaleTo(0.9f, 0.7)})));
}

QImage GlobeScene::haloImage() {
    QImage canvas = texture::canvas(512, 512);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    auto blue = [](double alpha) { return texture::srgb(0.36, 0.64, 1.0, alpha); };
    texture::radialGradient(
        painter, QPointF(256, 256), 0, 256,
        {{0, blue(0)}, {0.728, blue(0)}, {0.746, blue(0.85)}, {0.8, blue(0.42)}, {0.9, blue(0.12)}, {1.0, blue(0)}});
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

std::vector<Star> GlobeScene::starfield() {
    std::vector<Star> stars;
    stars.reserve(35000);
    // A fixed-seed 64-bit LCG, so the sky is the same on every run.
    std::uint64_t state = 23524744733ULL;
    auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) * 0x1.0p-53;
    };
    // Longitude and height above the equator (as its sine) to a direction;
    // longitude 0 faces -z, as the Earth's texture seam does.
    auto direction = [](double longitude, double sinLatitude) {
        const double cosLatitude = std::sqrt(std::max(0.0, 1 - sinLatitude * sinLatitude));
        return Vec3(float(cosLatitude * std::sin(longitude)), float(sinLatitude),
                    float(-cosLatitude * std::cos(longitude)));
    };
    constexpr double pi = std::numbers::pi;
    for (int i = 0; i < 26000; ++i) { // the Milky Way's band, tilted against the equator
        const double longitude = 2 * pi * draw() - pi;
        const double centre = 0.22 * pi * std::sin(longitude + pi + 0.6);
        const double spread = draw() + draw() + draw() - 1.5;
        const double alpha = 0.05 + 0.07 * draw();
        const double diameter = 0.6 + 1.2 * draw();
        const double latitude = std::clamp(centre + spread * pi * 0.07, -pi / 2, pi / 2);
        stars.push_back(
            {direction(longitude, std::sin(latitude)), float(diameter), Vec4(0.75f, 0.8f, 1.0f, float(alpha))});
    }
    for (int i = 0; i < 9000; ++i) { // stars across the whole sky, as many near the poles as elsewhere
        const double longitude = 2 * pi * draw() - pi;
        const double sinLatitude = 2 * draw() - 1;
        const double brightness = std::pow(draw(), 3.2);
        const double tint = draw();
        const double diameter = 0.7 + 2.4 * brightness;
        const float red = tint < 0.15 ? 1.0f : float(0.85 + 0.15 * tint);
        const float green = float(0.88 + 0.1 * tint);
        const float blue = tint > 0.85 ? 0.82f : 1.0f;
        stars.push_back({direction(longitude, sinLatitude), float(diameter),
                         Vec4(red, green, blue, float(0.35 + 0.65 * brightness))});
    }
    return stars;
}

} // namespace wayvista
