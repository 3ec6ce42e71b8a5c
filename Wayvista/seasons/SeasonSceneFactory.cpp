/*
 * Turns a season into a newly made scene that the caller owns.
 */
#include "Wayvista/seasons/ChristmasScene.h"
#include "Wayvista/seasons/FireworksScene.h"
#include "Wayvista/seasons/FloaterScenes.h"
#include "Wayvista/seasons/HalloweenScene.h"
#include "Wayvista/seasons/SeasonalLayer.h"

namespace wayvista {

std::unique_ptr<SeasonScene> SeasonalLayer::makeScene(sitemere::Season season) {
    switch (season) {
    case sitemere::Season::christmas:
        return std::make_unique<ChristmasScene>();
    // New Year and the fourth of July share one class, told apart by the show passed in.
    case sitemere::Season::newYear:
        return std::make_unique<FireworksScene>(FireworksScene::Show::newYear);
    case sitemere::Season::july4:
        return std::make_unique<FireworksScene>(FireworksScene::Show::july4);
    case sitemere::Season::valentine:
        return std::make_unique<ValentineScene>();
    case sitemere::Season::lunarNewYear:
        return std::make_unique<LunarNewYearScene>();
    case sitemere::Season::halloween:
        return std::make_unique<HalloweenScene>();
    }
    // Reached for a value outside the listed seasons; attachScene accepts the null and leaves the
    // layer empty. Without a default case, compilers can warn when a new season is not handled.
    return nullptr;
}

} // namespace wayvista
