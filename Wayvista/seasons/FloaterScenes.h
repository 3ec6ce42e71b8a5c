#pragma once
// The two scenes of rising sprites: fifteen glossy hearts with small pink
// hearts drifting behind them for Valentine's Day, and eleven red paper
// lanterns with golden sparks for the Lunar New Year. Both live in camera
// space and hold one still picture when the desktop's animations are off.
#include <array>
#include <optional>
#include <vector>

#include "Wayvista/seasons/Floater.h"
#include "Wayvista/seasons/SeasonScene.h"
#include "platform/scene/ParticleSystem.h"

namespace wayvista {

// What a floater scene's background particles look like. They all rise,
// spread around straight up, live `lifeSpan` seconds give or take three and
// move at `speed` give or take half; they glow over what lies behind and
// move with the camera, warmed up so that the view is full at once.
struct BackdropLook {
    QImage image;
    float lifeSpan = 1;
    float size = 1, sizeVariation = 0;
    float speed = 0;
    float spread = 0; // degrees
    platform::scene::Vec4 color{1, 1, 1, 1}, colorVariation;
    float intensity = 1;
    float spin = 0; // degrees per second
    platform::scene::Keyframes opacityOverLife;
};

platform::scene::ParticleSystemPtr backdropSystem(BackdropLook look);

// The background particles of a floater scene: a box of particles behind the
// globe that follows the camera distance and keeps to a band of the view.
class BackdropParticles {
  public:
    // `bandMargin`: how much of a band's height, in node units, the box
    // leaves free.
    BackdropParticles(platform::scene::ParticleSystemPtr system, float birthRate, float bandMargin);

    const platform::scene::NodePtr& node() const { return m_node; }
    const platform::scene::ParticleSystemPtr& system() const { return m_system; }
    // Switches emission on or off; off also clears the live particles.
    void applyMotion(bool animated);
    // Places the box for the frame.
    void place(const SeasonFrame& frame);
    // Each frame: switches emission when the desktop's animations have
    // turned on or off since the last frame, then places the box.
    void follow(const SeasonFrame& frame);

  private:
    platform::scene::NodePtr m_node = platform::scene::Node::make();
    platform::scene::ParticleSystemPtr m_system;
    float m_birthRate;
    float m_bandMargin;
    std::optional<bool> m_lastAnimated;
};

class ValentineScene : public SeasonScene {
  public:
    static const std::array<platform::scene::Vec3, 5> heartColors;
    static constexpr int heartCount = 15;

    ValentineScene();

    const platform::scene::NodePtr& root() const override { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const override { return m_cameraRoot; }
    void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) override;

    const std::vector<Floater>& hearts() const { return m_hearts; }
    const BackdropParticles& drift() const { return m_drift; }

  private:
    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    std::vector<Floater> m_hearts;
    BackdropParticles m_drift;
};

class LunarNewYearScene : public SeasonScene {
  public:
    static constexpr int lanternCount = 11;

    LunarNewYearScene();

    const platform::scene::NodePtr& root() const override { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const override { return m_cameraRoot; }
    void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) override;

    // One lantern, flattened into one node: red body wrapped in the lantern
    // texture, gold caps, ring and cord, and a red tassel.
    static platform::scene::NodePtr makeLantern();

    const std::vector<Floater>& lanterns() const { return m_lanterns; }
    const BackdropParticles& sparks() const { return m_sparks; }

  private:
    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    std::vector<Floater> m_lanterns;
    BackdropParticles m_sparks;
};

} // namespace wayvista
