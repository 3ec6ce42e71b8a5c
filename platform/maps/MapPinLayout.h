// Where the pins in view are drawn: apart, fanned out round the spot they share, or gathered into counted clusters.
#pragma once

#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

namespace platform::maps {

// Where a pin, or a cluster of pins, is drawn.
struct PlacedPin {
    size_t index = 0;              // into MapView::pins(); a cluster's: its first member
    QPointF at;                    // where it is drawn and picked
    QPointF anchor;                // its true place; a cluster's: the middle of its members' places
    double hitRadius = 14;         // how far from `at` a click still picks it
    std::vector<size_t> members{}; // a cluster's pins, into MapView::pins(), in pin order; empty for one pin

    bool isCluster() const { return !members.empty(); }
};

// A pin in view as the layout takes it: where it truly lies and how large it is.
struct PinSpot {
    size_t index = 0; // into MapView::pins()
    QPointF at;
    double hitRadius = 14;
};

struct PinLayoutRules {
    // Whether pins may be gathered into clusters; without, every crowd is fanned.
    bool gather = true;
    // A pin (an index into MapView::pins()) never gathered: the selected one.
    std::optional<size_t> kept{};
};

// A fan carries no pin farther from its place than this many of its hit radii
// (about two pin widths); a crowd that needs more is gathered instead.
inline constexpr double widestFanInHitRadii = 4.0;

// The hit radius of a cluster of `count` pins: larger for larger counts.
double clusterHitRadius(size_t count);

// Pins closer than most of a pin's width stand apart on a small circle round
// the spot they share, each on the side its place lies towards and with no two
// lines back to their places crossing. Where that circle would carry a pin
// farther than `widestFanInHitRadii` from its place, the pins nearest one
// another are gathered into a cluster at the middle of their places, until
// every fan is small. The result keeps the order of `spots` (the paint order):
// a cluster stands where its last member stood, the kept pin stays last.
std::vector<PlacedPin> layOutPins(const std::vector<PinSpot>& spots, const PinLayoutRules& rules);

} // namespace platform::maps
