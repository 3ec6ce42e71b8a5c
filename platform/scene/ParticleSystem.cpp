/*
 * Simulates particles in fixed steps of 1/60 s, turning the emitter's settings into births and
 * motion. advance() banks frame time in m_carry and spends it in calls to step(), which ages and
 * moves the living particles, removes the expired ones and then has spawn() create the births owed
 * in m_pending. Random draws share the single state m_state, so adding, removing or reordering a
 * draw changes what a given seed produces. Size and opacity over life are not stored but worked
 * out on demand by currentSize() and currentOpacity().
 */
#include "platform/scene/ParticleSystem.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace platform::scene {

// With no values the result is 1, which leaves the size or alpha it multiplies unchanged. If the
// lists differ in length, the surplus entries are ignored; times must ascend. With times {0, 0.5,
// 1} and values {0, 1, 0}, t = 0.25 falls halfway through the first span and gives 0.5.
float Keyframes::valueAt(float t) const {
    if (values.empty())
        return 1.0f;
    const std::size_t n = std::min(values.size(), times.size());
    if (n == 0)
        return values.front();
    // Negated so that a NaN t also ends here, with the first value.
    if (!(t > times[0]))
        return values[0];
    for (std::size_t i = 1; i < n; ++i) {
        // Two keys at the same time make a jump: exactly there the earlier value wins, just after
        // it the later one.
        if (t <= times[i]) {
            const float span = times[i] - times[i - 1];
            const float f = span > 0 ? (t - times[i - 1]) / span : 1.0f;
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values[n - 1];
}

// Takes effect from the next draw; particles already alive keep what they drew.
void ParticleSystem::setSeed(std::uint64_t seed) {
    m_seed = seed;
    m_state = seed;
}

void ParticleSystem::reset() {
    m_particles.clear();
    m_time = 0.0;
    m_pending = 0.0;
    m_carry = 0.0;
    m_warmedUp = false;
    // Without this the first world-space births after a reset would be swept in from the old
    // place.
    m_lastEmitter.reset();
}

double ParticleSystem::random() {
    // splitmix64
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, and scaling by 2^-53 keeps even the largest below 1.
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

double ParticleSystem::randomSigned() {
    return random() * 2.0 - 1.0;
}

float ParticleSystem::currentSize(const Particle& p) const {
    // A particle without a lifetime is read at the end of its curve, which also avoids dividing by
    // zero.
    return p.size * sizeOverLife.valueAt(p.life > 0 ? p.age / p.life : 1.0f);
}

float ParticleSystem::currentOpacity(const Particle& p) const {
    return std::clamp(p.color.w() * opacityOverLife.valueAt(p.life > 0 ? p.age / p.life : 1.0f), 0.0f, 1.0f);
}

void ParticleSystem::advance(double dt, const Mat4& emitterWorld) {
    if (!std::isfinite(dt) || dt <= 0)
        return;
    // Warm-up waits for a positive birth rate and runs once until reset(). The half step in the
    // loop bound rounds to the nearest whole step, so 0.1 s gives 6. These steps advance m_time
    // too, so they use up part of a non-looping emission.
    if (!m_warmedUp && birthRate > 0) {
        m_warmedUp = true;
        const double warm = std::isfinite(warmupDuration) ? std::clamp(double(warmupDuration), 0.0, 600.0) : 0.0;
        for (double t = 0; t + kStep * 0.5 < warm; t += kStep)
            step(kStep, emitterWorld);
    }
    // A stalled frame is not caught up beyond one second.
    m_carry = std::min(m_carry + dt, 1.0);
    // The small tolerance counts a step that rounding left a hair short; the clamp in the loop
    // then keeps the carry from going negative. A carry of 0.04 s gives 2 steps and leaves about
    // 0.0067 s.
    const int steps = int((m_carry + 1e-9) / kStep);
    // A world-space emitter that moved since the last frame sweeps from
    // there to here across the steps, so a slow frame leaves a trail rather
    // than a clump at one spot. One that was not emitting starts afresh.
    const Mat4 from = !isLocal && m_lastEmitter ? *m_lastEmitter : emitterWorld;
    if (birthRate > 0)
        m_lastEmitter = emitterWorld;
    else
        m_lastEmitter.reset();
    for (int i = 1; i <= steps; ++i) {
        m_carry = std::max(m_carry - kStep, 0.0);
        const float f = float(i) / float(steps);
        // The last step takes the given matrix itself, so the sweep ends there without rounding
        // error.
        step(kStep, i == steps ? emitterWorld : from * (1.0f - f) + emitterWorld * f);
    }
}

void ParticleSystem::step(double dt, const Mat4& emitterWorld) {
    const float h = float(dt);
    // Exponential decay makes the slowdown depend on elapsed time, not on the number of steps.
    const float damping = dampingFactor > 0 ? std::exp(-dampingFactor * h) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += h;
        p.velocity = (p.velocity + acceleration * h) * damping;
        p.position += p.velocity * h;
        p.angle += p.angularVelocity * h;
    }
    // The tolerance absorbs rounding in the summed float ages, so a one-second particle goes on
    // its 60th step and not one later.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age + 1e-4f >= p.life; }),
                      m_particles.end());

    // Emission: continuous while looping, else only within the first cycle.
    const double duration = std::max(double(emissionDuration), 0.0);
    double emitting = dt;
    // Only the part of this step inside the emission time counts, which is why m_time is advanced
    // afterwards.
    if (!loops)
        emitting = std::clamp(duration - m_time, 0.0, dt);
    m_time += dt;
    const double rate = std::isfinite(birthRate) ? std::max(double(birthRate), 0.0) : 0.0;
    // Fractions of a birth carry over: 90 per second owes 1.5 a step, giving one particle, then
    // two.
    m_pending += rate * emitting;
    while (m_pending >= 1.0 - 1e-4) { // float durations must not lose a birth
        m_pending -= 1.0;
        // At the limit the birth is still paid off, so no backlog bursts out when room appears.
        if (m_particles.size() < kMaxParticles)
            spawn(emitterWorld);
    }
}

void ParticleSystem::spawn(const Mat4& emitterWorld) {
    Particle p;
    switch (emitterShape.kind) {
    case EmitterShape::Kind::point:
        break;
    case EmitterShape::Kind::sphere: {
        Vec3 q;
        // Points of the cube outside the unit ball are redrawn, which fills the sphere evenly.
        do {
            q = Vec3(float(randomSigned()), float(randomSigned()), float(randomSigned()));
        } while (q.lengthSquared() > 1.0f);
        p.position = q * emitterShape.radius;
        break;
    }
    case EmitterShape::Kind::box:
        p.position = Vec3(float(randomSigned()) * 0.5f * emitterShape.size.x(),
                          float(randomSigned()) * 0.5f * emitterShape.size.y(),
                          float(randomSigned()) * 0.5f * emitterShape.size.z());
        break;
    }

    // A direction within the spreading cone, evenly over its spherical cap.
    const Vec3 axis = normalizedOr(emittingDirection, Vec3(0, 0, 1));
    const double maxAngle = std::clamp(double(spreadingAngle), 0.0, 180.0) * M_PI / 180.0;
    // Equal ranges of the cosine cover equal areas of a sphere, so drawing it uniformly avoids
    // crowding at the axis. An angle of 0 always gives the axis itself.
    const double cosTheta = 1.0 - random() * (1.0 - std::cos(maxAngle));
    const double sinTheta = std::sqrt(std::max(0.0, 1.0 - cosTheta * cosTheta));
    const double phi = 2.0 * M_PI * random();
    // The helper must not be nearly parallel to the axis, or the cross product would vanish.
    const Vec3 helper = std::abs(axis.x()) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 t1 = Vec3::crossProduct(axis, helper).normalized();
    const Vec3 t2 = Vec3::crossProduct(axis, t1);
    Vec3 direction =
        axis * float(cosTheta) + t1 * float(sinTheta * std::cos(phi)) + t2 * float(sinTheta * std::sin(phi));
    const float speed = velocity + velocityVariation * float(randomSigned());

    if (!isLocal) {
        p.position = emitterWorld.map(p.position);
        // Normalizing keeps the emitter's scale out of the speed, although it does stretch the
        // birth positions.
        direction = normalizedOr(emitterWorld.mapVector(direction), direction);
    }
    p.velocity = direction * speed;
    p.life = std::max(lifeSpan + lifeSpanVariation * float(randomSigned()), 0.0f);
    p.size = std::max(particleSize + particleSizeVariation * float(randomSigned()), 0.0f);
    p.angularVelocity = qDegreesToRadians(angularVelocity + angularVelocityVariation * float(randomSigned()));

    float hue = 0, saturation = 0, brightness = 0, alpha = 1;
    QColor::fromRgbF(std::clamp(color.x(), 0.0f, 1.0f), std::clamp(color.y(), 0.0f, 1.0f),
                     std::clamp(color.z(), 0.0f, 1.0f), std::clamp(color.w(), 0.0f, 1.0f))
        .getHsvF(&hue, &saturation, &brightness, &alpha);
    // Qt reports a hue of -1 for greys.
    if (hue < 0)
        hue = 0;
    hue += colorVariation.x() * float(randomSigned());
    // Hue is a circle, so it wraps where the others clamp: 1.2 becomes 0.2 and -0.1 becomes 0.9.
    hue -= std::floor(hue);
    saturation = std::clamp(saturation + colorVariation.y() * float(randomSigned()), 0.0f, 1.0f);
    brightness = std::clamp(brightness + colorVariation.z() * float(randomSigned()), 0.0f, 1.0f);
    alpha = std::clamp(alpha + colorVariation.w() * float(randomSigned()), 0.0f, 1.0f);
    const QColor varied = QColor::fromHsvF(hue, saturation, brightness, alpha);
    p.color = Vec4(varied.redF(), varied.greenF(), varied.blueF(), varied.alphaF());
    m_particles.push_back(p);
}

} // namespace platform::scene
