/*
 * Builds the updater in layers: the standard driver with its own windows, the bar's driver on top
 * of it, and the updater reporting to that. The callbacks given to the lowest layer look back up
 * through this object, so they have to cope with layers not yet built or already gone.
 */
#include "updates/view/UpdateBannerController.h"

#include "platform/bundle/BundleInfo.h"
#include "platform/updater/UpdaterWindows.h"
#include "updates/logic/UpdateBanner.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerView.h"

#include <QApplication>

namespace updates {

UpdateBannerController::UpdateBannerController(bool startingUpdater, Setup setup, UpdateBannerHost& host) {
    platform::updater::StandardUserDriver::Options options;
    options.appName = UpdateBanner::appName();
    options.appVersion = platform::bundle::BundleInfo::main().shortVersion().value_or(QString());
    options.hostWindow = [this]() -> QWidget* {
        // The window where Install was chosen comes first, then the bar's own pick, then the
        // active window. An updater window is refused as the last resort, so that one never
        // becomes host to another.
        if (QWidget* window = m_userDriver ? m_userDriver->installWindow() : nullptr)
            return window;
        if (QWidget* window = UpdateBannerHost::pickWindow())
            return window;
        QWidget* active = QApplication::activeWindow();
        return platform::updater::isUpdaterWindow(active) ? nullptr : active;
    };
    // The updater is made after this driver, hence the null test; until then the answer is no.
    options.checksOnItsOwn = [this] { return m_updater && m_updater->backgroundChecksRun(); };
    m_standard = std::make_unique<platform::updater::StandardUserDriver>(std::move(options));
    m_userDriver = std::make_unique<UpdateBannerUserDriver>(*m_standard, host);
    m_updater = std::make_unique<platform::updater::SoftwareUpdater>(
        std::move(setup.settings), std::move(setup.records), std::move(setup.transport), *m_userDriver,
        std::move(setup.relaunch));
    if (!startingUpdater)
        return;
    QString error;
    if (!m_updater->start(&error))
        qWarning("UpdateBannerController: the updater failed to start: %s", qUtf8Printable(error));
}

UpdateBannerController::~UpdateBannerController() {
    // The updater goes first: it may still tell its driver the cycle ended.
    m_updater.reset();
    // Resetting by hand leaves null pointers while this object is still whole, so the callbacks
    // held by the standard driver, destroyed last, find nothing to call.
    m_userDriver.reset();
}

void UpdateBannerController::checkForUpdates() {
    m_updater->checkForUpdates();
}

} // namespace updates
