#pragma once
// The Christmas scene: Santa's sleigh pulled by four galloping reindeer
// circles the globe with a glitter trail while snow falls behind the globe;
// on Christmas Eve the team loops over the longitude where it is midnight.
// A click rolls the team once; with still motion it holds one pose.
#include <array>
#include <vector>

#include "Wayvista/seasons/SeasonScene.h"
#include "Wayvista/seasons/Sleigh.h"
#include "platform/scene/ParticleSystem.h"

namespace wayvista {

class ChristmasScene : public SeasonScene {
  public:
    struct Reindeer {
        platform::scene::NodePtr node;
        std::array<platform::scene::NodePtr, 4> legs; // front left, front right, hind left, hind right
        platform::scene::Vec3 base;                   // rest position in the team's model space
        double phase = 0;                             // 0..1: offset in the gallop cycle
    };
    struct Rein {
        platform::scene::NodePtr node;
        platform::scene::Vec3 from; // model space
        int deer = 0;               // the reindeer the rein ends at
        platform::scene::Vec3 deerPoint;
    };
    // A reindeer's root (holding its merged body, then its four leg hinges)
    // and the hinges in leg order.
    struct ReindeerModel {
        platform::scene::NodePtr node;
        std::array<platform::scene::NodePtr, 4> legs;
    };
    // The team's axes: right, up and forward, all unit length.
    struct Frame {
        platform::scene::Vec3 right, up, forward;
    };

    ChristmasScene();

    const platform::scene::NodePtr& root() const override { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const override { return m_cameraRoot; }
    void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) override;
    // The flakes fall two or three points a frame at this pace and the team
    // moves about five: it reads as falling snow and a flying sleigh, for a
    // fraction of the frames (each costs a software renderer a whole frame's
    // copies, with the globe's turns among them).
    int framesPerSecond() const override { return 12; }
    Sleigh* sleigh() override { return &m_sleigh; }

    // The figures, in the team's model space: x right, y up, facing -z.
    static platform::scene::NodePtr makeSanta();
    static platform::scene::NodePtr makeSleigh();
    static ReindeerModel makeReindeer();

    // The Christmas Eve path: a loop around the midnight point, which swings
    // between 32° north and south, `altitude` globe radii above the surface.
    static platform::scene::Vec3 evePosition(double time, double longitude, double altitude);
    // Axes for travel along `travel` at `position`, upright on screen for a
    // camera whose up axis is `cameraUp`. Always finite, whatever the input.
    static Frame teamFrame(const platform::scene::Vec3& travel, const platform::scene::Vec3& position,
                           const platform::scene::Vec3& cameraUp);

    // Read by tests and by the benchmark.
    const std::vector<Reindeer>& deer() const { return m_deer; }
    const std::vector<Rein>& reins() const { return m_reins; }
    const platform::scene::NodePtr& roll() const { return m_roll; }
    const platform::scene::NodePtr& model() const { return m_model; }
    const platform::scene::NodePtr& trailNode() const { return m_trailNode; }
    const platform::scene::NodePtr& snowNode() const { return m_snowNode; }
    const platform::scene::ParticleSystemPtr& trail() const { return m_trail; }
    const platform::scene::ParticleSystemPtr& snow() const { return m_snow; }
    const platform::scene::NodePtr& lanternGlow() const { return m_lanternGlow; }
    const platform::scene::NodePtr& teamGlow() const { return m_teamGlow; }

  private:
    void applyMotion(bool animated);
    void gallop(double time, bool animated);
    void placeReins();
    void playRoll(double time);
    void configureTrail();
    void configureSnow();

    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    Sleigh m_sleigh; // its `team` carries the flight
    platform::scene::NodePtr m_roll = platform::scene::Node::make();
    platform::scene::NodePtr m_model = platform::scene::Node::make();
    std::vector<Reindeer> m_deer;
    std::vector<Rein> m_reins;
    platform::scene::ParticleSystemPtr m_trail = platform::scene::ParticleSystem::make();
    platform::scene::NodePtr m_trailNode = platform::scene::Node::make();
    platform::scene::ParticleSystemPtr m_snow = platform::scene::ParticleSystem::make();
    platform::scene::NodePtr m_snowNode = platform::scene::Node::make();
    platform::scene::NodePtr m_lanternGlow;
    platform::scene::NodePtr m_teamGlow;
};

} // namespace wayvista
