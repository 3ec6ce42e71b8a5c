#pragma once

#include "Wayvista/model/AppEnums.h"

namespace wayvista {

// The globe's scene. For now it only keeps the look it was given; the Earth's
// materials follow it once the scene is drawn.
class GlobeScene {
public:
    // Switches the Earth to the day texture or to the night lights.
    void apply(GlobeLook look);

    GlobeLook look() const { return m_look; }
    // How often a look was applied, even the same one again.
    int applyCount() const { return m_applyCount; }

private:
    GlobeLook m_look = GlobeLook::day;
    int m_applyCount = 0;
};

} // namespace wayvista
