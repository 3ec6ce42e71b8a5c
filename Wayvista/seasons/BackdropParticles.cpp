/*
 * Fills the space behind the globe with drifting particles born in a box. backdropSystem builds
 * the particle system, the constructor adds the box and the birth rate, and follow then switches
 * emission when the animated state changes and refits the box to the view or to a band of it.
 * Since place runs after applyMotion, it has the last word on whether the node shows.
 */
#include "Wayvista/seasons/FloaterScenes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wayvista {

using namespace platform::scene;

namespace {
constexpr double tanHalfFieldOfView = 0.2867453857588079; // tan 16°, half the camera's 32°
constexpr float boxWidth = 9, boxHeight = 6, boxDepth = 1.5f;
} // namespace

ParticleSystemPtr backdropSystem(BackdropLook look) {
    // Warming up for a whole life span lets the view start filled instead of empty.
    return ParticleSystem::make({
        .image = std::move(look.image),
        .warmupDuration = look.lifeSpan,
        .lifeSpan = look.lifeSpan,
        .lifeSpanVariation = 3,
        .particleSize = look.size,
        .particleSizeVariation = look.sizeVariation,
        .velocity = look.speed,
        .velocityVariation = look.speed / 2,
        .angularVelocity = look.spin,
        .spreadingAngle = look.spread,
        .emittingDirection = Vec3(0, 1, 0),
        .color = look.color,
        .colorVariation = look.colorVariation,
        .intensity = look.intensity,
        .blendMode = BlendMode::add,
        .isLocal = true,
        .opacityOverLife = std::move(look.opacityOverLife),
    });
}

BackdropParticles::BackdropParticles(ParticleSystemPtr system, float birthRate, float bandMargin)
    : m_system(std::move(system)), m_birthRate(birthRate), m_bandMargin(bandMargin) {
    m_system->emitterShape = EmitterShape::box(boxWidth, boxHeight, boxDepth);
    m_system->birthRate = birthRate;
    m_node->addParticleSystem(m_system);
}

void BackdropParticles::applyMotion(bool animated) {
    m_node->hidden = !animated;
    // m_birthRate keeps the full rate while the system's own is 0, so emission can resume
    // unchanged.
    m_system->birthRate = animated ? m_birthRate : 0;
    if (!animated)
        m_system->reset();
}

void BackdropParticles::follow(const SeasonFrame& frame) {
    if (m_lastAnimated != frame.animated) {
        m_lastAnimated = frame.animated;
        applyMotion(frame.animated);
    }
    place(frame);
}

void BackdropParticles::place(const SeasonFrame& frame) {
    // The box sits 1.6 behind the globe's centre, scaled with its depth.
    const float z = float(frame.distance) + 1.6f;
    // The scale is 1 at depth 6 and grows with depth, which keeps the box's apparent size
    // constant.
    const float s = z / 6;
    m_node->setScale(Vec3(s, s, s));
    // Differences up to 0.01 are ignored, so a barely moving band doesn't replace the emitter
    // shape.
    auto setBoxHeight = [this](float height) {
        if (std::abs(m_system->emitterShape.size.y() - height) > 0.01f)
            m_system->emitterShape = EmitterShape::box(boxWidth, height, boxDepth);
    };
    if (!frame.band) {
        // Without a band the box fills the view again, and shows whenever
        // the scene moves, also after a band had hidden it.
        setBoxHeight(boxHeight);
        m_node->setPosition({0, 0, -z});
        m_node->hidden = !frame.animated;
        return;
    }
    if (!frame.animated) {
        m_node->hidden = true;
        return;
    }
    // The fit is measured at the box's near face, where the view is narrowest. A distance of 4.4
    // gives z = 6, s = 1, a near face of 5.25 and, at aspect 1, a halfHeight of about 1.51 in box
    // units; aspect 0.5 doubles it.
    const double nearFace = std::max(double(z) - 0.75 * s, 0.1);
    const double halfHeight = nearFace * tanHalfFieldOfView / std::min(frame.aspect, 1.0) / s;
    // Band edges run from 0 at the view's top to 1 at its bottom, so 0.5 maps to height 0.
    const double top = halfHeight * (1 - 2 * frame.band->top);
    const double bottom = halfHeight * (1 - 2 * frame.band->bottom);
    const double height = top - bottom - m_bandMargin;
    // Written as a negation so that a NaN height hides the node too.
    if (!(height >= 0.3)) {
        m_node->hidden = true;
        return;
    }
    setBoxHeight(float(height));
    m_node->setPosition({0, float(s * (bottom + height / 2)), -z});
    m_node->hidden = false;
}

} // namespace wayvista
