/*
 * Runs one update at a time, from the feed check through download, unpacking and activation to
 * starting the new version. The state of a run lives in a Cycle with its own id, and asynchronous
 * callbacks carry that id so that late ones are ignored. A driver call may answer at once and end
 * the cycle, so isCurrent is asked again before the cycle is used after such a call. The
 * single-shot timer starts background checks; the person's own checks enter through
 * checkForUpdates. Failures go through fail, and end removes the cycle and tells the driver.
 */
#include "platform/updater/SoftwareUpdater.h"

#include "platform/updater/Ed25519.h"
#include "platform/updater/UpdateArchive.h"
#include "platform/updater/UpdaterLogging.h"
#include "platform/updater/UpdaterWindows.h"
#include "platform/updater/Versions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace platform::updater {

namespace {

const QString feedUnreachable =
    QStringLiteral("The update information could not be downloaded. Check your internet connection and try again.");
const QString feedUntrusted = QStringLiteral("The update information is damaged or was not signed by the publisher.");
const QString feedReplayed =
    QStringLiteral("The update information is older than what was seen before, so it was not trusted.");
const QString downloadFailed = QStringLiteral("The update could not be downloaded. Nothing was changed.");
const QString archiveUntrusted =
    QStringLiteral("The downloaded update is damaged or was not signed by the publisher. Nothing was changed.");
const QString archiveLeavesItsFolder =
    QStringLiteral("The update was refused because it would write outside its own folder. Nothing was changed.");
const QString archiveMakesSpecialFiles =
    QStringLiteral("The update was refused because it would make a device, pipe or socket file. Nothing was changed.");
const QString installFailed = QStringLiteral("The update could not be installed. This version keeps running.");
const QString launchFailed = QStringLiteral(
    "The new version is installed but could not be started. It starts the next time you open the program.");

// An archive that arrived whole and correctly signed can still be refused
// for what it would do; saying it was damaged would send the person looking
// for a fault in the download.
QString archiveMessage(ArchiveError error) {
    switch (error) {
    case ArchiveError::wrongLength:
    case ArchiveError::wrongHash:
    case ArchiveError::badSignature:
        return archiveUntrusted;
    case ArchiveError::unsafeEntry:
        return archiveLeavesItsFolder;
    case ArchiveError::specialFile:
        return archiveMakesSpecialFiles;
    // These share the general message, which promises only that the present version keeps running.
    case ArchiveError::unreadable:
    case ArchiveError::tooLarge:
    case ArchiveError::extractionFailed:
    case ArchiveError::installFailed:
        break;
    }
    return installFailed;
}

} // namespace

// What one update run owns: the feed buffer, the temporary folder, the archive file, the cancel
// function and the transfer watch. Destroying it ends the run and, with QTemporaryDir's default,
// removes the downloaded file.
struct SoftwareUpdater::Cycle {
    quint64 id = 0;
    bool userInitiated = false;
    Step step = Step::checking;
    UpdateItem item;
    QBuffer feed;
    QTemporaryDir downloads;
    QFile archive;
    UpdateTransport::Cancel cancel;
    std::unique_ptr<TransferWatch> watch;

    // The destructor body runs before the members go, so a transfer still under way is cancelled
    // while the buffer and file it writes to exist.
    ~Cycle() {
        if (cancel)
            cancel();
    }
};

SoftwareUpdater::Relaunch SoftwareUpdater::Relaunch::standard() {
    return {&closeProgramWindows, &launchDetached, [] { QCoreApplication::quit(); }};
}

SoftwareUpdater::SoftwareUpdater(Settings settings, UpdaterRecords records, std::shared_ptr<UpdateTransport> transport,
                                 UserDriver& driver, Relaunch relaunch)
    : m_settings(std::move(settings)), m_records(std::move(records)), m_transport(std::move(transport)),
      m_driver(driver), m_relaunch(std::move(relaunch)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SoftwareUpdater::checkInBackground);
    // Connected once and used for each unpacking. The result may arrive after its cycle ended, so
    // it is taken only when the present cycle is waiting for one.
    connect(&m_unpacking, &QFutureWatcherBase::finished, this, [this] {
        if (!m_cycle || m_cycle->step != Step::unpacking)
            return;
        unpacked(m_cycle->id, m_unpacking.result());
    });
}

SoftwareUpdater::~SoftwareUpdater() {
    // The worker writes into the install folder and reads the download; let
    // it finish before either goes.
    m_unpacking.waitForFinished();
}

// Checks the settings before any background check is scheduled. On refusal m_started stays false,
// which keeps the timer off; error may be null.
bool SoftwareUpdater::start(QString* error) {
    QString reason;
    if (m_settings.feedURL.scheme() != QLatin1String("https") || m_settings.feedURL.host().isEmpty())
        reason = QStringLiteral("the feed address is not https");
    else if (m_settings.publicKey.size() != ed25519::publicKeyBytes)
        reason = QStringLiteral("the public key is not an Ed25519 key");
    else if (m_settings.installRoot.isEmpty() || m_settings.programPath.isEmpty())
        reason = QStringLiteral("this copy is not a per-user install");
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    m_started = true;
    schedule();
    return true;
}

std::optional<qint64> SoftwareUpdater::millisecondsToNextCheck() const {
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.remainingTime();
}

// Starting a timer that already runs replaces its earlier time, so at most one background check is
// pending.
void SoftwareUpdater::schedule() {
    if (!m_started)
        return;
    m_timer.start(std::chrono::milliseconds(nextCheckDelay(
        m_records.lastCheck(), m_settings.now(), m_settings.checkIntervalSeconds, m_settings.settleDelaySeconds)));
}

// What a click does depends on the running cycle: an offer waiting for an answer is brought
// forward, a background check is taken over, and in other steps nothing happens. Only without a
// cycle does a new one begin.
void SoftwareUpdater::checkForUpdates() {
    if (m_cycle) {
        if (m_cycle->step == Step::awaitingChoice) {
            m_driver.showUpdateInFocus();
        } else if (m_cycle->step == Step::checking && !m_cycle->userInitiated) {
            // A background check already under way becomes the person's, so
            // the click is answered like any other.
            m_cycle->userInitiated = true;
            // The id is copied because the callback may run when this cycle is no longer there to
            // ask.
            const quint64 id = m_cycle->id;
            m_driver.showUserInitiatedUpdateCheck(once(id, [this, id] { end(id); }));
        }
        return;
    }
    begin(true);
}

void SoftwareUpdater::checkInBackground() {
    if (!m_started)
        return;
    // The last check was recorded when the running cycle began, so if that is a full interval ago
    // the new delay comes out as the settle delay, and the timer tries again at that pace until
    // the cycle ends.
    if (m_cycle) {
        schedule();
        return;
    }
    begin(false);
}

// Ids are not reused, so a callback from an ended cycle cannot match a later one: after cycle 3
// ends and 4 begins, callbacks holding 3 do nothing.
bool SoftwareUpdater::isCurrent(quint64 id) const {
    return m_cycle && m_cycle->id == id;
}

// Wraps an action so that it runs at most once, and only while the updater exists and the given
// cycle is current.
std::function<void()> SoftwareUpdater::once(quint64 id, std::function<void()> action) {
    // Shared, because copying a std::function copies its captures; with a plain bool each copy
    // could run the action once.
    auto used = std::make_shared<bool>(false);
    return [self = QPointer<SoftwareUpdater>(this), id, used, action = std::move(action)] {
        if (*used || !self || !self->isCurrent(id))
            return;
        *used = true;
        // The flag is set before this call, so an action that leads back into the same callback
        // does not run twice.
        action();
    };
}

void SoftwareUpdater::begin(bool userInitiated) {
    m_cycle = std::make_unique<Cycle>();
    // Counted up before use, so the first cycle has id 1.
    const quint64 id = m_cycle->id = ++m_lastCycle;
    m_cycle->userInitiated = userInitiated;
    // Recorded at the start, not on success, so a failed check also waits a full interval. It must
    // precede schedule(), which reads this time.
    m_records.setLastCheck(m_settings.now());
    schedule();
    if (userInitiated)
        m_driver.showUserInitiatedUpdateCheck(once(id, [this, id] { end(id); }));
    // The driver may have cancelled from inside the call above, and m_cycle would then be null.
    if (!isCurrent(id))
        return;
    m_cycle->feed.open(QIODevice::WriteOnly);
    QPointer<SoftwareUpdater> self(this);
    // The watch exists before the request starts, so the first bytes can already be reported to
    // it.
    watchTransfer(id, m_settings.feedLimits);
    UpdateTransport::Progress progress;
    progress.received = [self, id](qint64 bytes) {
        // The watch is gone once the transfer has been handled, so a late report finds null here.
        if (self && self->isCurrent(id) && self->m_cycle->watch)
            self->m_cycle->watch->received(bytes);
    };
    m_cycle->cancel =
        m_transport->get(m_settings.feedURL, maxFeedBytes, &m_cycle->feed, progress, [self, id](bool complete) {
            if (self)
                self->feedArrived(id, complete);
        });
}

// Sets a watch over the transfer of the present step. When it gives up, the transfer is cancelled
// and handled as an incomplete arrival, on the same path as a failed request.
void SoftwareUpdater::watchTransfer(quint64 id, const DownloadLimits& limits) {
    m_cycle->watch = std::make_unique<TransferWatch>(limits, once(id, [this, id] {
                                                         // Read before cancelling, so the choice of handler
                                                         // rests on the step in which the watch gave up.
                                                         const Step step = m_cycle->step;
                                                         // Taken out of the cycle before it is called, so the
                                                         // destructor cannot cancel the same transfer again.
                                                         if (auto cancel = std::exchange(m_cycle->cancel, nullptr))
                                                             cancel();
                                                         if (step == Step::checking)
                                                             feedArrived(id, false);
                                                         else if (step == Step::downloading)
                                                             downloaded(id, false);
                                                     }));
}

// May be reached from the transport or from the watch. A failed feed ends in fail; a good one
// leads to an offer, a notice that there is none, or a quiet end.
void SoftwareUpdater::feedArrived(quint64 id, bool complete) {
    if (!isCurrent(id))
        return;
    // The request is over, so nothing is left for the destructor to cancel or the watch to time.
    m_cycle->cancel = nullptr;
    m_cycle->watch.reset();
    if (!complete) {
        fail(id, feedUnreachable);
        return;
    }
    const auto opened = openSignedFeed(m_cycle->feed.data(), m_settings.publicKey, m_records.lastFeedSerial());
    if (const FeedError* error = std::get_if<FeedError>(&opened)) {
        qCWarning(updaterLog) << "update feed refused:" << int(*error);
        // Only a replay has its own message; a feed that is too large, malformed or wrongly signed
        // gets the shared one.
        fail(id, *error == FeedError::replayed ? feedReplayed : feedUntrusted);
        return;
    }
    const UpdateFeed& feed = std::get<UpdateFeed>(opened);
    // Older serials were refused above, so a difference means a newer feed or no record yet.
    // Saving the serial only now keeps an unverified feed from raising the limit.
    if (feed.serial != m_records.lastFeedSerial())
        m_records.setLastFeedSerial(feed.serial);
    // A skipped version is held back only from background checks; a person who asks is offered it
    // again.
    const auto skipped = m_cycle->userInitiated ? std::nullopt : m_records.skippedVersion();
    const auto item = updateToOffer(feed, m_settings.currentVersion, skipped);
    if (!item) {
        // A person who asked gets an answer and the cycle waits for it to be acknowledged, while a
        // background check ends unseen.
        if (m_cycle->userInitiated)
            m_driver.showUpdateNotFound(once(id, [this, id] { end(id); }));
        else
            end(id);
        return;
    }
    m_cycle->item = *item;
    m_cycle->step = Step::awaitingChoice;
    const UpdateState state{m_cycle->userInitiated, 0};
    // The same guard as in once(), written out because this callback takes the choice as an
    // argument.
    auto used = std::make_shared<bool>(false);
    m_driver.showUpdateFound(*item, state, [self = QPointer<SoftwareUpdater>(this), id, used](UpdateChoice choice) {
        if (*used || !self || !self->isCurrent(id))
            return;
        *used = true;
        self->answerFound(id, choice);
    });
}

void SoftwareUpdater::answerFound(quint64 id, UpdateChoice choice) {
    switch (choice) {
    case UpdateChoice::skip:
        // Stored before end(), which destroys the item holding the version.
        m_records.setSkippedVersion(m_cycle->item.version);
        end(id);
        break;
    case UpdateChoice::dismiss:
        end(id);
        break;
    case UpdateChoice::install:
        download(id);
        break;
    }
}

// Opens the target file in the cycle's temporary folder, tells the driver, and only then starts
// the transfer. The step is set first, so that the watch and fail() see a download.
void SoftwareUpdater::download(quint64 id) {
    Cycle& cycle = *m_cycle;
    cycle.step = Step::downloading;
    cycle.archive.setFileName(cycle.downloads.filePath(QStringLiteral("update.archive")));
    if (!cycle.downloads.isValid() || !cycle.archive.open(QIODevice::WriteOnly)) {
        fail(id, downloadFailed);
        return;
    }
    m_driver.showDownloadInitiated(once(id, [this, id] { end(id); }));
    // The local reference points into the cycle, so it must not be used if the driver has just
    // cancelled.
    if (!isCurrent(id))
        return;
    QPointer<SoftwareUpdater> self(this);
    UpdateTransport::Progress progress;
    progress.expectedLength = [self, id](qint64 bytes) {
        // A negative length becomes 0, since the cast to quint64 would turn -1 into a huge number.
        if (self && self->isCurrent(id))
            self->m_driver.showDownloadDidReceiveExpectedContentLength(quint64(std::max<qint64>(bytes, 0)));
    };
    progress.received = [self, id](qint64 bytes) {
        if (!self || !self->isCurrent(id))
            return;
        if (self->m_cycle->watch)
            self->m_cycle->watch->received(bytes);
        self->m_driver.showDownloadDidReceiveData(quint64(std::max<qint64>(bytes, 0)));
    };
    watchTransfer(id, m_settings.archiveLimits);
    // The length handed over comes from the verified feed, not from the server's answer.
    m_cycle->cancel =
        m_transport->get(cycle.item.archiveURL, cycle.item.length, &cycle.archive, progress, [self, id](bool complete) {
            if (self)
                self->downloaded(id, complete);
        });
}

void SoftwareUpdater::downloaded(quint64 id, bool complete) {
    if (!isCurrent(id))
        return;
    Cycle& cycle = *m_cycle;
    cycle.cancel = nullptr;
    cycle.watch.reset();
    // Flushed before closing so that a failed write, for example on a full disk, is noticed, and
    // so that the worker finds the whole file when it opens it by name.
    const bool written = cycle.archive.flush();
    cycle.archive.close();
    if (!complete || !written) {
        fail(id, downloadFailed);
        return;
    }
    // Set before the worker starts, because the finished handler drops results in any other step.
    cycle.step = Step::unpacking;
    m_driver.showDownloadDidStartExtractingUpdate();
    if (!isCurrent(id))
        return;
    // Nothing of the archive is unpacked before its length, digest and
    // signature hold.
    const QString archivePath = cycle.archive.fileName();
    // The worker gets copies only, as the cycle may end on this thread while it still runs.
    const UpdateItem item = cycle.item;
    const QByteArray key = m_settings.publicKey;
    const QString root = m_settings.installRoot;
    // An empty result means success; otherwise it holds the ArchiveError as an int, which
    // unpacked() casts back. Staging is reached only if verification found no error.
    m_unpacking.setFuture(QtConcurrent::run([archivePath, item, key, root]() -> std::optional<int> {
        auto error = verifyArchive(archivePath, item, key);
        if (!error)
            error = stageVersion(root, item.version, archivePath);
        return error ? std::optional<int>(int(*error)) : std::nullopt;
    }));
}

void SoftwareUpdater::unpacked(quint64 id, std::optional<int> error) {
    if (!isCurrent(id))
        return;
    if (error) {
        qCWarning(updaterLog) << "update archive refused:" << *error;
        fail(id, archiveMessage(ArchiveError(*error)));
        return;
    }
    // Progress is reported once, as complete, after both verification and staging have succeeded.
    m_driver.showExtractionReceivedProgress(1.0);
    if (!isCurrent(id))
        return;
    m_cycle->step = Step::readyToInstall;
    // One answer only, as for the offer: a second click must not activate or discard the version
    // again.
    auto used = std::make_shared<bool>(false);
    m_driver.showReadyToInstallAndRelaunch([self = QPointer<SoftwareUpdater>(this), id, used](InstallChoice choice) {
        if (*used || !self || !self->isCurrent(id))
            return;
        *used = true;
        self->answerReady(id, choice);
    });
}

// Until now the version is only staged. Declining discards it, and accepting activates it before
// any window is closed.
void SoftwareUpdater::answerReady(quint64 id, InstallChoice choice) {
    const QString version = m_cycle->item.version;
    if (choice == InstallChoice::dismiss) {
        discardStagedVersion(m_settings.installRoot, version);
        end(id);
        return;
    }
    if (auto error = activateVersion(m_settings.installRoot, version)) {
        // A version that could not be activated is not left behind in the install folder.
        discardStagedVersion(m_settings.installRoot, version);
        fail(id, installFailed);
        return;
    }
    m_cycle->step = Step::installing;
    terminateAndRelaunch(id);
}

// Closes the windows, starts the installed program and quits. It can run several times in one
// cycle, because the driver gets a callback that tries again.
void SoftwareUpdater::terminateAndRelaunch(quint64 id) {
    const bool closed = m_relaunch.closeWindows();
    // Closing windows runs foreign code, which may have ended the cycle.
    if (!isCurrent(id))
        return;
    // Each attempt hands out a new callback, so although one callback works only once, the person
    // can retry as often as needed.
    m_driver.showInstallingUpdate(closed, once(id, [this, id] { terminateAndRelaunch(id); }));
    // If a window stayed open, the cycle waits in the installing step for the retry; the new
    // version is already activated.
    if (!closed || !isCurrent(id))
        return;
    // With the root "/apps/x" and the program path "bin/x" this is "/apps/x/current/bin/x", a path
    // without a version number.
    const QString program =
        QDir(QDir(m_settings.installRoot).filePath(QStringLiteral("current"))).filePath(m_settings.programPath);
    // Quitting is skipped when the launch fails, so the person is not left without a running
    // program.
    if (!m_relaunch.launch(program)) {
        fail(id, launchFailed);
        return;
    }
    // Ended before quitting, so the driver can put its windows away while the program still runs.
    end(id);
    m_relaunch.quit();
}

// Ends a cycle with a message. When the message is shown, the cycle stays current until it is
// acknowledged, so another check does not begin over it.
void SoftwareUpdater::fail(quint64 id, const QString& message) {
    if (!isCurrent(id))
        return;
    qCWarning(updaterLog) << "update cycle ended:" << message;
    // A background check that failed on its own is not worth a window; once
    // the person has answered, they hear how it ended.
    if (m_cycle->userInitiated || m_cycle->step != Step::checking) {
        // Acknowledging the message ends the cycle; calling end() here directly would dismiss it
        // at once.
        m_driver.showUpdaterError(message, once(id, [this, id] { end(id); }));
        return;
    }
    end(id);
}

// The one place where a cycle is removed. A repeated or late call finds the id no longer current
// and does nothing.
void SoftwareUpdater::end(quint64 id) {
    if (!isCurrent(id))
        return;
    // Gone before the driver hears of it, so nothing it does from there
    // reaches this cycle.
    std::unique_ptr<Cycle> ended = std::move(m_cycle);
    // The local pointer keeps the cycle alive until this returns, and its destructor then cancels
    // any transfer. As m_cycle is already empty, the driver may begin a new check from inside this
    // call.
    m_driver.dismissUpdateInstallation();
}

} // namespace platform::updater
