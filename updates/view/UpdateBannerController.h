// Puts the updater together with its own windows and the update bar, and starts it.
#pragma once

#include "platform/updater/SoftwareUpdater.h"
#include "platform/updater/StandardUserDriver.h"
#include "updates/view/UpdateBannerUserDriver.h"

#include <QObject>

#include <memory>

namespace updates {

class UpdateBannerHost;

// Lives as long as the program's update service. The updater reports to the
// bar's user driver, which passes what the bar does not show to the
// updater's own windows; those windows belong to the window that carried the
// bar when Install was chosen there, else to the window the bar would pick.
class UpdateBannerController : public QObject {
    Q_OBJECT
  public:
    struct Setup {
        platform::updater::SoftwareUpdater::Settings settings;
        platform::updater::UpdaterRecords records;
        std::shared_ptr<platform::updater::UpdateTransport> transport;
        platform::updater::SoftwareUpdater::Relaunch relaunch;
    };

    // With `startingUpdater`, starts the background checks; a start that
    // fails is logged and the program runs on without them.
    UpdateBannerController(bool startingUpdater, Setup setup, UpdateBannerHost& host);
    ~UpdateBannerController() override;

    platform::updater::SoftwareUpdater& updater() { return *m_updater; }
    UpdateBannerUserDriver& userDriver() { return *m_userDriver; }
    platform::updater::StandardUserDriver& standardDriver() { return *m_standard; }

    // The updater's own check, with its own progress and result windows.
    void checkForUpdates();

  private:
    std::unique_ptr<platform::updater::StandardUserDriver> m_standard;
    std::unique_ptr<UpdateBannerUserDriver> m_userDriver;
    std::unique_ptr<platform::updater::SoftwareUpdater> m_updater;
};

} // namespace updates
