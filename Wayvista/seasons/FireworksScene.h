#pragma once
// Fireworks for two seasons: at New Year rockets rise over the zones that
// have just passed midnight, on July 4 over cities of the United States.
// Only the side of the globe that faces the camera fires, several shells at
// once and bursting well above the pins and their count badges, so the show
// reads as fireworks rather than a spark among the labels; with still motion
// a few painted bursts stand in for the show.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "Wayvista/seasons/SeasonScene.h"
#include "platform/scene/ParticleSystem.h"

namespace wayvista {

class FireworksScene : public SeasonScene {
  public:
    enum class Show { newYear, july4 };

    // One reusable rocket with its burst.
    struct Shell {
        platform::scene::NodePtr rocket = platform::scene::Node::make(); // moves during the rise
        platform::scene::NodePtr burst = platform::scene::Node::make();  // the burst point
        platform::scene::ParticleSystemPtr trail;
        platform::scene::NodePtr head;  // bright tip of the rocket
        platform::scene::NodePtr flash; // flash at the burst point
        double launch = -100;           // frame time of the launch
        double climb = 0.9;             // seconds from launch to burst
        platform::scene::Vec3 from{0, 0, 1};
        platform::scene::Vec3 to{0, 0, 1.1f};
        bool popped = true;
        platform::scene::Vec3 color{1, 1, 1};
        float scale = 1;
        int burstKind = 0;
    };

    static const std::array<platform::scene::Vec3, 6> newYearColors;
    static const std::array<platform::scene::Vec3, 3> july4Colors;
    static const std::array<double, 11> newYearLatitudes;
    static constexpr int shellCount = 16;
    static constexpr int stillCount = 8;

    explicit FireworksScene(Show show);

    const platform::scene::NodePtr& root() const override { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const override { return m_cameraRoot; }
    void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) override;

    // A launch site on the side facing the camera (`cam`, a unit vector
    // towards it), whose burst shows above the bottom of the frame's band,
    // for draw number `draw`; none after six tries.
    std::optional<platform::scene::Vec3> site(const SeasonFrame& frame, std::int64_t draw,
                                              const platform::scene::Vec3& cam) const;
    // Shells per second.
    double launchRate(sitemere::Date date) const;
    // How far a burst's sparks fly out before they slow to a drift, in
    // globe radii, for a shell of scale 1.
    static float burstReach();
    // The size and burst height factors for the view.
    static float sizeFactor(const SeasonFrame& frame);
    static double heightFactor(const SeasonFrame& frame);
    // The two systems of one burst: the main sparks and the glittering stars.
    static std::pair<platform::scene::ParticleSystemPtr, platform::scene::ParticleSystemPtr>
    burstSystems(int kind, const platform::scene::Vec3& color, float scale, const platform::scene::Vec3& down);

    // Read by tests.
    Show show() const { return m_show; }
    const std::vector<Shell>& shells() const { return m_shells; }
    const std::vector<platform::scene::NodePtr>& stills() const { return m_stills; }
    std::int64_t shot() const { return m_shot; }
    double credit() const { return m_credit; }

  private:
    void launch(const SeasonFrame& frame, const platform::scene::Vec3& cam, double time);
    void advance(Shell& shell, double time);
    void pop(Shell& shell);
    void reset(Shell& shell);
    void showStills(const SeasonFrame& frame, const platform::scene::Vec3& cam);
    static platform::scene::ParticleSystemPtr trailSystem();
    const platform::scene::Vec3& paletteColor(double draw) const;

    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    Show m_show;
    std::vector<Shell> m_shells;
    std::vector<platform::scene::NodePtr> m_stills;
    bool m_stillsShown = false;
    // Where the camera was when the still bursts were placed.
    platform::scene::Vec3 m_stillsCam;
    std::optional<double> m_lastTime;
    double m_credit = 0;
    std::int64_t m_shot = 0;
    std::optional<bool> m_lastAnimated;
};

} // namespace wayvista
