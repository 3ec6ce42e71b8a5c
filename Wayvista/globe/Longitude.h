#pragma once
// Longitude arithmetic for a camera whose longitude is kept unwrapped (the
// idle spin lets it grow without bound). Every function takes constant time
// and passes a value that is not finite through as NaN instead of looping.
#include <cmath>

namespace wayvista::longitude {

// The longitude equal to `target` modulo 360 that lies within 180° of
// `reference` (−180 … +180 of it, both ends kept as given).
inline double unwrapNear(double target, double reference) {
    double offset = std::fmod(target - reference, 360.0);
    if (offset > 180)
        offset -= 360;
    else if (offset < -180)
        offset += 360;
    return reference + offset;
}

// The same direction within −180 … 180 (the IEEE remainder by 360).
inline double normalized(double value) {
    return std::remainder(value, 360.0);
}

// A difference of longitudes as the signed shortest turn, −180 … 180
// (exactly half a turn counts as −180).
inline double shortestTurn(double delta) {
    double turn = std::fmod(delta, 360.0);
    if (turn >= 180)
        turn -= 360;
    else if (turn < -180)
        turn += 360;
    return turn;
}

} // namespace wayvista::longitude
