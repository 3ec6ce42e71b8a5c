#include <cmath>
#include <numbers>

#include "Wayvista/seasons/FloaterScenes.h"
#include "Wayvista/seasons/ModelPieces.h"
#include "Wayvista/seasons/SeasonArt.h"

namespace wayvista {

using namespace platform::scene;
using pieces::add;
using pieces::addBetween;

namespace {

// The lanterns in front are all of one size.
constexpr FloaterScatter lanternScatter{
    0.9, {0.035, 0.025}, {0.025, 0.03}, {0.35, 0.35}, 0.6, {0.11, 0}, {0.075, 0.05}, {0.18, 0.2}, 11};

// Golden sparks rising and turning behind the lanterns, each twinkling twice.
ParticleSystemPtr sparkSystem() {
    return backdropSystem({twinkleImage(), 10, 0.022f, 0.012f, 0.08f, 25, Vec4(1, 0.78f, 0.38f, 1),
                           Vec4(0.03f, 0.15f, 0.1f, 0), 1.2f, 40,
                           keyframeController({0, 1, 0.3, 1, 0}, {0, 0.15, 0.5, 0.75, 1})});
}

} // namespace

NodePtr LunarNewYearScene::makeLantern() {
    const MaterialPtr gold = pieces::blinn(0.98, 0.72, 0.24, 0.8, Vec3(0.35f, 0.22f, 0.04f));
    const MaterialPtr red = pieces::blinn(0.85, 0.06, 0.08, 0.1, Vec3(0.3f, 0.02f, 0.02f));
    MaterialPtr wrap = pieces::lambert(0.85, 0.06, 0.08, 0); // red paper should the texture be missing
    if (!lanternImage().isNull()) {
        wrap->diffuse.setImage(lanternImage());
        wrap->emission.setImage(lanternImage());
        wrap->emission.intensity = 0.85f;
    }
    wrap->specular.setColor(Vec4(0, 0, 0, 1));

    NodePtr parts = Node::make();
    Node& p = *parts;
    add(p, Geometry::sphere(0.5f, 40), wrap, {}, {1, 0.8f, 1});
    add(p, Geometry::cylinder(0.21f, 0.07f), gold, {0, 0.4f, 0});
    add(p, Geometry::cylinder(0.21f, 0.07f), gold, {0, -0.4f, 0});
    add(p, Geometry::torus(0.06f, 0.014f), gold, {0, 0.5f, 0}, {1, 1, 1}, {float(std::numbers::pi / 2), 0, 0});
    addBetween(p, Geometry::cylinder(0.012f, 0.17f, 8), gold, {0, -0.43f, 0}, {0, -0.6f, 0});
    add(p, Geometry::sphere(0.04f, 16), gold, {0, -0.62f, 0});
    add(p, Geometry::cone(0.025f, 0.075f, 0.26f), red, {0, -0.78f, 0});
    return flattenedCopy(p);
}

LunarNewYearScene::LunarNewYearScene() : m_sparks(sparkSystem(), 10, 1.56f) {
    m_root->name = QStringLiteral("lunarnewyear");
    m_cameraRoot->name = QStringLiteral("lunarnewyear.camera");

    const NodePtr model = makeLantern();
    const QImage glow = glowImage(1, 0.5, 0.18, {0.7, 0.315, 0.084, 0});
    for (int i = 0; i < lanternCount; ++i) {
        // A sprite of its own per lantern, so each flickers on its own.
        NodePtr holder = bodyWithHalo(model->clone(), billboardSprite(glow, 2.6, 0.5), -0.1f);
        m_cameraRoot->addChild(holder);
        m_lanterns.push_back(scatteredFloater(lanternScatter, i, lanternCount, i % 4 == 3, holder));
    }
    m_cameraRoot->addChild(m_sparks.node());
}

void LunarNewYearScene::update(const SeasonFrame& frame, const sitemere::SeasonPlan&) {
    m_sparks.follow(frame);
    const double t = frame.animated ? frame.time : 0;
    for (std::size_t i = 0; i < m_lanterns.size(); ++i) {
        const Floater& lantern = m_lanterns[i];
        const auto index = double(i);
        lantern.moveNode(frame, t);
        Node& holder = *lantern.node;
        holder.setEulerAngles({0, 0, float(0.12 * std::sin(1.3 * lantern.swayRate * t + index))});

        // The lantern turns about its upright axis only (its other angles
        // stay 0; reading them back from the rotation would not round-trip
        // once the turn passes a quarter).
        holder.children().front()->setEulerAngles({0, float(lantern.spin * t + 1.3 * index), 0});

        const NodePtr& glow = holder.children().back();
        if (glow->geometry)
            glow->geometry->firstMaterial()->diffuse.intensity =
                frame.animated ? float(0.45 + 0.08 * std::sin(2 * index + 7.3 * t) + 0.05 * std::sin(index + 13.1 * t))
                               : 0.48f;
    }
}

} // namespace wayvista
