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

} // namespace wayvista
