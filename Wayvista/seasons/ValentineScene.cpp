#include <QPainterPath>
#include <cmath>

#include "Wayvista/seasons/FloaterScenes.h"
#include "Wayvista/seasons/HeartOutline.h"
#include "Wayvista/seasons/SeasonArt.h"

namespace wayvista {

using namespace platform::scene;

const std::array<Vec3, 5> ValentineScene::heartColors = {Vec3(0.9f, 0.08f, 0.22f), Vec3(1, 0.42f, 0.62f),
                                                         Vec3(0.98f, 0.25f, 0.4f), Vec3(1, 0.68f, 0.78f),
                                                         Vec3(0.78f, 0.05f, 0.2f)};

namespace {

constexpr FloaterScatter heartScatter{0.92,          {0.05, 0.035}, {0.03, 0.04}, {0.5, 0.5}, 0.5,
                                      {0.095, 0.03}, {0.07, 0.06},  {0.5, 0.6},   1};

// Small pink hearts drifting up behind the big ones.
ParticleSystemPtr driftSystem() {
    return backdropSystem({heartImage(), 12, 0.05f, 0.025f, 0.1f, 20, Vec4(1, 0.72f, 0.82f, 0.9f),
                           Vec4(0.03f, 0.2f, 0.1f, 0), 1, 0, keyframeController({0, 0.8, 0.8, 0}, {0, 0.15, 0.8, 1})});
}

} // namespace

ValentineScene::ValentineScene() : m_drift(driftSystem(), 7, 2.25f) {
    m_root->name = QStringLiteral("valentine");
    m_cameraRoot->name = QStringLiteral("valentine.camera");

    // Every heart has the same shape and glow; each has its own material.
    const Mesh heartMesh = Geometry::shape(heartOutline(), 0.32f, 0.12f, 0.002f)->mesh();
    const QImage glow = glowImage(1, 0.45, 0.62, {0.5, 0.225, 0.06, 0});
    for (int i = 0; i < heartCount; ++i) {
        const Vec3& c = heartColors[std::size_t(i % 5)];
        MaterialPtr material = Material::make();
        material->lightingModel = LightingModel::blinn;
        material->diffuse.setColor(Vec4(c, 1));
        material->specular.setColor(Vec4(0.7f, 0.7f, 0.7f, 1));
        material->shininess = 0.6f;
        material->emission.setColor(Vec4(0.28f * c.x(), 0.2f * c.y(), 0.22f * c.z(), 1));
        GeometryPtr shape = Geometry::makeMesh(heartMesh);
        shape->setMaterials({material});

        NodePtr holder = bodyWithHalo(Node::make(shape), billboardSprite(glow, 2.1, 0.32), -0.3f);
        m_cameraRoot->addChild(holder);
        m_hearts.push_back(scatteredFloater(heartScatter, i, heartCount, i % 5 == 4, holder));
    }
    m_cameraRoot->addChild(m_drift.node());
}

void ValentineScene::update(const SeasonFrame& frame, const sitemere::SeasonPlan&) {
    m_drift.follow(frame);
    const double t = frame.animated ? frame.time : 0;
    for (std::size_t i = 0; i < m_hearts.size(); ++i) {
        const Floater& heart = m_hearts[i];
        heart.moveNode(frame, t);
        // Each heart turns to and fro about its upright axis and rocks a little.
        heart.node->setEulerAngles({0, float(0.75 * std::sin(double(i) + heart.spin * t)),
                                    float(0.2 * std::sin(6.283 * heart.phase + heart.swayRate * t))});
    }
}

} // namespace wayvista
