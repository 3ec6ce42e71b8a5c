// Handing the season options to the globe, apart from their reading, which
// needs no globe.
#include "Wayvista/app/SeasonOptions.h"

#include "Wayvista/globe/GlobeController.h"

namespace wayvista::seasonOptions {

void apply(const sitemere::SeasonLaunch& launch, GlobeController& globe) {
    if (launch.season.kind != sitemere::SeasonOverride::Kind::none)
        globe.setSeasonOverride(launch.season);
    if (launch.date) {
        // The season clock starts at the given moment and runs on from there.
        const sitemere::Date start = *launch.date;
        const sitemere::Date started = sitemere::Date::now();
        globe.setSeasonClock(
            [start, started] { return start.addingSeconds(sitemere::Date::now().secondsSince(started)); });
    }
}

} // namespace wayvista::seasonOptions
