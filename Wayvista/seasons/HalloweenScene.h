#pragma once
// The Halloween scene: a big orange moon with a soft glow hangs behind the
// globe at its edge while seven bats flap along tilted loops around it,
// passing in front of the globe and behind it. Everything lives in camera
// space and is placed from the frame alone, so a still frame is the same
// picture every time.
#include <array>
#include <vector>

#include "Wayvista/seasons/SeasonScene.h"

namespace wayvista {

class HalloweenScene : public SeasonScene {
  public:
    struct Bat {
        platform::scene::NodePtr node;
        std::array<platform::scene::NodePtr, 2> wings; // right (+x) hinge, then left
        double tilt = 0;                               // of the loop's plane about the camera's x axis, radians
        double roll = 0;                               // of the loop about the view axis, radians
        double speed = 0;                              // radians per second along the loop; negative: the other way
        double phase = 0;                              // starting angle on the loop, radians
        double lift = 0;                               // how far the loop reaches beyond the globe
        float size = 1;
        double flap = 0; // wing beats, radians per second
    };
    struct BatModel {
        platform::scene::NodePtr node;
        std::array<platform::scene::NodePtr, 2> wings;
    };
    static constexpr int batCount = 7;

    HalloweenScene();

    const platform::scene::NodePtr& root() const override { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const override { return m_cameraRoot; }
    // The moon and its glow.
    platform::scene::NodePtr backdrop() const override { return m_backdrop; }
    void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) override;

    // One bat: a merged body with its glow, and two hinged wings.
    static BatModel makeBat();
    // The bat's offset from the globe's centre in camera space at `time`, on
    // a loop of radii a and b.
    static platform::scene::Vec3 orbitPoint(const Bat& bat, int index, const SeasonFrame& frame, double time, double a,
                                            double b);

    const platform::scene::NodePtr& moon() const { return m_moon; }
    const platform::scene::NodePtr& moonGlow() const { return m_moonGlow; }
    const std::vector<Bat>& bats() const { return m_bats; }

  private:
    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    platform::scene::NodePtr m_backdrop = platform::scene::Node::make();
    platform::scene::NodePtr m_moon = platform::scene::Node::make();
    platform::scene::NodePtr m_moonGlow;
    std::vector<Bat> m_bats;
};

} // namespace wayvista
