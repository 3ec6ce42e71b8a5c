#pragma once
// The edges of the globe's pins in world units at pin scale 1, tuned together
// for the place and cruise layouts.
namespace wayvista::pinSizes {

// A lone place; a cluster's pin grows from it.
inline constexpr double place = 0.04;
// A cruise's first and last port: 1.2 times a place.
inline constexpr double cruiseEnd = 0.048;
// A port of call between them: 0.72 times a place.
inline constexpr double portOfCall = 0.0288;

} // namespace wayvista::pinSizes
