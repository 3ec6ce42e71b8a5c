#pragma once
// Particle systems simulated on the CPU with a fixed step. The same seed and
// the same sequence of advances give the same particles.
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/Material.h"
#include "platform/scene/Math.h"

namespace platform::scene {

// Values at key times (fractions of a particle's life), linearly between.
struct Keyframes {
    std::vector<float> values;
    std::vector<float> times;

    bool empty() const { return values.empty(); }
    float valueAt(float t) const;
};

struct EmitterShape {
    enum class Kind { point, sphere, box };
    Kind kind = Kind::point;
    float radius = 0.0f; // sphere
    Vec3 size;           // box: width, height, length
    // Particles are born anywhere in the volume.
    static EmitterShape point() { return {}; }
    static EmitterShape sphere(float radius) { return {Kind::sphere, radius, {}}; }
    static EmitterShape box(float width, float height, float length) {
        return {Kind::box, 0.0f, {width, height, length}};
    }
};

// How a particle system emits and draws: plain data, so that a preset can be
// written as one designated initializer.
struct ParticleSettings {
    QImage image{};
    float birthRate = 1.0f;        // per second; may change at any time
    float emissionDuration = 1.0f; // seconds of each emission cycle
    bool loops = true;
    float warmupDuration = 0.0f; // simulated before the first frame that emits
    float lifeSpan = 1.0f, lifeSpanVariation = 0.0f;
    float particleSize = 1.0f, particleSizeVariation = 0.0f;
    float velocity = 0.0f, velocityVariation = 0.0f;
    float angularVelocity = 0.0f, angularVelocityVariation = 0.0f; // degrees per second
    float spreadingAngle = 0.0f;                                   // degrees from the emitting direction
    Vec3 emittingDirection{0, 0, 1};
    EmitterShape emitterShape{};
    Vec4 color{1, 1, 1, 1};
    Vec4 colorVariation{}; // hue, saturation, brightness, alpha
    float intensity = 1.0f;
    float dampingFactor = 0.0f;
    Vec3 acceleration{};
    float stretchFactor = 0.0f;
    BlendMode blendMode = BlendMode::add;
    bool isLocal = false;        // simulated in the emitter's space
    Keyframes opacityOverLife{}; // multiplies the colour's alpha
    Keyframes sizeOverLife{};    // multiplies the size
};

class ParticleSystem : public ParticleSettings {
  public:
    struct Particle {
        Vec3 position; // emitter space when local, else world space
        Vec3 velocity;
        Vec4 color; // straight alpha
        float age = 0.0f;
        float life = 1.0f;
        float size = 1.0f;
        float angle = 0.0f;           // radians
        float angularVelocity = 0.0f; // radians per second
    };

    static constexpr double kStep = 1.0 / 60.0;
    static constexpr std::size_t kMaxParticles = 200000;

    static std::shared_ptr<ParticleSystem> make() { return std::make_shared<ParticleSystem>(); }
    static std::shared_ptr<ParticleSystem> make(ParticleSettings settings) {
        auto system = make();
        system->setSettings(std::move(settings));
        return system;
    }
    // Replaces every setting; the particles alive stay.
    void setSettings(ParticleSettings settings) { static_cast<ParticleSettings&>(*this) = std::move(settings); }

    void setSeed(std::uint64_t seed);
    // Removes every particle and starts emission (and any warm-up) afresh.
    void reset();
    // Advances by dt seconds in fixed steps; emitterWorld places the emitter.
    void advance(double dt, const Mat4& emitterWorld);

    const std::vector<Particle>& particles() const { return m_particles; }
    // What a particle looks like now, after the controllers.
    float currentSize(const Particle& p) const;
    float currentOpacity(const Particle& p) const;

  private:
    void step(double dt, const Mat4& emitterWorld);
    void spawn(const Mat4& emitterWorld);
    double random();       // [0, 1)
    double randomSigned(); // [-1, 1)

    std::vector<Particle> m_particles;
    std::uint64_t m_seed = 0x5eed5eedULL;
    std::uint64_t m_state = 0x5eed5eedULL;
    double m_time = 0.0;    // since the last reset
    double m_pending = 0.0; // births owed
    double m_carry = 0.0;   // time not yet stepped
    bool m_warmedUp = false;
    std::optional<Mat4> m_lastEmitter; // where the emitter stood at the last advance
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

} // namespace platform::scene
