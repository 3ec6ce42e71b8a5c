#include "Wayvista/seasons/SeasonalLayer.h"

namespace wayvista {

// The seasonal scenes are not drawn yet: every season answers none, and the
// layer then shows nothing for it.
std::unique_ptr<SeasonScene> SeasonalLayer::makeScene(sitemere::Season season) {
    switch (season) {
    case sitemere::Season::christmas:
    case sitemere::Season::newYear:
    case sitemere::Season::halloween:
    case sitemere::Season::valentine:
    case sitemere::Season::july4:
    case sitemere::Season::lunarNewYear:
        break;
    }
    return nullptr;
}

} // namespace wayvista
