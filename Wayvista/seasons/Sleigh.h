#pragma once
// The parts of Santa's sleigh team that the globe reaches into: its frame,
// the motion it last saw and the running barrel roll.
#include <optional>

#include "platform/scene/Node.h"

namespace wayvista {

struct Sleigh {
    // The team's frame under the scene's untransformed root, so its transform
    // is its world transform: columns k·right, k·up, -k·forward and the
    // position. The figures travel along the node's local -z.
    platform::scene::NodePtr team = platform::scene::Node::make();
    // The `animated` flag of the last frame; none before the first one.
    std::optional<bool> lastMotionAnimated;
    // Frame time at which the running barrel roll began; none while none runs.
    std::optional<double> rollStart;
};

// The team's extent in world space, for the covered-label test: one end just
// beyond the leading reindeer, the other just behind the sleigh.
struct TeamSpan {
    platform::scene::Vec3 tail;
    platform::scene::Vec3 head;
    float radius = 0;
};
TeamSpan teamSpan(const platform::scene::Node& team);

// A world-space sphere that a click on the sleigh must hit.
struct TapTarget {
    platform::scene::Vec3 centre;
    float radius = 0;
};
TapTarget tapTarget(const platform::scene::Node& team);

} // namespace wayvista
