// The whole update cycle against a real HTTPS server on this machine: feed, download, checks, install, restart.
#include "platform/updater/SoftwareUpdater.h"
#include "platform/updater/UpdateArchive.h"
#include "tests/platform/updater/Publisher.h"
#include "tests/support/LocalHttpsServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace platform::updater;
using testsupport::CannedResponse;
using testsupport::LocalHttpsServer;
using testsupport::RecordedRequest;
using updatertest::packed;
using updatertest::PackedEntry;
using updatertest::Publisher;

// Stands in for the person: answers each question as told and notes every step.
class ScriptedDriver : public UserDriver {
  public:
    // The default answers carry an update through to the restart; a test that wants another course
    // sets them before the check begins.
    UpdateChoice foundAnswer = UpdateChoice::install;
    InstallChoice readyAnswer = InstallChoice::installAndRelaunch;
    QStringList steps;
    QStringList errors;
    std::optional<UpdateItem> found;
    std::optional<UpdateState> foundState;
    // Filled only when holdFound is set. The test then answers when it likes, even twice.
    Reply heldReply;
    bool holdFound = false;
    bool cancelDownload = false;
    // Empty until the updater reports that it is installing, so a test can poll it to learn that
    // this point was reached.
    Action retry;
    int dismissals = 0;

    // Everything is noted before the reply, because the reply may carry the cycle on to its next
    // steps before it returns.
    void showUpdateFound(const UpdateItem& item, const UpdateState& state, Reply reply) override {
        steps << "found";
        found = item;
        foundState = state;
        if (holdFound)
            heldReply = reply;
        else
            reply(foundAnswer);
    }
    void showUpdateInFocus() override { steps << "focus"; }
    // Noted as "end", the last step of a cycle, whether it installed, failed or had nothing to
    // offer.
    void dismissUpdateInstallation() override {
        steps << "end";
        ++dismissals;
    }
    void showUserInitiatedUpdateCheck(Action) override { steps << "checking"; }
    // Acknowledged at once, as there is no person to press a button and the cycle must not be left
    // waiting.
    void showUpdateNotFound(Action acknowledge) override {
        steps << "not found";
        acknowledge();
    }
    void showUpdaterError(const QString& message, Action acknowledge) override {
        steps << "error";
        errors << message;
        acknowledge();
    }
    // The cancel runs inside this very call, so the updater has to cope with being cancelled while
    // it is still announcing the download.
    void showDownloadInitiated(Action cancel) override {
        steps << "download";
        if (cancelDownload)
            cancel();
    }
    // Sizes stay out of the steps, since the number of data reports depends on how the bytes
    // arrive; only the totals can be compared.
    void showDownloadDidReceiveExpectedContentLength(quint64 bytes) override { expected = bytes; }
    void showDownloadDidReceiveData(quint64 bytes) override { received += bytes; }
    void showDownloadDidStartExtractingUpdate() override { steps << "extract"; }
    void showExtractionReceivedProgress(double) override {}
    void showReadyToInstallAndRelaunch(std::function<void(InstallChoice)> reply) override {
        steps << "ready";
        reply(readyAnswer);
    }
    // When windows are still open the step has its own name, so a test can tell a held restart
    // from one that goes ahead.
    void showInstallingUpdate(bool terminated, Action retryTerminating) override {
        steps << (terminated ? "installing" : "installing, windows open");
        retry = retryTerminating;
    }

    quint64 expected = 0;
    quint64 received = 0;
};

// The version is written into the files, so two releases differ in bytes and hash.
// "share/wayvista" has no entry of its own, unlike "bin", so unpacking has to make missing parent
// folders.
const std::vector<PackedEntry> release(const QByteArray& version) {
    return {{"bin", AE_IFDIR, {}, {}},
            {"bin/Wayvista", AE_IFREG, "#!/bin/sh\necho " + version + "\n", {}},
            {"share/wayvista/notes.txt", AE_IFREG, "Release " + version, {}}};
}

class UpdateCycle : public ::testing::Test {
  protected:
    // Runs before each test, and the table tests call it again for every row. It has to work on a
    // folder that already holds 1.0, and it puts back the archive, the feed and the download that
    // a row replaced.
    void SetUp() override {
        ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
        // installVersion returns an empty optional on success and an error otherwise. This first
        // install gives the updates a current version to leave in place.
        ASSERT_EQ(installVersion(root(), "1.0", writeFile("1.0.tar.gz", packed(release("1.0")))), std::nullopt);
        archive = packed(release("2.0"));
        serve("/feed", feedFor(archive));
        serve("/Wayvista-2.0.tar.gz", archive);
    }

    QString root() const { return home.filePath("data/Wayvista"); }
    // symLinkTarget gives an absolute path, which is why version() makes its path absolute too;
    // the two are compared as text. Without a link this is empty and equals no version.
    QString current() const { return QFileInfo(QDir(root()).filePath("current")).symLinkTarget(); }
    QString version(const QString& name) const {
        return QFileInfo(QDir(root()).filePath("versions/" + name)).absoluteFilePath();
    }
    // The file is closed as the function returns, so its bytes are on disk before the caller uses
    // the name.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Length, hash and signature are taken from the bytes passed in, not from what the server
    // sends. A test that serves other bytes under the same path gets a mismatch.
    QByteArray feedFor(const QByteArray& archiveBytes, qint64 serial = 5,
                       const QString& path = "/Wayvista-2.0.tar.gz") {
        return publisher.feed(serial, {publisher.item("2.0", server.url(path).toString(), archiveBytes)});
    }
    // Replaces the whole answer for the path, including any trickle or redirect set on it earlier.
    void serve(const QByteArray& path, const QByteArray& body) { answers[path] = CannedResponse{200, {}, body}; }

    // May be called several times in one test. The limits are copied here, so they must be set
    // beforehand; the clock and the window flag are read through this fixture on each call, so
    // later changes to them count.
    std::unique_ptr<SoftwareUpdater> makeUpdater(ScriptedDriver& driver) {
        SoftwareUpdater::Settings settings;
        settings.feedURL = server.url("/feed");
        settings.publicKey = publisher.publicKey;
        settings.currentVersion = "1.0";
        settings.installRoot = root();
        settings.programPath = "bin/Wayvista";
        settings.now = [this] { return now; };
        settings.feedLimits = feedLimits;
        settings.archiveLimits = archiveLimits;
        NetworkTransport::Options options;
        options.ssl = testsupport::TestCertificate::shared().trustingClient();
        // Nothing is really started or quit: the callbacks report whether the windows closed, note
        // the program to launch and count the quits.
        SoftwareUpdater::Relaunch relaunch{[this] { return windowsClose; },
                                           [this](const QString& program) {
                                               launched << program;
                                               return true;
                                           },
                                           [this] { ++quits; }};
        // The records live in one file in the temporary folder, so a second updater in the same
        // test sees what the first one stored, as a later run of the program would.
        return std::make_unique<SoftwareUpdater>(
            settings, UpdaterRecords(platform::defaults::Suite(home.filePath("defaults.json"))),
            std::make_shared<NetworkTransport>(options), driver, relaunch);
    }
    // Turns the event loop until the cycle has ended.
    static void finish(const SoftwareUpdater& updater) {
        const QDeadlineTimer deadline(20000);
        while (updater.cycleInProgress() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(updater.cycleInProgress());
    }
    // Counts over the whole test, across every check and updater, so expected numbers add up.
    int requestsFor(const QByteArray& path) const {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    QTemporaryDir home;
    Publisher publisher;
    // Declared before the server, whose handler reads it, so that it outlives the server when the
    // fixture is destroyed.
    QHash<QByteArray, CannedResponse> answers;
    // Answers are looked up at each request, so a test can change them while the server runs. A
    // path without an answer gets 404.
    LocalHttpsServer server{[this](const RecordedRequest& request) {
        return answers.value(request.path, CannedResponse{404, {}, {}});
    }};
    QByteArray archive;
    // A clock that moves only when a test moves it, so the waiting times come out the same on each
    // run.
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
    // Both limits start from the defaults in Settings, so tests that are not about limits run with
    // those.
    DownloadLimits feedLimits = SoftwareUpdater::Settings().feedLimits;
    DownloadLimits archiveLimits = SoftwareUpdater::Settings().archiveLimits;
    bool windowsClose = true;
    QStringList launched;
    int quits = 0;
};

TEST_F(UpdateCycle, AGoodUpdateInstallsBesideTheOldVersionAndRestartsIntoIt) {
    ScriptedDriver driver;
    auto updater = makeUpdater(driver);
    ASSERT_TRUE(updater->start());
    updater->checkInBackground();
    finish(*updater);
    // There is no "checking" step, because a background check stays quiet until it has something
    // to offer.
    EXPECT_EQ(driver.steps, QStringList({"found", "download", "extract", "ready", "installing", "end"}));
    ASSERT_TRUE(driver.foundState);
    EXPECT_FALSE(driver.foundState->userInitiated);
    // The announced length and the sum of the pieces both have to equal the archive, so no piece
    // is lost or counted twice.
    EXPECT_EQ(driver.expected, quint64(archive.size()));
    EXPECT_EQ(driver.received, quint64(archive.size()));
    EXPECT_EQ(current(), version("2.0"));
    EXPECT_TRUE(QFileInfo::exists(version("1.0") + "/bin/Wayvista"));
    // The program is launched through the "current" link, not the version folder. The link points
    // to 2.0 by then, so the new version starts.
    EXPECT_EQ(launched, QStringList{QDir(root()).filePath("current/bin/Wayvista")});
    EXPECT_EQ(quits, 1);
}

TEST_F(UpdateCycle, RefusedFeedsAndArchivesChangeNothing) {
    const Publisher stranger;
    const QString untrustedFeed = "The update information is damaged or was not signed by the publisher.";
    const QString replayedFeed = "The update information is older than what was seen before, so it was not trusted.";
    const QString untrustedArchive =
        "The downloaded update is damaged or was not signed by the publisher. Nothing was changed.";
    const QString notDownloaded = "The update could not be downloaded. Nothing was changed.";
    // Signed as it should be, yet refused for what it would do.
    const QString leavesItsFolder =
        "The update was refused because it would write outside its own folder. Nothing was changed.";
    const QString makesSpecialFiles =
        "The update was refused because it would make a device, pipe or socket file. Nothing was changed.";
    struct Case {
        const char* name;
        QString message;
        // Runs after SetUp and before the updater is made, and changes only what is served.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"feed signed by another key", untrustedFeed,
         [&] {
             // This feed is consistent in itself: the stranger signed both the item and the file.
             // Only the key differs from the one in the settings.
             serve("/feed",
                   stranger.feed(5, {stranger.item("2.0", server.url("/Wayvista-2.0.tar.gz").toString(), archive)}));
         }},
        {"older feed replayed", replayedFeed, [&] { serve("/feed", feedFor(archive, 3)); }},
        {"archive of another length", notDownloaded, [&] { serve("/Wayvista-2.0.tar.gz", archive + "more"); }},
        {"archive with another hash", untrustedArchive,
         [&] {
             QByteArray changed = archive;
             // Flipping one bit keeps the length, so the download completes and it is the hash
             // that refuses it. The row above, four bytes too long, already fails as a download.
             changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
             serve("/Wayvista-2.0.tar.gz", changed);
         }},
        {"archive signed by another key", untrustedArchive,
         [&] {
             QJsonObject item = publisher.item("2.0", server.url("/Wayvista-2.0.tar.gz").toString(), archive);
             // A real signature over the same digest, made with the wrong key. The address passed
             // here does not matter, since only the digest is signed; the feed around it is signed
             // by the right publisher.
             item["signature"] = stranger.item("2.0", "https://x.example/a", archive)["signature"];
             serve("/feed", publisher.feed(5, {item}));
         }},
        {"archive redirected to http", notDownloaded,
         [&] {
             // The feed names an https address and is valid; only the redirect leads to http.
             serve("/feed", feedFor(archive, 5, "/moved"));
             answers["/moved"] = CannedResponse{
                 302,
                 {{"Location", server.url("/Wayvista-2.0.tar.gz").toString().replace("https:", "http:").toUtf8()}},
                 {}};
         }},
        {"entry ../x", leavesItsFolder,
         [&] {
             // The feed is made anew for this archive, so length, hash and signature all match and
             // the entry itself is the only ground for refusal. The rows below do the same.
             archive = packed({{"../x", AE_IFREG, "out", {}}});
             serve("/feed", feedFor(archive));
             serve("/Wayvista-2.0.tar.gz", archive);
         }},
        {"entry /abs", leavesItsFolder,
         [&] {
             archive = packed({{"/abs", AE_IFREG, "out", {}}});
             serve("/feed", feedFor(archive));
             serve("/Wayvista-2.0.tar.gz", archive);
         }},
        {"escaping symlink", leavesItsFolder,
         [&] {
             // The target counts from "bin": the first ".." reaches the version's own folder, and
             // the other three climb out of it.
             archive = packed({{"bin/link", AE_IFLNK, {}, "../../../../etc"}});
             serve("/feed", feedFor(archive));
             serve("/Wayvista-2.0.tar.gz", archive);
         }},
        {"chained links", leavesItsFolder,
         [&] {
             // Installed, "up3" would be the data folder.
             archive = packed({{"bin", AE_IFDIR, {}, {}},
                               {"a", AE_IFLNK, {}, "."},
                               {"up3", AE_IFLNK, {}, "a/a/a/../../.."},
                               {"bin/home", AE_IFLNK, {}, "a/a/a/a/a/../../../../../.."}});
             serve("/feed", feedFor(archive));
             serve("/Wayvista-2.0.tar.gz", archive);
         }},
        {"device node", makesSpecialFiles,
         [&] {
             archive = packed({{"null", AE_IFCHR, {}, {}}});
             serve("/feed", feedFor(archive));
             serve("/Wayvista-2.0.tar.gz", archive);
         }},
    };
    for (const Case& c : cases) {
        // Called by hand because the rows share one fixture; without it a row would start from the
        // archive and feed of the row before.
        SetUp();
        // With 4 as the last serial seen, feeds with serial 5 pass and only the row with serial 3
        // counts as a replay. Set again in each row, as a check may store a newer serial.
        platform::defaults::Suite(home.filePath("defaults.json")).set(UpdaterRecords::feedSerialKey, 4);
        c.arrange();
        ScriptedDriver driver;
        auto updater = makeUpdater(driver);
        updater->checkForUpdates();
        finish(*updater);
        // Exactly one error with exactly this text, so a refusal for another reason does not pass.
        EXPECT_EQ(driver.errors, QStringList{c.message}) << c.name;
        EXPECT_EQ(driver.steps.last(), "end") << c.name;
        EXPECT_FALSE(driver.steps.contains("ready")) << c.name;
        EXPECT_EQ(current(), version("1.0")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(version("2.0"))) << c.name;
        for (const QString& outside : {home.filePath("x"), home.filePath("data/x"), QDir(root()).filePath("x")})
            EXPECT_FALSE(QFileInfo::exists(outside)) << c.name << " " << outside.toStdString();
        // The folder used for unpacking has to be gone as well, not just the finished version.
        EXPECT_FALSE(QFileInfo::exists(QDir(root()).filePath("versions/.incoming-2.0"))) << c.name;
        EXPECT_TRUE(launched.isEmpty()) << c.name;
    }
}

// A server that sends a byte every so often is never silent for long, yet
// would keep a check or a download going for ever. Past its deadline, or too
// slow over a whole window, the transfer ends as if the server had gone
// silent, and says so as it would then.
TEST_F(UpdateCycle, ATricklingServerEndsTheCheckOrDownloadAsASilentOneWould) {
    const QString unreachable =
        "The update information could not be downloaded. Check your internet connection and try again.";
    const QString notDownloaded = "The update could not be downloaded. Nothing was changed.";
    using std::chrono::milliseconds;
    // The three values are the longest time for the whole transfer, the fewest bytes per window,
    // and the length of that window. A minimum of 0 lets even the slowest transfer through.
    const DownloadLimits roomy{milliseconds(60000), 0, milliseconds(30000)};
    const DownloadLimits shortDeadline{milliseconds(1500), 0, milliseconds(30000)};
    // At a byte every 250 ms, a window of 500 ms brings about two bytes, far below 1024, so this
    // ends long before the 60 seconds are up.
    const DownloadLimits tooSlow{milliseconds(60000), 1024, milliseconds(500)};
    struct Case {
        const char* name;
        QByteArray trickled;
        // Chooses the kind of check. The same slow feed is an error for someone who asked, while
        // in the background the cycle just ends.
        bool askedFor;
        DownloadLimits feed;
        DownloadLimits archive;
        QStringList steps;
        QStringList errors;
    };
    const Case cases[] = {
        {"feed past its deadline", "/feed", true, shortDeadline, roomy, {"checking", "error", "end"}, {unreachable}},
        {"feed too slow", "/feed", true, tooSlow, roomy, {"checking", "error", "end"}, {unreachable}},
        {"feed too slow, checked in the background", "/feed", false, tooSlow, roomy, {"end"}, {}},
        {"archive past its deadline",
         "/Wayvista-2.0.tar.gz",
         true,
         roomy,
         shortDeadline,
         {"checking", "found", "download", "error", "end"},
         {notDownloaded}},
        {"archive too slow",
         "/Wayvista-2.0.tar.gz",
         true,
         roomy,
         tooSlow,
         {"checking", "found", "download", "error", "end"},
         {notDownloaded}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to follow SetUp, which replaces both answers and so also clears the trickle of the
        // row before.
        answers[c.trickled].trickleMilliseconds = 250;
        // Set before makeUpdater, which copies the limits.
        feedLimits = c.feed;
        archiveLimits = c.archive;
        ScriptedDriver driver;
        auto updater = makeUpdater(driver);
        if (c.askedFor) {
            updater->checkForUpdates();
        } else {
            // A background check does nothing before start(), while checkForUpdates() works
            // without it.
            ASSERT_TRUE(updater->start());
            updater->checkInBackground();
        }
        finish(*updater);
        EXPECT_EQ(driver.steps, c.steps);
        EXPECT_EQ(driver.errors, c.errors);
        EXPECT_EQ(current(), version("1.0"));
        EXPECT_FALSE(QFileInfo::exists(version("2.0")));
    }
}

TEST_F(UpdateCycle, ChecksOnItsOwnAboutOnceADayAndRemembersWhen) {
    ScriptedDriver driver;
    // Dismissing ends the cycle right after the offer, so only the feed is fetched.
    driver.foundAnswer = UpdateChoice::dismiss;
    auto updater = makeUpdater(driver);
    // Empty rather than zero: before the start no check is planned at all.
    EXPECT_EQ(updater->millisecondsToNextCheck(), std::nullopt);
    updater->checkInBackground();
    EXPECT_TRUE(server.requests().isEmpty()) << "no background check before the start";
    ASSERT_TRUE(updater->start());
    // Never checked: a few minutes after the start.
    EXPECT_NEAR(double(*updater->millisecondsToNextCheck()), 5 * 60 * 1000.0, 1000.0);
    updater->checkInBackground();
    finish(*updater);
    EXPECT_EQ(requestsFor("/feed"), 1);

    // The next run, two hours later, waits for the rest of the day.
    now = now.addSecs(2 * 3600);
    auto nextRun = makeUpdater(driver);
    ASSERT_TRUE(nextRun->start());
    // The last check was at 9:00 and it is now 11:00, so 24 - 2 = 22 hours are left, or 79,200,000
    // ms, give or take a second.
    EXPECT_NEAR(double(*nextRun->millisecondsToNextCheck()), 22 * 3600 * 1000.0, 1000.0);
    // A run started days later checks soon.
    now = now.addDays(3);
    auto later = makeUpdater(driver);
    ASSERT_TRUE(later->start());
    // The last check is over three days old, so the day has long run out. The wait is then the
    // same five minutes as for a program that never checked, not zero or a negative time.
    EXPECT_NEAR(double(*later->millisecondsToNextCheck()), 5 * 60 * 1000.0, 1000.0);
}

TEST_F(UpdateCycle, EachAnswerCountsOnceAndASkippedVersionWaitsForTheNextOne) {
    ScriptedDriver driver;
    driver.holdFound = true;
    auto updater = makeUpdater(driver);
    ASSERT_TRUE(updater->start());
    updater->checkInBackground();
    const QDeadlineTimer deadline(20000);
    // finish() would not do here: the cycle stays open until the held reply is called.
    while (!driver.heldReply && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(driver.heldReply);
    // Asked again while the update waits: it is brought forward, not fetched again.
    updater->checkForUpdates();
    EXPECT_EQ(driver.steps.last(), "focus");
    driver.heldReply(UpdateChoice::skip);
    // The second answer must have no effect. If it counted, the archive would be fetched, which
    // the request count below rules out.
    driver.heldReply(UpdateChoice::install);
    finish(*updater);
    EXPECT_EQ(requestsFor("/Wayvista-2.0.tar.gz"), 0);
    EXPECT_EQ(driver.dismissals, 1);

    // Skipped: not offered by a background check, offered when asked for.
    driver.steps.clear();
    // The skip was stored by the first check, so the same version now ends the cycle without an
    // offer.
    updater->checkInBackground();
    finish(*updater);
    EXPECT_EQ(driver.steps, QStringList{"end"});
    driver.holdFound = false;
    driver.foundAnswer = UpdateChoice::dismiss;
    driver.steps.clear();
    updater->checkForUpdates();
    finish(*updater);
    EXPECT_EQ(driver.steps, QStringList({"checking", "found", "end"}));
    ASSERT_TRUE(driver.foundState);
    EXPECT_TRUE(driver.foundState->userInitiated);
    EXPECT_EQ(current(), version("1.0"));
}

TEST_F(UpdateCycle, NothingNewerSaysSoOnlyWhenAskedFor) {
    // The feed offers 1.0, the version already running. The item is otherwise valid, so the
    // version alone decides.
    serve("/feed", publisher.feed(5, {publisher.item("1.0", server.url("/Wayvista-2.0.tar.gz").toString(), archive)}));
    ScriptedDriver driver;
    auto updater = makeUpdater(driver);
    ASSERT_TRUE(updater->start());
    updater->checkInBackground();
    finish(*updater);
    EXPECT_EQ(driver.steps, QStringList{"end"});
    driver.steps.clear();
    updater->checkForUpdates();
    finish(*updater);
    EXPECT_EQ(driver.steps, QStringList({"checking", "not found", "end"}));

    // Asked for while a background check reads the feed: that check answers.
    driver.steps.clear();
    // The event loop does not turn between the two calls, so the feed cannot have been read when
    // the second one comes. It joins the running check, which from then on reports as one that was
    // asked for.
    updater->checkInBackground();
    updater->checkForUpdates();
    finish(*updater);
    EXPECT_EQ(driver.steps, QStringList({"checking", "not found", "end"}));
    // One request for each of the three cycles; a fourth would mean that the joined check fetched
    // the feed by itself.
    EXPECT_EQ(requestsFor("/feed"), 3);
}

TEST_F(UpdateCycle, AWindowThatStaysOpenHoldsTheRestartUntilTriedAgain) {
    windowsClose = false;
    ScriptedDriver driver;
    auto updater = makeUpdater(driver);
    updater->checkForUpdates();
    const QDeadlineTimer deadline(20000);
    // The cycle stays open while a window does, so this waits for the retry action instead of the
    // end.
    while (!driver.retry && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(driver.steps.last(), "installing, windows open");
    // Installed already; only the restart waits.
    EXPECT_EQ(current(), version("2.0"));
    EXPECT_TRUE(launched.isEmpty());
    // The flag is read anew on each try, so changing it and calling retry is enough to let the
    // restart go on.
    windowsClose = true;
    driver.retry();
    finish(*updater);
    // One launch in all: the held attempt started nothing.
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(UpdateCycle, ACancelledDownloadChangesNothing) {
    ScriptedDriver driver;
    driver.cancelDownload = true;
    auto updater = makeUpdater(driver);
    updater->checkForUpdates();
    finish(*updater);
    // No "error" step: cancelling is a choice, not a failure.
    EXPECT_EQ(driver.steps, QStringList({"checking", "found", "download", "end"}));
    // Whatever was still on its way is not reported. Nothing says that no more
    // will come, so this watches for a late report for a short while.
    EXPECT_FALSE(QTest::qWaitFor([&] { return driver.steps.size() > 4; }, 200));
    EXPECT_EQ(current(), version("1.0"));
    EXPECT_FALSE(QFileInfo::exists(version("2.0")));
}

TEST_F(UpdateCycle, StartRefusesSettingsThatCannotWork) {
    ScriptedDriver driver;
    // The settings that each spoiler starts from. Every row changes a copy, so the changes do not
    // add up.
    SoftwareUpdater::Settings good;
    good.feedURL = QUrl("https://updates.wayvista.example/feed");
    good.publicKey = publisher.publicKey;
    good.installRoot = root();
    good.programPath = "bin/Wayvista";
    const std::function<void(SoftwareUpdater::Settings&)> spoilers[] = {
        [](SoftwareUpdater::Settings& s) { s.feedURL = QUrl("http://updates.wayvista.example/feed"); },
        [](SoftwareUpdater::Settings& s) { s.publicKey.chop(1); },
        [](SoftwareUpdater::Settings& s) { s.installRoot.clear(); },
    };
    for (const auto& spoil : spoilers) {
        SoftwareUpdater::Settings settings = good;
        spoil(settings);
        // The transport has default options and the relaunch callbacks are empty, as start() has
        // to refuse before either is needed.
        SoftwareUpdater updater(settings, UpdaterRecords(platform::defaults::Suite(home.filePath("defaults.json"))),
                                std::make_shared<NetworkTransport>(), driver, {});
        QString error;
        // The pointer for the message is optional; other tests call start() without it.
        EXPECT_FALSE(updater.start(&error));
        EXPECT_FALSE(error.isEmpty());
        // A refused start must not leave background checks switched on.
        EXPECT_FALSE(updater.backgroundChecksRun());
    }
}

} // namespace
