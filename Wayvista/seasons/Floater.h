#pragma once
// A sprite that rises through the view in a loop (hearts, lanterns), placed
// in camera space from the frame's camera distance and aspect.
#include "Wayvista/seasons/SeasonScene.h"

namespace wayvista {

struct Floater {
    platform::scene::NodePtr node; // child of the owning scene's camera root
    double x = 0;                  // rest position in half-widths (-1 left, 1 right)
    double speed = 0;              // half-heights per second
    double sway = 0;               // side-to-side amplitude in half-widths
    double swayRate = 0;           // radians per second
    double phase = 0;              // 0..1: start of the cycle and phase of the sway
    bool front = true;             // passes before the globe, else rises behind it
    double size = 1;               // scale relative to the view
    double spin = 0;               // the owning scene's own rocking rate

    struct Placement {
        platform::scene::Vec3 position; // camera space
        float scale = 1;
        float opacity = 0;
    };
    // Where the floater stands at `time` (the frame time while animated, 0
    // while still).
    Placement place(const SeasonFrame& frame, double time) const;
    // Moves the node there: position, scale and opacity.
    void moveNode(const SeasonFrame& frame, double time) const;
};

// How a scene scatters its floaters: each quantity is `base` plus up to
// `spread` more, drawn with unitRandom from the floater's number and keys
// `firstKey` onwards, so the scene looks the same every time it is built.
struct FloaterScatter {
    struct Range {
        double base = 0, spread = 0;
    };
    double halfWidth = 1; // x lies within ± this
    Range speed, sway, swayRate;
    double phaseJitter = 0; // of one floater's share of the cycle
    Range frontSize, backSize, spin;
    int firstKey = 0;
};

// Floater `index` of `count`, moving `node`.
Floater scatteredFloater(const FloaterScatter& scatter, int index, int count, bool front,
                         platform::scene::NodePtr node);

// A floater's node: its body, with a glowing sprite `haloDepth` from it
// (negative: behind it, seen from the camera).
platform::scene::NodePtr bodyWithHalo(platform::scene::NodePtr body, platform::scene::NodePtr halo, float haloDepth);

} // namespace wayvista
