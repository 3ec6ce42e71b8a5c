#pragma once
// Whether the desktop asks programs to keep motion down: flights become
// jumps, flings leave no inertia, nothing spins by itself.
#include <optional>

namespace platform::motion {

// Read afresh on every call, in this order: the value set by
// setReduceMotionOverride(); the environment variable WAYVISTA_REDUCE_MOTION
// ("1"/"true"/"yes"/"on" or "0"/"false"/"no"/"off"); the desktop's own
// animation switch where one can be read (GNOME's enable-animations, which
// reduces motion when off); otherwise motion is not reduced.
bool reduceMotion();

// Fixes the answer (tests, command-line overrides); none goes back to asking
// the environment and the desktop.
void setReduceMotionOverride(std::optional<bool> value);
std::optional<bool> reduceMotionOverride();

// The parsed environment value; none when unset or not one of the words above.
std::optional<bool> environmentValue();
std::optional<bool> parseSwitch(const char* text);

// The desktop's animation switch; none where the desktop offers none.
std::optional<bool> desktopAnimationsEnabled();

} // namespace platform::motion
