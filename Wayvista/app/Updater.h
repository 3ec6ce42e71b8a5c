// The program's update service: "Check for Updates…" and the update bar's preview.
#pragma once

#include "platform/updater/FeedProbe.h"
#include "platform/updater/UpdateBackend.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::updater {
class StandardUserDriver;
class UpdateTransport;
} // namespace platform::updater
namespace updates {
class UpdateBannerController;
}

namespace wayvista {

// Decides once how this copy is updated. Where Flatpak or the package
// manager owns the install, or nothing is configured (the default build), a
// check says so plainly, no updater is made and nothing touches the network.
// Otherwise the updater runs from the start with its background checks, and
// a check first probes the feed with one HEAD request, then hands over to
// the updater's own interactive check. The probe shows that it is checking
// from the start, and its Cancel stops the request.
class Updater : public QObject {
    Q_OBJECT
  public:
    // Starts a probe and returns what stops it; once stopped, `done` never runs.
    using Probe =
        std::function<platform::updater::FeedProbe::Cancel(const QUrl& feed, platform::updater::FeedProbe::Done done)>;

    // Made on first use, on the main thread; lives until the program ends.
    static Updater& shared();

    // `checksOnItsOwn` says whether background checks run now; none: never.
    Updater(platform::updater::UpdateBackend backend, Probe probe, std::function<void()> interactiveCheck,
            std::function<bool()> checksOnItsOwn = {});
    ~Updater() override;
    // The program's service for this backend: with an updater over this
    // transport only where the copy updates itself.
    static std::unique_ptr<Updater> make(platform::updater::UpdateBackend backend,
                                         std::shared_ptr<platform::updater::UpdateTransport> transport, Probe probe);

    static constexpr const char* resultTitle = QT_TR_NOOP("Check for Updates");
    static constexpr const char* failedTitle = QT_TR_NOOP("Couldn\u2019t check for updates");
    static constexpr const char* nothingPublishedText =
        QT_TR_NOOP("No update information was found at the update address.");
    static constexpr const char* failedText = QT_TR_NOOP("Check your internet connection and try again.");
    static constexpr const char* checksOnItsOwnText = QT_TR_NOOP(" %1 also checks on its own about once a day.");

    // A check the user asked for. Ignored while a probe runs; returns at once.
    void checkForUpdates();
    // Stops the probe, as its window's Cancel does: nothing is reported and
    // a later check starts afresh.
    void cancelCheck();
    bool isChecking() const { return m_checking; }
    const platform::updater::UpdateBackend& backend() const { return m_backend; }
    // The updater and its drivers; none where this copy does not update itself.
    updates::UpdateBannerController* controller() const { return m_controller.get(); }

    // Shows the update bar with a sample offer of that version, for reviews.
    void previewUpdateBar(const QString& version);
    // Shows one of the updater's own windows with a sample update, for
    // reviews, centred on the main window once the desktop has placed it.
    static QStringList previewWindows();
    void previewUpdaterWindow(const QString& which);
    // Where messages are shown (the main window); none: on their own.
    void setParentWindow(QWidget* window) { m_window = window; }

    // The program's name as the messages give it: "This app" when unnamed.
    static QString appName();

  private:
    // How a copy that does not update itself gets its updates.
    static QString guidance(const platform::updater::UpdateBackend& backend);
    void probeEnded(platform::updater::FeedProbeResult result);
    void showResult(const QString& title, const QString& headline, const QString& text);
    // The updater's own windows, over the main window.
    std::unique_ptr<platform::updater::StandardUserDriver> makeWindows();

    platform::updater::UpdateBackend m_backend;
    Probe m_probe;
    std::function<void()> m_interactiveCheck;
    std::function<bool()> m_checksOnItsOwn;
    std::unique_ptr<updates::UpdateBannerController> m_controller;
    std::unique_ptr<platform::updater::StandardUserDriver> m_preview;
    // Shows the probe's "Checking for updates…" window.
    std::unique_ptr<platform::updater::StandardUserDriver> m_probeWindows;
    platform::updater::FeedProbe::Cancel m_cancelProbe;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_result;
    bool m_checking = false;
    static constexpr int previewPlacementPollMs = 20;
    static constexpr qint64 previewPlacementWaitMs = 5000;
    QElapsedTimer m_previewWait;
};

} // namespace wayvista
