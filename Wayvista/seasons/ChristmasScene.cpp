/*
 * Flies a sleigh with four reindeer around a globe of radius 1 and lets snow fall in front of the
 * camera. The constructor builds the model once; after that update moves existing nodes on each
 * frame and builds no meshes. The team hangs under m_root in world space, the snow under
 * m_cameraRoot in camera space. Motion is computed from the frame's time, so a still frame gets a
 * fixed pose, while applyMotion handles the switch between moving and still.
 */
#include "Wayvista/seasons/ChristmasScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/SeasonArt.h"
#include "domain/seasons/ChristmasEve.h"

namespace wayvista {

using namespace platform::scene;

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double tanHalfFieldOfView = 0.2867453857588079; // tan 16°, half the camera's 32°
constexpr float trailBirthRate = 70;
constexpr float snowBirthRate = 26;
constexpr double rollDuration = 0.9;

// The phase is in whole turns of the gallop, so 0.25 puts a reindeer a quarter cycle ahead.
struct ReindeerPlace {
    Vec3 base;
    double phase;
};
constexpr float harnessY = 0.13f, harnessZ = -0.24f;
// The order matters: 0 and 1 are the pair next to the sleigh, 2 and 3 the pair ahead on the same
// sides. placeReins finds the reindeer behind number 2 or 3 by subtracting 2.
const ReindeerPlace reindeerPlaces[4] = {{{-0.24f, 0.42f, -1.35f}, 0},
                                         {{0.24f, 0.42f, -1.35f}, 0.5},
                                         {{-0.24f, 0.58f, -2.2f}, 0.25},
                                         {{0.24f, 0.58f, -2.2f}, 0.75}};

} // namespace

ChristmasScene::ChristmasScene() {
    m_root->name = QStringLiteral("christmas");
    m_cameraRoot->name = QStringLiteral("christmas.camera");

    m_lanternGlow = billboardSprite(glowImage(1, 0.78, 0.38, {0.9, 0.405, 0.108, 0}), 0.75, 0.9);
    m_teamGlow = billboardSprite(glowImage(1, 0.82, 0.5, {0.5, 0.225, 0.06, 0}), 3.2, 0.22);

    // The team node carries place, heading and scale, m_roll just the roll. Shifting m_model makes
    // the roll turn about an axis through the model point (0, 0.45, -0.85), between sleigh and
    // reindeer, instead of through the model's origin.
    const NodePtr& team = m_sleigh.team;
    m_root->addChild(team);
    team->addChild(m_roll);
    m_roll->addChild(m_model);
    m_model->setPosition({0, -0.45f, 0.85f});

    m_model->addChild(flattenedCopy(*makeSleigh()));
    m_lanternGlow->setPosition({0, 0.86f, -0.47f});
    m_model->addChild(m_lanternGlow);
    m_teamGlow->setPosition({0, 0.45f, -0.75f});
    m_model->addChild(m_teamGlow);

    for (const ReindeerPlace& place : reindeerPlaces) {
        ReindeerModel reindeer = makeReindeer();
        reindeer.node->setPosition(place.base);
        m_model->addChild(reindeer.node);
        m_deer.push_back({reindeer.node, reindeer.legs, place.base, place.phase});
    }

    MaterialPtr reinMaterial = Material::make();
    reinMaterial->lightingModel = LightingModel::blinn;
    reinMaterial->diffuse.setColor(Vec4(0.55f, 0.12f, 0.1f, 1));
    reinMaterial->specular.setColor(Vec4(0.1f, 0.1f, 0.1f, 1));
    reinMaterial->shininess = 0.35f;
    const Vec3 deerPoint(0, harnessY, harnessZ);
    struct ReinRow {
        Vec3 from;
        int deer;
        float radius;
    };
    // Reads the bases of the first pair, so m_deer has to be filled before this.
    const ReinRow rows[4] = {{{-0.15f, 0.56f, 0.02f}, 0, 0.012f},
                             {{0.15f, 0.56f, 0.02f}, 1, 0.012f},
                             {m_deer[0].base + deerPoint, 2, 0.01f},
                             {m_deer[1].base + deerPoint, 3, 0.01f}};
    for (const ReinRow& row : rows) {
        // A rein of unit length, stretched by its node: its length changes
        // with the bobbing on every tick, and a new mesh each time would be
        // built and uploaded again.
        GeometryPtr cylinder = Geometry::cylinder(row.radius, 1, 8);
        cylinder->setMaterials({reinMaterial});
        NodePtr node = Node::make(cylinder);
        m_model->addChild(node);
        m_reins.push_back({node, row.from, row.deer, deerPoint});
    }
    placeReins();

    m_trailNode->setPosition({0, 0.25f, 0.75f});
    m_model->addChild(m_trailNode);
    configureTrail();
    m_trailNode->addParticleSystem(m_trail);

    configureSnow();
    m_snowNode->addParticleSystem(m_snow);
    m_cameraRoot->addChild(m_snowNode);
}

// The particle sizes set here are starting values; update replaces them on each frame to match the
// team's scale.
void ChristmasScene::configureTrail() {
    m_trail->setSettings({
        .image = twinkleImage(),
        .birthRate = trailBirthRate,
        .lifeSpan = 1.5f,
        .lifeSpanVariation = 0.5f,
        .particleSize = 0.012f,
        .particleSizeVariation = 0.006f,
        .velocity = 0,
        .velocityVariation = 0.004f,
        .angularVelocity = 90,
        .angularVelocityVariation = 120,
        .spreadingAngle = 180,
        .emitterShape = EmitterShape::sphere(0.18f),
        .color = Vec4(1, 0.86f, 0.55f, 1),
        .colorVariation = Vec4(0.08f, 0.25f, 0.2f, 0),
        .intensity = 1.25f,
        .blendMode = BlendMode::add,
        // The glitter stays where it was shed, so it trails behind the sleigh.
        .isLocal = false,
        .opacityOverLife = keyframeController({0, 1, 0.7, 0}, {0, 0.08, 0.55, 1}),
        .sizeOverLife = keyframeController({1, 0.75, 0.2}, {0, 0.5, 1}),
    });
}

void ChristmasScene::configureSnow() {
    // The flakes move with their emitter in camera space, so the snow stays
    // put on screen while the globe turns; warmed up, the view starts full.
    m_snow->setSettings({
        .image = snowflakeImage(),
        .birthRate = snowBirthRate,
        .warmupDuration = 9,
        .lifeSpan = 9,
        .lifeSpanVariation = 3,
        .particleSize = 0.035f,
        .particleSizeVariation = 0.02f,
        .velocity = 0.12f,
        .velocityVariation = 0.06f,
        .angularVelocity = 30,
        .angularVelocityVariation = 60,
        .spreadingAngle = 25,
        .emittingDirection = Vec3(0, -1, 0),
        .emitterShape = EmitterShape::box(9, 6, 1.5f),
        .color = Vec4(0.95f, 0.97f, 1, 0.85f),
        .blendMode = BlendMode::alpha,
        .isLocal = true,
        .opacityOverLife = keyframeController({0, 1, 1, 0}, {0, 0.15, 0.8, 1}),
    });
}

// Applies a change of motion first, so that a roll is cancelled before playRoll looks at it. Then
// it picks a position and a direction of travel, from the Christmas Eve path if there is a usable
// midnight longitude and from the ellipse otherwise, and builds the team's transform from both.
void ChristmasScene::update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) {
    const double d = frame.distance;
    const double aspect = frame.aspect;
    const double time = frame.time;
    const bool animated = frame.animated;

    std::optional<double> midnight;
    if (plan.christmasEve)
        midnight = sitemere::ChristmasEve::midnightLongitude(frame.date);

    if (m_sleigh.lastMotionAnimated != animated)
        applyMotion(animated);

    // h is the camera's height above the surface, kept at 0.08 or more so the team doesn't shrink
    // to nothing close up. Its growth stops at h = 3.6: d = 4 gives k = 3 * 0.042 = 0.126 in a
    // wide view, and from d = 4.6 on k stays at about 0.151.
    const double h = std::max(d - 1, 0.08);
    const float k = float(std::min(h, 3.6) * (aspect < 1 ? 0.04 : 0.042));

    const Vec3 cameraRight = frame.camera.column(0).toVector3D().normalized();
    const Vec3 cameraUp = frame.camera.column(1).toVector3D().normalized();
    const Vec3 cameraBack = frame.camera.column(2).toVector3D().normalized();

    Vec3 position, travel;
    if (midnight && std::isfinite(*midnight)) {
        const double altitude = std::max(0.05 * h, 0.03);
        // Without motion the path is sampled at second 3, which gives the same pose for as long as
        // the longitude stays the same.
        const double tau = animated ? time : 3;
        position = evePosition(tau, *midnight, altitude);
        travel = evePosition(tau + 0.02, *midnight, altitude) - position;
    } else {
        // An ellipse around the centre whose plane the camera sets: low and
        // in front of the globe, high and behind it, just outside its
        // outline at the sides.
        const double w = std::clamp((3.2 - d) / 1.8, 0.0, 1.0);
        // w goes from 0 at d = 3.2 to 1 at d = 1.4. The tilt rises with it from 62° (38° in a tall
        // view) to 88°, where the orbit's plane lies almost along the line of sight.
        const double tilt = (aspect < 1 ? 38 + 50 * w : 62 + 26 * w) * std::numbers::pi / 180;
        const Vec3 v = float(std::cos(tilt)) * cameraUp - float(std::sin(tilt)) * cameraBack;
        const double altitude = 0.1 * h + 0.02;
        const double depthRadius = 1 + altitude;
        const double halfLength = double(3.3f * k * 0.5f);
        // Starts from the view's edge less room for the team, stays close to the globe's outline,
        // and is at least 1.05 so the sleigh clears the surface. With d = 5 and aspect 1, 1.362 -
        // 0.125 = 1.237 is below the cap of 1.294 and is kept; with d = 4 the result of 0.986 is
        // raised to 1.05.
        double side = 0.95 * tanHalfFieldOfView * d * std::min(aspect, 1.0) - 0.5 * halfLength;
        side = std::max(std::min(side, 1 + 0.7 * altitude), 1.05);
        // The two axes are cameraRight and v turned by 8° within their plane, so they stay
        // perpendicular and of unit length.
        const Vec3 u1 = 0.99026805f * cameraRight - 0.1391731f * v;
        const Vec3 u2 = 0.1391731f * cameraRight + 0.99026805f * v;
        // One lap takes 34 seconds. The angle decreases, so the team crosses in front from right
        // to left, and the travel sample below must step the same way or the sleigh would fly
        // backwards. The still angle of -1.9 lies in front, left of the middle.
        const double theta = animated ? -twoPi * time / 34 : -1.9;
        auto at = [&](double angle) {
            return float(side * std::cos(angle)) * u1 + float(depthRadius * std::sin(angle)) * u2;
        };
        position = at(theta);
        travel = at(theta - 0.01) - position;
    }

    const Frame axes = teamFrame(travel, position, cameraUp);
    // The model faces its own -z, hence the negated forward column. Right, up and backward form a
    // right-handed set, so the matrix turns and scales by k without mirroring.
    m_sleigh.team->setTransform(matrixFromColumns(Vec4(k * axes.right, 0), Vec4(k * axes.up, 0),
                                                  Vec4(-k * axes.forward, 0), Vec4(position, 1)));

    // Scaling with depth keeps the snow box's size on screen: d = 4.4 gives depth 6 and scale 1.
    const float snowDepth = float(d) + 1.6f;
    m_snowNode->setPosition({0, 0, -snowDepth});
    m_snowNode->setScale(Vec3(1, 1, 1) * (snowDepth / 6));

    m_trail->particleSize = 0.12f * k;
    m_trail->particleSizeVariation = 0.06f * k;

    // Must come before placeReins, which reads the positions the reindeer nodes get here.
    gallop(time, animated);
    placeReins();
    if (m_lanternGlow->geometry)
        m_lanternGlow->geometry->firstMaterial()->diffuse.intensity =
            animated ? float(0.85 + 0.15 * std::sin(2.4 * time)) : 0.9f;
    playRoll(time);
}

// Called by update when the animated state differs from the stored one. Stopping also clears the
// particles already in flight, so old ones don't reappear when motion resumes.
void ChristmasScene::applyMotion(bool animated) {
    m_sleigh.lastMotionAnimated = animated;
    m_trailNode->hidden = !animated;
    m_snowNode->hidden = !animated;
    m_trail->birthRate = animated ? trailBirthRate : 0;
    m_snow->birthRate = animated ? snowBirthRate : 0;
    if (!animated) {
        m_trail->reset();
        m_snow->reset();
        // A roll cut short leaves the team upright.
        m_sleigh.rollStart.reset();
        m_roll->setEulerAngles({0, 0, 0});
    }
}

// Circles a centre on the given longitude once every 18 seconds, while that centre swings between
// 32° south and 32° north in 120 seconds. The offset point is rescaled to length 1 + altitude, so
// the height stays constant along the loop.
Vec3 ChristmasScene::evePosition(double time, double longitude, double altitude) {
    const double latitude = 32 * std::sin(twoPi * time / 120);
    const double phi = latitude * std::numbers::pi / 180, lambda = longitude * std::numbers::pi / 180;
    const double p[3] = {std::cos(phi) * std::sin(lambda), std::sin(phi), std::cos(phi) * std::cos(lambda)};
    // East is (0, 1, 0) × p, north is p × east.
    double east[3] = {p[2], 0, -p[0]};
    // The length equals cos(phi), which is at least 0.848 within 32° of the equator, so the
    // division can't hit zero.
    const double eastLength = std::hypot(east[0], east[2]);
    for (double& c : east)
        c /= eastLength;
    const double north[3] = {p[1] * east[2] - p[2] * east[1], p[2] * east[0] - p[0] * east[2],
                             p[0] * east[1] - p[1] * east[0]};
    const double psi = -twoPi * time / 18;
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = p[i] + 0.23 * std::cos(psi) * east[i] + 0.2 * std::sin(psi) * north[i];
    const double scale = (1 + altitude) / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    return {float(q[0] * scale), float(q[1] * scale), float(q[2] * scale)};
}

// Returns three perpendicular unit vectors. Both candidates for up lose their part along the
// travel first, and a result shorter than 0.001 is passed over because normalizing it would give
// no reliable direction.
ChristmasScene::Frame ChristmasScene::teamFrame(const Vec3& travel, const Vec3& position, const Vec3& cameraUp) {
    const Vec3 f = normalizedOr(travel, Vec3(0, 0, -1), 1e-9f);
    const Vec3 outward = normalizedOr(position, Vec3(0, 1, 0), 1e-9f);
    auto across = [&f](const Vec3& v) { return v - f * Vec3::dotProduct(v, f); };
    // Mostly the screen's up, leaning a quarter away from the globe.
    Vec3 up = across(cameraUp) + 0.25f * across(outward);
    if (up.length() < 0.001f)
        up = across(outward);
    // Travel straight along both the camera's up and the outward direction
    // leaves no up to lean on: any direction across the travel will do.
    if (up.length() < 0.001f)
        up = across(std::abs(f.x()) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
    const Vec3 u = up.normalized();
    return {Vec3::crossProduct(f, u).normalized(), u, f};
}

void ChristmasScene::gallop(double time, bool animated) {
    // The cycle takes 2π / 5.2, about 1.2 seconds; the fixed 0.6 leaves the legs in mid-stride
    // when still.
    const double g = animated ? 5.2 * time : 0.6;
    for (const Reindeer& reindeer : m_deer) {
        const double c = twoPi * reindeer.phase + g;
        if (animated) {
            reindeer.node->setPosition(reindeer.base + Vec3(0, float(0.035 * std::sin(c)), 0));
            reindeer.node->setEulerAngles({float(0.06 * std::cos(c)), 0, 0});
        } else {
            reindeer.node->setPosition(reindeer.base);
            reindeer.node->setEulerAngles({0, 0, 0});
        }
        // The legs share one swing around different rest angles: the first moves between 0.57 and
        // 1.33 radians, the third between -1.33 and -0.57.
        const float swing = float(0.38 * std::sin(c));
        reindeer.legs[0]->setEulerAngles({swing + 0.95f, 0, 0});
        reindeer.legs[1]->setEulerAngles({0.9f * swing + 0.85f, 0, 0});
        reindeer.legs[2]->setEulerAngles({swing - 0.95f, 0, 0});
        reindeer.legs[3]->setEulerAngles({0.9f * swing - 0.85f, 0, 0});
    }
}

void ChristmasScene::placeReins() {
    for (const Rein& rein : m_reins) {
        const Vec3 to = m_deer[std::size_t(rein.deer)].node->position() + rein.deerPoint;
        // The reins between the pairs follow both reindeer's bobbing.
        const Vec3 from =
            rein.deer < 2 ? rein.from : m_deer[std::size_t(rein.deer - 2)].node->position() + rein.deerPoint;
        placeBetween(*rein.node, from, to);
        // The mesh is 1 long, so the y scale is the rein's length: between reindeer 0 and 2 at
        // rest it is √(0.16² + 0.85²), about 0.865.
        rein.node->setScale({1, (to - from).length(), 1});
    }
}

// Turns the team once about its line of travel in 0.9 seconds, speeding up and then slowing down.
// A quarter of the time gives 2 * 0.25² = 0.125 of a turn, or 45°, and both halves meet at 180°.
// rollStart has to be on the same clock as the frame's time.
void ChristmasScene::playRoll(double time) {
    if (!m_sleigh.rollStart)
        return;
    const double p = (time - *m_sleigh.rollStart) / rollDuration;
    double eased = 1;
    if (p < 0.5)
        eased = 2 * p * p;
    else if (p < 1)
        eased = 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
    // Clearing rollStart ends the roll, and zero angles replace the full turn, which looks the
    // same.
    if (p >= 1) {
        m_sleigh.rollStart.reset();
        m_roll->setEulerAngles({0, 0, 0});
        return;
    }
    m_roll->setEulerAngles({0, 0, float(twoPi * eased)});
}

} // namespace wayvista
