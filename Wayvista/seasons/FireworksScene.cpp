#include "Wayvista/seasons/FireworksScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/SeasonArt.h"
#include "domain/seasons/July4.h"
#include "domain/seasons/NewYearWave.h"

namespace wayvista {

using namespace platform::scene;

const std::array<Vec3, 6> FireworksScene::newYearColors = {Vec3(1, 0.8f, 0.35f), Vec3(0.92f, 0.95f, 1),
                                                           Vec3(1, 0.4f, 0.62f), Vec3(0.35f, 0.9f, 0.95f),
                                                           Vec3(0.72f, 0.5f, 1), Vec3(0.5f, 1, 0.55f)};
const std::array<Vec3, 3> FireworksScene::july4Colors = {Vec3(1, 0.18f, 0.2f), Vec3(0.96f, 0.97f, 1),
                                                         Vec3(0.3f, 0.5f, 1)};
const std::array<double, 11> FireworksScene::newYearLatitudes = {-34, -23, -6, 6, 14, 24, 32, 38, 44, 51, 57};

namespace {

constexpr float trailBirthRate = 90;
// The still bursts are placed again once the view has turned this far from
// where they were placed, so a turned globe never leaves the picture empty.
const float stillsReplaceCosine = float(std::cos(30 * std::numbers::pi / 180));

Vec3 unitVector(double latitude, double longitude) {
    const double phi = latitude * std::numbers::pi / 180, lambda = longitude * std::numbers::pi / 180;
    return {float(std::cos(phi) * std::sin(lambda)), float(std::sin(phi)), float(std::cos(phi) * std::cos(lambda))};
}

// A draw in [-1, 1).
double signedDraw(std::int64_t index, std::int64_t key) {
    return 2 * unitRandom(index, key) - 1;
}

constexpr double tanHalfFieldOfView = 0.2867453857588079; // tan 16°, half the camera's 32°

// Whether a burst over the surface point `p` shows above the bottom of the
// frame's band (a legend lies below it); true without a band.
bool withinBand(const SeasonFrame& frame, const Vec3& p) {
    if (!frame.band)
        return true;
    const Vec3 seen = frame.camera.inverted().map(p * float(1 + FireworksScene::heightFactor(frame)));
    if (!(seen.z() < 0))
        return false;
    // The 32° field spans the narrower side of the view.
    const double halfHeight = tanHalfFieldOfView / std::min(frame.aspect, 1.0);
    const double fromTop = 0.5 - double(seen.y()) / double(-seen.z()) / (2 * halfHeight);
    // The burst's own spread below its centre, a little over its reach.
    const double spread = 1.2 * double(FireworksScene::burstReach() * FireworksScene::sizeFactor(frame)) /
                          double(-seen.z()) / (2 * halfHeight);
    return fromTop + spread <= frame.band->bottom;
}

} // namespace

FireworksScene::FireworksScene(Show show) : m_show(show) {
    m_root->name = show == Show::newYear ? QStringLiteral("newyear") : QStringLiteral("july4");

    // Every shell shows the same two glows; each sprite has its own material.
    const QImage headImage = glowImage(1, 0.85, 0.6, {0.9, 0.405, 0.108, 0});
    const QImage flashImage = glowImage(1, 0.95, 0.85, {0.6, 0.27, 0.072, 0});
    for (int i = 0; i < shellCount; ++i) {
        Shell shell;
        shell.trail = trailSystem();
        shell.head = billboardSprite(headImage, 0.03, 1.4);
        shell.flash = billboardSprite(flashImage, 0.1, 0);
        shell.rocket->addParticleSystem(shell.trail);
        shell.rocket->addChild(shell.head);
        shell.burst->addChild(shell.flash);
        shell.rocket->hidden = true;
        m_root->addChild(shell.rocket);
        m_root->addChild(shell.burst);
        m_shells.push_back(std::move(shell));
    }

    for (int i = 0; i < stillCount; ++i) {
        const std::size_t size = show == Show::newYear ? newYearColors.size() : july4Colors.size();
        const Vec3& c = paletteColor((double(std::size_t(i) % size) + 0.5) / double(size));
        NodePtr still = billboardSprite(burstImage(22 + 4 * (i % 3), 13 * i, c.x(), c.y(), c.z()), 0.3, 1.15);
        still->hidden = true;
        m_root->addChild(still);
        m_stills.push_back(still);
    }
}

const Vec3& FireworksScene::paletteColor(double draw) const {
    if (m_show == Show::newYear)
        return newYearColors[std::min(std::size_t(draw * newYearColors.size()), newYearColors.size() - 1)];
    return july4Colors[std::min(std::size_t(draw * july4Colors.size()), july4Colors.size() - 1)];
}

std::optional<Vec3> FireworksScene::site(const SeasonFrame& frame, std::int64_t draw, const Vec3& cam) const {
    std::vector<sitemere::NewYearWave::Zone> zones;
    double total = 0;
    if (m_show == Show::newYear) {
        zones = sitemere::NewYearWave::zones(frame.date);
        if (zones.empty())
            return std::nullopt;
        for (const auto& zone : zones)
            total += zone.strength;
    }
    for (std::int64_t attempt = 0; attempt < 6; ++attempt) {
        const std::int64_t index = 7 * draw + attempt;
        double latitude = 0, longitude = 0;
        if (m_show == Show::newYear) {
            double x = unitRandom(index, 4) * total;
            double zoneLongitude = zones.front().longitude;
            for (const auto& zone : zones) {
                x -= zone.strength;
                if (x <= 0) {
                    zoneLongitude = zone.longitude;
                    break;
                }
            }
            const std::size_t row = std::min(std::size_t(unitRandom(index, 5) * 11), std::size_t(10));
            latitude = newYearLatitudes[row] + 5 * signedDraw(index, 6);
            longitude = zoneLongitude + 7 * signedDraw(index, 7);
        } else {
            const auto& sites = sitemere::July4::sites;
            const std::size_t row = std::min(std::size_t(unitRandom(index, 1) * sites.size()), sites.size() - 1);
            latitude = sites[row].latitude + 1.5 * signedDraw(index, 2);
            longitude = sites[row].longitude + 1.5 * signedDraw(index, 3);
        }
        const Vec3 p = unitVector(latitude, longitude);
        if (Vec3::dotProduct(cam, p) > 0.12f && withinBand(frame, p))
            return p;
    }
    return std::nullopt;
}

double FireworksScene::launchRate(sitemere::Date date) const {
    if (m_show == Show::july4)
        return 3;
    double total = 0;
    for (const auto& zone : sitemere::NewYearWave::zones(date))
        total += zone.strength;
    return std::min(4.0, 1 + 1.6 * total);
}

float FireworksScene::sizeFactor(const SeasonFrame& frame) {
    const double height = frame.distance - 1;
    float g = float(std::clamp(height, 0.08, 3.6) / 3.4);
    if (frame.aspect < 1)
        g *= 1.7f;
    return g;
}

double FireworksScene::heightFactor(const SeasonFrame& frame) {
    return 0.08 + 0.05 * std::max(frame.distance - 1, 0.08);
}

void FireworksScene::launch(const SeasonFrame& frame, const Vec3& cam, double time) {
    const auto at = site(frame, m_shot, cam);
    if (!at) {
        ++m_shot;
        return;
    }
    auto candidate = std::min_element(m_shells.begin(), m_shells.end(), [](const Shell& a, const Shell& b) {
        return a.launch + a.climb < b.launch + b.climb;
    });
    const bool free = candidate->launch < -50 || time + 0.6 > candidate->launch + candidate->climb + 2.4;
    if (!free) {
        ++m_shot;
        return;
    }
    Shell& shell = *candidate;
    const std::int64_t n = m_shot++;
    const float g = sizeFactor(frame);
    const double h = heightFactor(frame);
    const float k = float(0.85 + 0.3 * unitRandom(n, 8)) * float(h) + 1;
    shell.from = 1.002f * *at;
    shell.to = k * *at;
    shell.launch = time;
    shell.climb = 0.75 + 0.3 * unitRandom(n, 9);
    shell.popped = false;
    shell.scale = float(0.8 + 0.45 * unitRandom(n, 10)) * g;
    shell.color = paletteColor(unitRandom(n, 11));

    shell.rocket->setPosition(shell.from);
    shell.rocket->hidden = false;
    shell.trail->birthRate = trailBirthRate;
    shell.trail->particleSize = 0.006f * g;
    shell.head->setScale(Vec3(g, g, g));
    shell.head->hidden = false;
    shell.burst->removeAllParticleSystems();
    shell.flash->hidden = true;
    shell.burstKind = std::min(int(unitRandom(n, 12) * 3), 2);
}

void FireworksScene::advance(Shell& shell, double time) {
    const double age = time - shell.launch;
    if (age < 0) {
        shell.rocket->hidden = true;
        return;
    }
    if (!shell.popped) {
        const double p = std::min(age / shell.climb, 1.0);
        const float rise = float(1 - std::pow(1 - p, 2.2)); // eases out towards the top
        shell.rocket->setPosition(shell.from + (shell.to - shell.from) * rise);
        if (p >= 1)
            pop(shell);
    }
    const double sinceBurst = age - shell.climb;
    if (sinceBurst < 0)
        return;
    const double flash = sinceBurst < 0.08 ? sinceBurst / 0.08 : std::max(0.0, 1 - (sinceBurst - 0.08) / 0.4);
    shell.flash->hidden = flash <= 0;
    if (shell.flash->geometry)
        shell.flash->geometry->firstMaterial()->diffuse.intensity = float(0.7 * flash);
    if (sinceBurst > 0.6)
        shell.rocket->hidden = true;
}

void FireworksScene::pop(Shell& shell) {
    shell.popped = true;
    shell.trail->birthRate = 0;
    shell.head->hidden = true;
    shell.burst->setPosition(shell.to);
    shell.flash->setScale(Vec3(shell.scale, shell.scale, shell.scale));
    shell.flash->hidden = false;
    const Vec3 down = normalizedOr(-shell.to, Vec3(0, -1, 0));
    auto [sparks, stars] = burstSystems(shell.burstKind, shell.color, shell.scale, down);
    shell.burst->addParticleSystem(sparks);
    shell.burst->addParticleSystem(stars);
}

void FireworksScene::reset(Shell& shell) {
    shell.rocket->hidden = true;
    shell.trail->birthRate = 0;
    shell.trail->reset();
    shell.burst->removeAllParticleSystems();
    shell.flash->hidden = true;
    shell.launch = -100;
    // A rising shell counts as burst once it is taken down: otherwise the
    // next animated update would finish its climb and pop it at an old site.
    shell.popped = true;
}

void FireworksScene::update(const SeasonFrame& frame, const sitemere::SeasonPlan&) {
    const bool animated = frame.animated;
    if (m_lastAnimated != animated) {
        m_lastAnimated = animated;
        if (!animated)
            for (Shell& shell : m_shells)
                reset(shell);
        m_stillsShown = false;
    }
    const Vec3 cam = normalizedOr(frame.camera.column(3).toVector3D(), Vec3(0, 0, 1));

    if (!animated) {
        if (!m_stillsShown || Vec3::dotProduct(cam, m_stillsCam) < stillsReplaceCosine)
            showStills(frame, cam);
        return;
    }

    for (const NodePtr& still : m_stills)
        still->hidden = true;
    const double t = frame.time;
    const double dt = std::clamp(t - m_lastTime.value_or(t), 0.0, 0.25);
    if (!m_lastTime) {
        // An opening salvo already in flight.
        for (const double back : {0.0, 0.55, 1.1, 1.65})
            launch(frame, cam, t - back);
    }
    m_lastTime = t;
    m_credit += dt * launchRate(frame.date);
    while (m_credit >= 1) {
        m_credit -= 1;
        launch(frame, cam, t);
    }
    for (Shell& shell : m_shells)
        advance(shell, t);
}

void FireworksScene::showStills(const SeasonFrame& frame, const Vec3& cam) {
    m_stillsShown = true;
    m_stillsCam = cam;
    std::vector<Vec3> points;
    for (std::int64_t draw = 1000; draw < 1060 && points.size() < m_stills.size(); ++draw) {
        const auto at = site(frame, draw, cam);
        if (!at)
            continue;
        const bool crowded =
            std::any_of(points.begin(), points.end(), [&](const Vec3& kept) { return (kept - *at).length() < 0.16f; });
        if (!crowded)
            points.push_back(*at);
    }
    const float g = sizeFactor(frame);
    const double h = heightFactor(frame);
    for (std::size_t i = 0; i < m_stills.size(); ++i) {
        const NodePtr& still = m_stills[i];
        if (i >= points.size()) {
            still->hidden = true;
            continue;
        }
        const auto index = std::int64_t(i);
        still->setPosition((float(0.85 + 0.3 * unitRandom(index, 21)) * float(h) + 1) * points[i]);
        const float scale = float(0.9 + 0.4 * unitRandom(index, 22)) * g;
        still->setScale(Vec3(scale, scale, scale));
        still->hidden = false;
    }
}

ParticleSystemPtr FireworksScene::trailSystem() {
    return ParticleSystem::make({
        .image = softDotImage(),
        .birthRate = 0,
        .lifeSpan = 0.55f,
        .lifeSpanVariation = 0.2f,
        .particleSize = 0.006f,
        .velocity = 0.01f,
        .velocityVariation = 0.01f,
        .spreadingAngle = 180,
        .color = Vec4(1, 0.78f, 0.45f, 1),
        .intensity = 1.4f,
        .blendMode = BlendMode::add,
        .isLocal = false,
        .opacityOverLife = keyframeController({0.9, 0.5, 0}, {0, 0.4, 1}),
        .sizeOverLife = keyframeController({1, 0.4}, {0, 1}),
    });
}

namespace {
// The burst's size: its sparks' speed, in globe radii a second, for a shell of scale 1.
constexpr float burstSpeed = 0.15f;
constexpr float sparkDamping = 2.6f;
} // namespace

float FireworksScene::burstReach() {
    // The sparks slow by their damping: they travel their start speed over it.
    return 2.6f * burstSpeed / sparkDamping;
}

std::pair<ParticleSystemPtr, ParticleSystemPtr> FireworksScene::burstSystems(int kind, const Vec3& color, float scale,
                                                                             const Vec3& down) {
    const float s = burstSpeed * scale;
    const Vec3 tint = kind == 2 ? Vec3(1, 0.78f, 0.38f) : color;

    ParticleSystemPtr sparks = ParticleSystem::make({
        .image = softDotImage(),
        .birthRate = kind == 1 ? 3000.0f : 3600.0f,
        .emissionDuration = 0.03f,
        .loops = false,
        .lifeSpan = kind == 2 ? 2.2f : 1.5f,
        .lifeSpanVariation = 0.4f,
        .particleSize = 0.006f * scale,
        .particleSizeVariation = 0.0015f * scale,
        .velocity = 2.6f * s,
        .velocityVariation = (kind == 1 ? 0.06f : 0.12f) * s,
        .spreadingAngle = 180,
        .emittingDirection = Vec3(0, 1, 0),
        .color = Vec4(tint, 1),
        .colorVariation = Vec4(0.03f, 0.1f, 0.05f, 0),
        .intensity = 1.15f,
        .dampingFactor = sparkDamping,
        .acceleration = (kind == 2 ? 0.07f : 0.025f) * scale * down,
        .stretchFactor = kind == 1 ? 0 : 0.09f,
        .blendMode = BlendMode::add,
        .isLocal = false,
        .opacityOverLife = keyframeController({1, 1, 0.75, 0}, {0, 0.35, 0.7, 1}),
        .sizeOverLife = keyframeController({1.3, 0.9, 0.4}, {0, 0.4, 1}),
    });

    ParticleSystemPtr stars = ParticleSystem::make({
        .image = twinkleImage(),
        .birthRate = 110,
        .emissionDuration = 0.25f,
        .loops = false,
        .lifeSpan = 1.9f,
        .lifeSpanVariation = 0.6f,
        .particleSize = 0.008f * scale,
        .velocity = 1.6f * s,
        .velocityVariation = 1.2f * s,
        .angularVelocity = 200,
        .spreadingAngle = 180,
        .color = Vec4(1, 0.97f, 0.9f, 1),
        .intensity = 1.1f,
        .dampingFactor = 2,
        .acceleration = 0.03f * scale * down,
        .blendMode = BlendMode::add,
        .isLocal = false,
        .opacityOverLife = keyframeController({0, 1, 0.2, 1, 0.1, 0.8, 0}, {0, 0.2, 0.4, 0.55, 0.7, 0.85, 1}),
    });
    return {sparks, stars};
}

} // namespace wayvista
