/*
 * Carries a check for updates from the person's request to its answer, on one of two paths set by
 * the backend. A copy that does not update itself answers at once with advice; the other opens a
 * checking window, probes the feed and, when the feed is reachable, passes on to the banner
 * controller's interactive check. The checking flag is set from the start of the probe until it
 * ends or is cancelled, and the steps rely on it to ignore repeated requests and late results. All
 * of this works with widgets and unguarded members, so it belongs on the main thread.
 */
#include "Wayvista/app/Updater.h"

#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/Suite.h"
#include "platform/updater/StandardUserDriver.h"
#include "platform/updater/UpdateTransport.h"
#include "updates/view/UpdateBannerController.h"
#include "updates/view/UpdateBannerHost.h"

#include "Wayvista/screens/kit/DialogTitle.h"
#include "Wayvista/screens/kit/Mnemonics.h"
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace wayvista {

Updater& Updater::shared() {
    // The pointer is released and never deleted, so the destructor does not run during static
    // destruction, when the application object may already be gone.
    static Updater* const updater = [] {
        platform::updater::UpdateBackend backend = platform::updater::UpdateBackend::forRunningProgram();
        // Nothing of the network is made where this copy does not update itself.
        auto transport = backend.checksTheNetwork() ? std::make_shared<platform::updater::NetworkTransport>() : nullptr;
        return make(std::move(backend), std::move(transport),
                    [](const QUrl& feed, platform::updater::FeedProbe::Done done) {
                        return platform::updater::FeedProbe::start(feed, std::move(done));
                    })
            .release();
    }();
    return *updater;
}

std::unique_ptr<Updater> Updater::make(platform::updater::UpdateBackend backend,
                                       std::shared_ptr<platform::updater::UpdateTransport> transport, Probe probe) {
    // This service gets an empty interactive check and no background check function, and its
    // controller stays null. checkForUpdates answers with advice before it would use the probe.
    if (!backend.checksTheNetwork())
        return std::make_unique<Updater>(std::move(backend), std::move(probe), [] {});
    platform::updater::SoftwareUpdater::Settings settings;
    // The settings take copies because the whole backend is moved into the service further down,
    // which still needs the feed address for its probe.
    settings.feedURL = backend.feedURL;
    settings.publicKey = backend.publicKey;
    settings.currentVersion = platform::bundle::BundleInfo::main().shortVersion().value_or(QString());
    settings.installRoot = backend.installRoot;
    settings.programPath = backend.programPath;
    updates::UpdateBannerController::Setup setup{
        std::move(settings), platform::updater::UpdaterRecords(platform::defaults::Suite::standard()),
        std::move(transport), platform::updater::SoftwareUpdater::Relaunch::standard()};
    auto controller =
        std::make_unique<updates::UpdateBannerController>(true, std::move(setup), updates::UpdateBannerHost::shared());
    // The service's callbacks need the controller before the service exists to own it. The plain
    // pointer stays valid because the service takes over the same object below and keeps it.
    updates::UpdateBannerController* made = controller.get();
    auto service = std::make_unique<Updater>(
        std::move(backend), std::move(probe), [made] { made->checkForUpdates(); },
        [made] { return made->updater().backgroundChecksRun(); });
    service->m_controller = std::move(controller);
    return service;
}

Updater::Updater(platform::updater::UpdateBackend backend, Probe probe, std::function<void()> interactiveCheck,
                 std::function<bool()> checksOnItsOwn)
    : m_backend(std::move(backend)), m_probe(std::move(probe)), m_interactiveCheck(std::move(interactiveCheck)),
      m_checksOnItsOwn(std::move(checksOnItsOwn)) {
    // The bar's state exists from the start, so it knows which window was
    // active last when an update arrives.
    updates::UpdateBannerHost::shared();
}

Updater::~Updater() {
    // Runs while the cancel function and the probe's window still exist, as members are destroyed
    // only after this body.
    cancelCheck();
}

QString Updater::appName() {
    const platform::bundle::BundleInfo& info = platform::bundle::BundleInfo::main();
    return info.displayName().value_or(info.name().value_or(tr("This app")));
}

void Updater::checkForUpdates() {
    // A second probe would overwrite the first one's cancel function, and the first could then no
    // longer be stopped.
    if (m_checking)
        return;
    if (!m_backend.checksTheNetwork()) {
        showResult(tr(resultTitle), m_backend.explanation(appName()), guidance(m_backend));
        return;
    }
    // Set before the probe starts, because a result that arrives while the flag is clear is
    // dropped.
    m_checking = true;
    QPointer<Updater> self(this);
    // A server that never answers holds the probe until its timeout: the
    // person sees at once that a check runs, and may stop it.
    if (!m_probeWindows)
        m_probeWindows = makeWindows();
    // The windows object is made by the first check and kept for later ones, so cancelCheck and
    // probeEnded can use it without a null test whenever a check is running.
    m_probeWindows->showUserInitiatedUpdateCheck([self] {
        if (self)
            self->cancelCheck();
    });
    m_cancelProbe = m_probe(m_backend.feedURL, [self](platform::updater::FeedProbeResult result) {
        // Drops a result that comes after the updater is gone or the check was cancelled.
        if (self && self->m_checking)
            self->probeEnded(result);
    });
}

void Updater::cancelCheck() {
    if (!m_checking)
        return;
    // Cleared before anything is called, so a cancel that comes back in through the window or the
    // probe returns at once.
    m_checking = false;
    // The member is emptied before the function runs, so it is called at most once. It is still
    // null when the cancel comes before the probe has returned it.
    if (const auto cancel = std::exchange(m_cancelProbe, nullptr))
        cancel();
    // Closed, not deleted: this may run inside the window's own Cancel.
    m_probeWindows->dismissUpdateInstallation();
}

void Updater::probeEnded(platform::updater::FeedProbeResult result) {
    // The probe is over, so the flag goes first: closing the window can then no longer cancel
    // anything, and a new check may start.
    m_checking = false;
    m_cancelProbe = nullptr;
    m_probeWindows->dismissUpdateInstallation();
    switch (result) {
    case platform::updater::FeedProbeResult::reachable:
        // No message is shown here, since the updater's own check reports from this point on.
        m_interactiveCheck();
        break;
    case platform::updater::FeedProbeResult::nothingPublished:
        // A wrong or removed feed address is not "up to date".
        showResult(tr(failedTitle), tr(failedTitle), tr(nothingPublishedText));
        break;
    case platform::updater::FeedProbeResult::failed: {
        // The promise of a daily check is made only while one runs.
        const bool onItsOwn = m_checksOnItsOwn && m_checksOnItsOwn();
        showResult(tr(failedTitle), tr(failedTitle),
                   onItsOwn ? tr(failedText) + tr(checksOnItsOwnText).arg(appName()) : tr(failedText));
        break;
    }
    }
}

QString Updater::guidance(const platform::updater::UpdateBackend& backend) {
    using Kind = platform::updater::UpdateBackend::Kind;
    switch (backend.kind) {
    case Kind::notConfigured:
        // A copy already installed for this user lacks only the feed address and key, while any
        // other unconfigured copy needs a different kind of install first.
        if (backend.perUserInstall)
            return tr("This copy was installed for you without an update feed: no feed address and key "
                      "were given. To add them, install it again with \u201cscripts/install-for-user "
                      "--feed-url https://\u2026 --public-key \u2026\u201d (or with "
                      "WAYVISTA_UPDATE_FEED_URL and WAYVISTA_UPDATE_PUBLIC_KEY set); it then checks "
                      "for updates about once a day.");
        return tr("To get updates, install %1 from your distribution\u2019s packages, or install it for "
                  "yourself with \u201cscripts/install-for-user\u201d from its source folder, giving an "
                  "update feed address and key: that copy checks for updates about once a day.")
            .arg(appName());
    case Kind::flatpak:
        return tr("Update it with your software centre or \u201cflatpak update\u201d.");
    case Kind::packageManager:
        return tr("Update it with your package manager or software centre. A copy installed from source "
                  "is updated by installing the new version the same way.");
    // A copy with its own updater needs no advice, so the text is empty.
    case Kind::updater:
        break;
    }
    return QString();
}

void Updater::showResult(const QString& title, const QString& headline, const QString& text) {
    // One answer on screen at a time.
    if (m_result)
        m_result->close();
    // The headline stands in the window itself: not every desktop shows a
    // dialog's title, and the message alone reads out of context.
    auto* box = new QMessageBox(QMessageBox::Information, title, headline, QMessageBox::Ok, m_window);
    box->setInformativeText(text);
    box->setObjectName(QStringLiteral("updateCheckResult"));
    kit::addMnemonics(box->buttons());
    kit::fitTitle(box);
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself when closed and m_result, a QPointer, then turns null, so the test at
    // the top of this method does not meet a dead box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    m_result = box;
    // Returns at once, unlike exec(), so the caller goes on while the answer is on screen.
    box->open();
}

void Updater::previewUpdateBar(const QString& version) {
    updates::UpdateBannerHost::shared().banner().preview(
        version, QStringLiteral("Faster start-up on large place lists.\n\u2022 Cruise routes keep their colour "
                                "after a reload.\n\u2022 The globe spins more smoothly on high-resolution screens."));
}

// These are the names previewUpdaterWindow takes. It compares only the first three; "up-to-date"
// and any unknown name show the window for no update.
QStringList Updater::previewWindows() {
    return {QStringLiteral("found"), QStringLiteral("checking"), QStringLiteral("download"),
            QStringLiteral("up-to-date")};
}

std::unique_ptr<platform::updater::StandardUserDriver> Updater::makeWindows() {
    platform::updater::StandardUserDriver::Options options;
    // Read through a function at the time of use, so a main window set after the driver was made
    // still counts. The functions capture this object, so the driver must not outlive it; here it
    // is kept in members.
    options.hostWindow = [this] { return m_window.data(); };
    // The windows promise background checks only where this copy makes them.
    options.checksOnItsOwn = [this] { return m_checksOnItsOwn && m_checksOnItsOwn(); };
    options.appName = appName();
    options.appVersion = platform::bundle::BundleInfo::main().shortVersion().value_or(QString());
    return std::make_unique<platform::updater::StandardUserDriver>(std::move(options));
}

void Updater::previewUpdaterWindow(const QString& which) {
    // Shown before the desktop has placed the main window, the window would
    // be centred on where the main window was before it moved: wait until it
    // is on screen (for a few seconds at most).
    const QWindow* host = m_window ? m_window->windowHandle() : nullptr;
    if (m_window && !(m_window->isVisible() && host && host->isExposed())) {
        // The clock starts on the first try only, and the retries measure against it. With a poll
        // every 20 ms and a limit of 5000 ms there are at most about 250 tries, after which the
        // window is shown wherever the main window is.
        if (!m_previewWait.isValid())
            m_previewWait.start();
        if (m_previewWait.elapsed() < previewPlacementWaitMs) {
            QTimer::singleShot(previewPlacementPollMs, this, [this, which] { previewUpdaterWindow(which); });
            return;
        }
    }
    // Without this reset, a later preview would count from the old start and might not wait at
    // all.
    m_previewWait.invalidate();
    // Kept apart from the probe's windows, so a preview does not replace the window of a running
    // check. The member keeps the sample window's driver alive after this method returns.
    m_preview = makeWindows();
    platform::updater::UpdateItem item;
    item.version = QStringLiteral("1.1.0");
    item.notes = QStringLiteral("<ul><li>Faster start-up on large place lists.</li><li>Cruise routes keep their colour "
                                "after a reload.</li></ul>");
    if (which == QLatin1String("found")) {
        m_preview->showUpdateFound(item, {}, [](platform::updater::UpdateChoice) {});
    } else if (which == QLatin1String("checking")) {
        m_preview->showUserInitiatedUpdateCheck([] {});
    } else if (which == QLatin1String("download")) {
        m_preview->showDownloadInitiated([] {});
        // The sample download stands at 14 of 40 million bytes, which is 35 percent. The expected
        // length is given before the data, so that the share can be worked out.
        m_preview->showDownloadDidReceiveExpectedContentLength(40'000'000);
        m_preview->showDownloadDidReceiveData(14'000'000);
    } else {
        m_preview->showUpdateNotFound([] {});
    }
}

} // namespace wayvista
