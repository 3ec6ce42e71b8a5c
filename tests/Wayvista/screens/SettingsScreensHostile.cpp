// The settings and the data sources in the plain-text walk: a home name and the catalog's version are shown there.
#include "tests/Wayvista/screens/HostileScreens.h"

#include "Wayvista/screens/settings/SettingsView.h"
#include "Wayvista/screens/settings/SourcesView.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/share/RecordingShareService.h"
#include "records/SharedModelContainer.h"

namespace {

const bool registeredSettings =
    screenstest::registerHostileScreen("settings", [](screenstest::HostileWorld& world) -> QWidget* {
        static platform::share::RecordingShareService share;
        static const records::ContainerReport store;
        return new wayvista::SettingsView(world.environment().model, store, platform::bundle::BundleInfo(), share, {});
    });

const bool registeredSources =
    screenstest::registerHostileScreen("data sources", [](screenstest::HostileWorld& world) -> QWidget* {
        return new wayvista::SourcesView(world.environment().model, platform::bundle::BundleInfo(),
                                         wayvista::dataCredits(QString()), [](const QUrl&) { return true; });
    });

} // namespace
