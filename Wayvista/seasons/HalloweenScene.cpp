/*
 * Builds a moon and a flock of bats once, then places them anew in every update from the frame's
 * distance, aspect and time. The constructor draws each bat's loop from its index, and update
 * changes only nodes, never those numbers. For each bat, update works out the loop's two radii,
 * asks orbitPoint for the place now and a moment later, and takes the heading from the difference.
 * Loops are reckoned from the globe's centre, with the globe's radius as 1, and shifted into
 * camera space last.
 */
#include "Wayvista/seasons/HalloweenScene.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/ModelPieces.h"
#include "Wayvista/seasons/SeasonArt.h"

namespace wayvista {

using namespace platform::scene;
using pieces::add;
using pieces::addBetween;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double tanHalfFieldOfView = 0.2867453857588079; // tan 16°, half the camera's 32°

double radians(double degrees) {
    return degrees * pi / 180;
}

// The globe's outline radius, seen from distance d, at a depth.
double silhouetteRadius(double d, double depth) {
    // The line of sight touching a unit globe leaves the axis at asin(1 / d). The cap at 1 /
    // 1.0001 keeps the tangent finite when the camera reaches the surface.
    const double q = d <= 1.0001 ? 0.9999000099990001 : std::min(1 / d, 1.0);
    return std::tan(std::asin(q)) * depth;
}

// The right wing's outline in its own plane; `side` -1 mirrors it.
QPainterPath wingOutline(double side) {
    QPainterPath p;
    p.moveTo(0, 0.03);
    p.quadTo(0.14 * side, 0.12, 0.31 * side, 0.04);
    p.quadTo(0.24 * side, -0.01, 0.23 * side, -0.07);
    p.quadTo(0.2 * side, -0.03, 0.15 * side, -0.05);
    p.quadTo(0.1 * side, -0.05, 0.09 * side, -0.1);
    p.quadTo(0.04 * side, -0.04, 0.03 * side, -0.06);
    p.lineTo(0, -0.04);
    p.closeSubpath();
    // Mirroring reverses the direction in which the path runs; the winding rule fills it either
    // way.
    p.setFillRule(Qt::WindingFill);
    return p;
}

} // namespace

HalloweenScene::BatModel HalloweenScene::makeBat() {
    const MaterialPtr body = pieces::blinn(0.3, 0.2, 0.4, 0.15);
    const MaterialPtr wing = pieces::blinn(0.24, 0.15, 0.33, 0.3);
    wing->doubleSided = true;
    const MaterialPtr eye = pieces::blinn(1, 0.75, 0.2, 0, Vec3(1, 0.62f, 0.1f));
    const MaterialPtr fang = pieces::blinn(1, 1, 0.96, 0.4);

    NodePtr holder = Node::make();
    Node& h = *holder;
    add(h, Geometry::sphere(0.07f, 24), body, {0, 0, 0.01f}, {0.95f, 0.9f, 1.2f});
    add(h, Geometry::sphere(0.058f, 24), body, {0, 0.035f, -0.075f});
    for (const float side : {-1.0f, 1.0f}) {
        // The cone's narrow end lies at the second point, so the ears taper upwards, and the fangs
        // below, whose second point is the lower one, taper downwards.
        addBetween(h, Geometry::cone(0.002f, 0.024f, 0.06f), body, {0.03f * side, 0.07f, -0.075f},
                   {0.048f * side, 0.13f, -0.07f});
        add(h, Geometry::sphere(0.014f, 12), eye, {0.022f * side, 0.045f, -0.126f});
        addBetween(h, Geometry::cone(0.0005f, 0.005f, 0.014f), fang, {0.01f * side, 0.012f, -0.124f},
                   {0.01f * side, -0.002f, -0.122f});
    }

    BatModel bat{Node::make(), {}};
    // The still pieces become one node, while the wings stay separate because update turns them on
    // their own.
    bat.node->addChild(flattenedCopy(h));
    bat.node->addChild(billboardSprite(glowImage(0.6, 0.4, 1, {0.4, 0.18, 0.048, 0}), 0.8, 0.5));
    for (std::size_t w = 0; w < 2; ++w) {
        const double side = w == 0 ? 1 : -1;
        // The hinge's origin is the wing's root, so a turn about its z axis swings the whole wing
        // up or down.
        NodePtr hinge = Node::make();
        hinge->setPosition({float(0.045 * side), 0.015f, 0});
        // Laid flat in the bat's horizontal plane, the outline's +y towards the head.
        add(*hinge, pieces::extruded(wingOutline(side), 0.01), wing, {}, {1, 1, 1}, {float(-pi / 2), 0, 0});
        bat.node->addChild(hinge);
        bat.wings[w] = hinge;
    }
    return bat;
}

HalloweenScene::HalloweenScene() {
    m_root->name = QStringLiteral("halloween");
    m_cameraRoot->name = QStringLiteral("halloween.camera");
    m_backdrop->name = QStringLiteral("halloween.moon");

    GeometryPtr sphere = Geometry::sphere(1, 48);
    MaterialPtr surface = Material::make();
    surface->lightingModel = LightingModel::lambert;
    if (moonImage().isNull()) {
        surface->diffuse.setColor(Vec4(1, 0.62f, 0.22f, 1)); // the moon's plain orange
    } else {
        surface->diffuse.setImage(moonImage());
        surface->emission.setImage(moonImage());
    }
    surface->emission.intensity = 0.55f;
    // Our renderer clamps rather than tone-maps bright colours: lit in full by
    // the key and ambient lights on top of its own glow, the moon would burn
    // to yellow-white. A dimmer diffuse keeps it orange with its craters.
    surface->diffuse.intensity = 0.3f;
    sphere->setMaterials({surface});
    m_moon->geometry = sphere;
    m_moon->setEulerAngles({0.1f, -0.5f, 0});

    m_moonGlow = billboardSprite(glowImage(1, 0.55, 0.15, {0.55, 0.2475, 0.066, 0}), 1, 0.75);
    // In camera space the plane faces the camera without turning.
    m_moonGlow->removeAllConstraints();
    m_moonGlow->renderingOrder = -5;
    // The moon hangs still behind the globe: it is drawn with the globe,
    // beneath the globe's glow and pins, while the bats move over both.
    m_backdrop->addChild(m_moonGlow);
    m_backdrop->addChild(m_moon);

    for (int i = 0; i < batCount; ++i) {
        BatModel model = makeBat();
        m_cameraRoot->addChild(model.node);
        Bat bat;
        bat.node = model.node;
        bat.wings = model.wings;
        // Each quantity has its own key, so changing one leaves the others as they were. The tilt
        // runs from 52 to 78 degrees.
        bat.tilt = radians(52 + 26 * unitRandom(i, 1));
        bat.roll = radians((2 * unitRandom(i, 2) - 1) * 22);
        // A lap takes 15 to 24 seconds, and every third bat flies the other way round.
        bat.speed = 2 * pi / (15 + 9 * unitRandom(i, 3)) * (i % 3 == 2 ? -1 : 1);
        // Seven bats start about 0.9 radians apart, and the jitter of at most 0.4 either way
        // cannot make neighbours swap places.
        bat.phase = 2 * pi * i / batCount + (2 * unitRandom(i, 4) - 1) * 0.4;
        bat.lift = 0.06 + 0.22 * unitRandom(i, 5);
        bat.size = float(0.8 + 0.4 * unitRandom(i, 6));
        bat.flap = 9 + 3 * unitRandom(i, 7);
        m_bats.push_back(bat);
    }
}

Vec3 HalloweenScene::orbitPoint(const Bat& bat, int index, const SeasonFrame& frame, double time, double a, double b) {
    const double t = time;
    const double theta = bat.speed * t + bat.phase;
    // Both radii swell and shrink together by at most 8%; the index shifts the waves so that the
    // bats do not pulse in step.
    const double breathing = 1 + 0.05 * std::sin(2.9 * t + 1.7 * index) + 0.03 * std::sin(6.3 * t + index);
    const double ag = a * breathing, bg = b * breathing;
    const double s = std::max(frame.distance - 1, 0.08);
    // The bob shrinks with the camera's distance from the surface: 0.045 at s = 3.4, half that at
    // 1.7.
    const double bob = 0.045 * std::sin(3.7 * t + 2.3 * index) * s / 3.4;
    // A point on an upright ellipse, turned by the roll within the loop's plane.
    const double x = ag * std::cos(theta) * std::cos(bat.roll) - bg * std::sin(theta) * std::sin(bat.roll);
    const double y = ag * std::cos(theta) * std::sin(bat.roll) + bg * std::sin(theta) * std::cos(bat.roll);
    // The tilt trades height for depth: at 60 degrees, y = 1 becomes 0.5 up and 0.87 away from the
    // camera. The loop's upper part thus passes behind the globe and its lower part in front.
    return {float(x), float(y * std::cos(bat.tilt) + bob), float(-y * std::sin(bat.tilt))};
}

void HalloweenScene::update(const SeasonFrame& frame, const sitemere::SeasonPlan&) {
    const double d = frame.distance;
    const double aspect = frame.aspect;

    // The moon hangs four radii behind the globe, its centre just outside
    // the globe's outline, and keeps that place at every zoom.
    const double depth = d + 4;
    const double outline = silhouetteRadius(d, depth);
    const bool portrait = aspect < 1;
    // Upper left in a portrait view, upper right otherwise. Size and reach are shares of the
    // outline, so the moon keeps its proportion to the globe.
    const double angle = radians(portrait ? 128 : 38);
    const double size = portrait ? 0.4 : 0.44;
    const double reach = portrait ? 1.08 : 1.14;
    const float x = float(std::cos(angle) * outline * reach), y = float(std::sin(angle) * outline * reach);
    m_moon->setPosition({x, y, float(-depth)});
    m_moon->setScale(Vec3(1, 1, 1) * float(size * outline));
    m_moonGlow->setPosition({x, y, float(-depth - 0.05)});
    m_moonGlow->setScale(Vec3(1, 1, 1) * float(size * outline * 3.6));

    const double t = frame.animated ? frame.time : 0;
    const double s = std::max(d - 1, 0.08);
    // Bats grow with the distance from the surface, to 0.36 at s = 3.4, and stop growing at s =
    // 3.6.
    const double k = std::min(s, 3.6) / 3.4 * 0.36;
    const double base = tanHalfFieldOfView * d;
    const double halfWidth = portrait ? base : base * aspect;
    const double halfHeight = portrait ? base / aspect : base;
    // The widest loop that fits: 3% inside the view's sides, and no more than 1.25 half-heights in
    // a wide view.
    const double limit = std::min(1.25 * halfHeight, halfWidth) * 0.97;

    for (std::size_t i = 0; i < m_bats.size(); ++i) {
        const Bat& bat = m_bats[i];
        const int index = int(i);
        // With s = 3.4 and lift 0.1, rr is about 0.316, giving b = 1.316 and a = 1.41 if the limit
        // allows. The floor of 1.04 keeps a narrow view from pulling a below the globe's radius.
        const double rr = (bat.lift + 0.1) * s * 0.42 + 0.03;
        const double a = std::max(1.04, std::min(limit, 1.3 * rr + 1));
        const double b = rr + 1;
        const Vec3 p = orbitPoint(bat, index, frame, t, a, b);
        // The step of 0.03 seconds takes in the bob and breathing too, and gives a still bat a
        // heading as well.
        const Vec3 ahead = orbitPoint(bat, index, frame, t + 0.03, a, b);
        const Vec3 f = (ahead - p).length() < 0.000001f ? Vec3(1, 0, 0) : (ahead - p).normalized();
        // The upright direction less its part along the heading, which leaves it square to f. It
        // vanishes when the bat flies straight up or down, hence the fallback to z.
        Vec3 up = Vec3(0, 1, 0) - f.y() * f;
        if (up.length() < 0.001f)
            up = Vec3(0, 0, 1);
        up.normalize();
        const Vec3 side = Vec3::crossProduct(f, up).normalized();
        const float scale = bat.size * float(k);
        // The columns are the bat's right, up and back, since its model looks along -z.
        // Subtracting d moves the point from the globe's centre to camera space.
        bat.node->setTransform(matrixFromColumns(Vec4(side * scale, 0), Vec4(up * scale, 0), Vec4(-f * scale, 0),
                                                 Vec4(p.x(), p.y(), p.z() - float(d), 1)));
        // A beat swings between -0.6 and 0.9 radians, more up than down; a still bat holds its
        // wings slightly raised.
        const float wing = frame.animated ? float(std::sin(double(index) + bat.flap * t)) * 0.75f + 0.15f : 0.35f;
        bat.wings[0]->setEulerAngles({0, 0, wing});
        // The opposite sign raises the left wing together with the right.
        bat.wings[1]->setEulerAngles({0, 0, -wing});
    }
}

} // namespace wayvista
