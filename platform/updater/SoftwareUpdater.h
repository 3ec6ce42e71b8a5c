// The updater: checks the signed feed (on request and about once a day), then downloads, verifies, installs and restarts.
#pragma once

#include "platform/updater/CheckSchedule.h"
#include "platform/updater/SignedFeed.h"
#include "platform/updater/TransferWatch.h"
#include "platform/updater/UpdateTransport.h"
#include "platform/updater/UserDriver.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace platform::updater {

// Lives on the GUI thread. One update cycle at a time: a check, then the
// found update's answer, download, verification and unpacking off the GUI
// thread, then install and restart. Every step is shown through the user
// driver; every reply handed to it counts once, and only while its cycle
// lasts. The cycle ends with `dismissUpdateInstallation` on the driver.
class SoftwareUpdater : public QObject {
    Q_OBJECT
  public:
    struct Settings {
        QUrl feedURL;
        QByteArray publicKey;
        QString currentVersion;
        // The per-user install: "<installRoot>/versions/<v>/<programPath>".
        QString installRoot;
        QString programPath;
        qint64 checkIntervalSeconds = 24 * 60 * 60;
        // No background check sooner than this after the start.
        qint64 settleDelaySeconds = 5 * 60;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // Past these the feed or the archive counts as not downloaded, as
        // when its server falls silent.
        DownloadLimits feedLimits{std::chrono::minutes(2), 256, std::chrono::seconds(30)};
        DownloadLimits archiveLimits{std::chrono::hours(1), 4096, std::chrono::seconds(30)};
    };
    // How the running program is ended and the new one started.
    struct Relaunch {
        // Closes the program's windows through their normal close path; false
        // when one of them stayed open.
        std::function<bool()> closeWindows;
        // Starts the program at this path; false when it could not.
        std::function<bool(const QString& program)> launch;
        std::function<void()> quit;
        // Windows closed one by one, the program started detached, the event loop left.
        static Relaunch standard();
    };

    SoftwareUpdater(Settings settings, UpdaterRecords records, std::shared_ptr<UpdateTransport> transport,
                    UserDriver& driver, Relaunch relaunch);
    ~SoftwareUpdater() override;

    // Starts the background checks. Fails, with the reason, when the
    // settings cannot work (no https feed, no 32-byte key, no install).
    bool start(QString* error = nullptr);
    bool backgroundChecksRun() const { return m_started; }
    // A check the person asked for. While an update waits for an answer it
    // is brought to the front instead; a background check still reading the
    // feed carries on as the person's; during any other step (whose window
    // is on show) it is ignored.
    void checkForUpdates();
    void checkInBackground();
    bool cycleInProgress() const { return bool(m_cycle); }
    const QUrl& feedURL() const { return m_settings.feedURL; }
    // The next background check, for tests: none before start().
    std::optional<qint64> millisecondsToNextCheck() const;

  private:
    struct Cycle;
    enum class Step { checking, awaitingChoice, downloading, unpacking, readyToInstall, installing };

    void begin(bool userInitiated);
    void feedArrived(quint64 id, bool complete);
    void answerFound(quint64 id, UpdateChoice choice);
    void download(quint64 id);
    void downloaded(quint64 id, bool complete);
    // Watches the cycle's transfer; past its limits it ends as incomplete.
    void watchTransfer(quint64 id, const DownloadLimits& limits);
    void unpacked(quint64 id, std::optional<int> error);
    void answerReady(quint64 id, InstallChoice choice);
    void terminateAndRelaunch(quint64 id);
    // Ends the cycle, showing `message` first where the person is watching.
    void fail(quint64 id, const QString& message);
    void end(quint64 id);
    bool isCurrent(quint64 id) const;
    void schedule();
    // A function that runs `action` once, only while cycle `id` lasts.
    std::function<void()> once(quint64 id, std::function<void()> action);

    Settings m_settings;
    UpdaterRecords m_records;
    std::shared_ptr<UpdateTransport> m_transport;
    UserDriver& m_driver;
    Relaunch m_relaunch;
    QTimer m_timer;
    QFutureWatcher<std::optional<int>> m_unpacking;
    std::unique_ptr<Cycle> m_cycle;
    quint64 m_lastCycle = 0;
    bool m_started = false;
};

} // namespace platform::updater
