// The share sheet and the year in review in the plain-text walk: the year's first new place is a catalog name.
#include "tests/Wayvista/screens/HostileScreens.h"

#include "Wayvista/screens/share/RecapView.h"
#include "Wayvista/screens/share/ShareView.h"
#include "platform/share/RecordingShareService.h"

namespace {

platform::share::RecordingShareService& recordingService() {
    static platform::share::RecordingShareService service;
    return service;
}

const bool registeredRecap =
    screenstest::registerHostileScreen("year in review", [](screenstest::HostileWorld& world) -> QWidget* {
        return new wayvista::RecapView(world.environment().model, recordingService(),
                                       wayvista::EarthTextureCache::shared(), wayvista::renderSharePNG);
    });

const bool registeredShare =
    screenstest::registerHostileScreen("share your globe", [](screenstest::HostileWorld& world) -> QWidget* {
        return new wayvista::ShareView(world.environment().model, recordingService(),
                                       wayvista::EarthTextureCache::shared(), wayvista::renderSharePNG);
    });

} // namespace
