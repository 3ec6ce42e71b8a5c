/*
 * Runs particle systems through simulated time and checks how many particles live, where they were
 * born and how they look. Some tests advance a system directly with an identity transform, others
 * hang it on a node and advance the scene, so that the emitter's place and visibility count too.
 * Times and birth rates are chosen so that the expected counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

using namespace platform::scene;

namespace {
// Varied velocity and a wide spread make the particles depend on random draws; the fixed seed
// makes those draws repeatable. With 60 births a second and one second of life, about 60 particles
// are alive once it has run long enough.
ParticleSystemPtr steadySystem() {
    auto system = ParticleSystem::make();
    system->birthRate = 60;
    system->lifeSpan = 1.0f;
    system->velocity = 1.0f;
    system->velocityVariation = 0.5f;
    system->spreadingAngle = 180;
    system->emitterShape = EmitterShape::sphere(0.5f);
    system->setSeed(7);
    return system;
}
} // namespace

TEST(SceneParticles, CountsFollowBirthRateAndLifeSpan) {
    auto system = steadySystem();
    // Half a second at 60 a second gives 30 births, and none is old enough to die.
    system->advance(0.5, Mat4());
    EXPECT_EQ(system->particles().size(), 30u);
    system->advance(2.0, Mat4()); // a stalled frame is caught up by at most one second
    // One particle may be at the very end of its life, hence the tolerance of one.
    EXPECT_NEAR(double(system->particles().size()), 60.0, 1.0);
    for (const auto& p : system->particles())
        EXPECT_LT(p.age, p.life);
    system->birthRate = 0;
    // Without births, one second is enough for the last particle to outlive its life span.
    system->advance(1.0, Mat4());
    EXPECT_TRUE(system->particles().empty());
}

TEST(SceneParticles, BurstsEmitOnceAndWarmUpFillsAhead) {
    auto burst = ParticleSystem::make();
    burst->loops = false;
    burst->emissionDuration = 0.03f;
    burst->birthRate = 3600;
    burst->lifeSpan = 5;
    burst->advance(1.0, Mat4());
    // Emission ends after 0.03 s of the one-second step: 3600 × 0.03 = 108. The life span of 5 s
    // keeps them all alive to be counted.
    EXPECT_EQ(burst->particles().size(), 108u);

    auto snow = ParticleSystem::make();
    snow->birthRate = 26;
    snow->lifeSpan = 9;
    snow->warmupDuration = 9;
    // The first advance runs the warm-up before the frame itself. Nine seconds at 26 a second give
    // 234 particles, so the warm-up isn't held to the one second of catching up.
    snow->advance(1.0 / 60.0, Mat4());
    EXPECT_NEAR(double(snow->particles().size()), 26 * 9.0, 2.0);
    snow->reset();
    EXPECT_TRUE(snow->particles().empty());
}

TEST(SceneParticles, SameSeedGivesTheSameParticles) {
    auto a = steadySystem(), b = steadySystem();
    // Colours are varied as well, so the comparison covers those draws besides the ones for place
    // and velocity.
    a->colorVariation = b->colorVariation = Vec4(0.1f, 0.2f, 0.2f, 0);
    a->advance(0.4, Mat4());
    b->advance(0.4, Mat4());
    ASSERT_EQ(a->particles().size(), b->particles().size());
    for (std::size_t i = 0; i < a->particles().size(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].color, b->particles()[i].color);
    }
}

TEST(SceneParticles, SettingsGivenAsOnePresetEmitAsThoseSetOneByOne) {
    auto preset = ParticleSystem::make({.birthRate = 60,
                                        .lifeSpan = 1.0f,
                                        .velocity = 1.0f,
                                        .velocityVariation = 0.5f,
                                        .spreadingAngle = 180,
                                        .emitterShape = EmitterShape::sphere(0.5f)});
    preset->setSeed(7);
    auto oneByOne = steadySystem();
    preset->advance(0.4, Mat4());
    oneByOne->advance(0.4, Mat4());
    ASSERT_EQ(preset->particles().size(), oneByOne->particles().size());
    // Exact equality needs both systems to make the same draws in the same order, not merely to
    // have similar settings.
    for (std::size_t i = 0; i < preset->particles().size(); ++i)
        EXPECT_EQ(preset->particles()[i].position, oneByOne->particles()[i].position);

    // New settings leave the living particles be.
    preset->setSettings({.birthRate = 0, .lifeSpan = 1.0f});
    EXPECT_EQ(preset->particles().size(), oneByOne->particles().size());
    EXPECT_EQ(preset->birthRate, 0.0f);
}

TEST(SceneParticles, WorldParticlesStayWhereTheyWereBornAndControllersMultiply) {
    Scene scene;
    auto emitter = Node::make();
    scene.rootNode()->addChild(emitter);
    auto trail = ParticleSystem::make();
    trail->birthRate = 60;
    trail->lifeSpan = 10;
    // Values come first, then the times as fractions of life: opacity rises from 0 to 1 by half of
    // life. Size below falls from full to 0.2 over the whole life.
    trail->opacityOverLife = {{0, 1, 0}, {0, 0.5f, 1}};
    trail->sizeOverLife = {{1, 0.2f}, {0, 1}};
    trail->color = Vec4(1, 1, 1, 0.8f);
    emitter->addParticleSystem(trail);
    emitter->setPosition({5, 0, 0});
    scene.advance(1.0 / 60.0);
    ASSERT_EQ(trail->particles().size(), 1u);
    emitter->setPosition({-5, 0, 0});
    scene.advance(1.0 / 60.0);
    // Positions are kept in world space, so moving the emitter leaves the first particle behind
    // while the second is born at the new place.
    EXPECT_EQ(trail->particles()[0].position, Vec3(5, 0, 0));
    EXPECT_EQ(trail->particles()[1].position, Vec3(-5, 0, 0));

    ParticleSystem::Particle p;
    p.life = 2;
    p.age = 0.5f;
    p.size = 1;
    p.color = Vec4(1, 1, 1, 0.8f);
    // Age 0.5 of life 2 is a quarter of the way. Opacity is then 0.5, times the colour's alpha of
    // 0.8 gives 0.4; size is 1 - 0.25 × 0.8 = 0.8.
    EXPECT_NEAR(trail->currentOpacity(p), 0.4f, 1e-6f);
    EXPECT_NEAR(trail->currentSize(p), 0.8f, 1e-6f);

    emitter->hidden = true; // hidden emitters pause
    scene.advance(1.0);
    // A visible emitter would have added more births in that second.
    EXPECT_EQ(trail->particles().size(), 2u);
}

TEST(SceneParticles, ASlowFrameSpreadsAMovingEmittersBirthsAlongItsWay) {
    Scene scene;
    auto emitter = Node::make();
    scene.rootNode()->addChild(emitter);
    auto trail = ParticleSystem::make();
    trail->birthRate = 60;
    trail->lifeSpan = 10;
    emitter->addParticleSystem(trail);
    scene.advance(1.0 / 60.0);
    ASSERT_EQ(trail->particles().size(), 1u);
    // Six steps in one frame while the emitter moved six units: one birth
    // at each unit of the way, not six at the end.
    emitter->setPosition({6, 0, 0});
    scene.advance(6.0 / 60.0);
    ASSERT_EQ(trail->particles().size(), 7u);
    // Particle 0 was born at the origin in the first frame, so the six new ones start at index 1.
    for (std::size_t i = 1; i < 7; ++i)
        EXPECT_NEAR(trail->particles()[i].position.x(), float(i), 1e-4f) << i;

    // An emitter that stopped emitting starts afresh where it is next.
    trail->birthRate = 0;
    // A frame without births makes the system forget the emitter's last place.
    scene.advance(1.0 / 60.0);
    emitter->setPosition({100, 0, 0});
    trail->birthRate = 60;
    scene.advance(2.0 / 60.0);
    ASSERT_EQ(trail->particles().size(), 9u);
    // Particle 7 is the first of the two new births. Spread along the way from 6 to 100 it would
    // have appeared at 53 instead.
    EXPECT_EQ(trail->particles()[7].position, Vec3(100, 0, 0));
}
