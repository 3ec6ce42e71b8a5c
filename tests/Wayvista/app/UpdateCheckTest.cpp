// "Check for Updates…": what it says for each kind of install, and the feed probe's outcomes.
#include "platform/updater/UpdateTransport.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/support/LocalHttpsServer.h"
#include "updates/view/UpdateBannerController.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

using apptest::settle;
using platform::updater::FeedProbe;
using platform::updater::FeedProbeResult;
using platform::updater::UpdateBackend;
using wayvista::Updater;

// Drives Updater with a chosen backend, probe function and hand-over callback, then reads its
// answer from the top-level windows. An updater from makeUpdater() sends no request: the probe's
// Done callback is kept in pending, and the test calls it with the outcome it wants. The last two
// tests run the real FeedProbe against a local HTTPS server and process events until it ends.
// Boxes left open would turn up in a later shownTexts(), so loops over cases close them each time
// round. Only the updater kind gets a feed address and key here.
UpdateBackend backendOf(UpdateBackend::Kind kind) {
    UpdateBackend backend;
    backend.kind = kind;
    if (kind == UpdateBackend::Kind::updater) {
        backend.feedURL = QUrl("https://updates.wayvista.example/feed.json");
        backend.publicKey = QByteArray(32, 'k');
    }
    return backend;
}

class UpdateCheck : public apptest::AppTest {
  protected:
    // Both callbacks capture the fixture and write to its members, so the updater must not outlive
    // the test; the tests hold it in a local variable.
    std::unique_ptr<Updater> makeUpdater(UpdateBackend backend) {
        return std::make_unique<Updater>(
            std::move(backend),
            [this](const QUrl& feed, FeedProbe::Done done) {
                probedFeeds.append(feed);
                // Only the newest callback is kept: a further probe replaces the one before.
                // Nothing calls it until the test does.
                pending = std::move(done);
                return FeedProbe::Cancel();
            },
            [this] { ++interactiveChecks; });
    }
    // "<window title> | <headline in the window> | <message>" of each answer on show.
    QStringList shownTexts() {
        // Events run first, so a box whose showing was still queued is counted and one on its way
        // out is not.
        settle();
        QStringList texts;
        // The object name keeps other message boxes out, such as the updater's own, which are
        // named "updaterResult". Two answers on show give two entries, so comparing with a list of
        // one also rules out a second box.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->objectName() == "updateCheckResult" && box->isVisible())
                texts << box->windowTitle() + " | " + box->text() + " | " + box->informativeText();
        return texts;
    }
    // The probe's "Checking for updates…" window, while it is on show.
    static QProgressDialog* checkingWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    static void closeBoxes() {
        // Goes by type, not by name, so it closes the updater's own message boxes as well.
        // Progress windows stay.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget))
                widget->close();
        settle();
    }
    void TearDown() override {
        // The boxes are closed while the base fixture is still set up.
        closeBoxes();
        apptest::AppTest::TearDown();
    }

    QList<QUrl> probedFeeds;
    // Lives in the fixture, so a test can still call it after the updater is gone.
    FeedProbe::Done pending;
    int interactiveChecks = 0;
};

TEST_F(UpdateCheck, CopiesThatDoNotUpdateThemselvesSaySoAndHowToGetUpdatesWithoutTheNetwork) {
    struct Case {
        UpdateBackend::Kind kind;
        const char* text;
        const char* guidance;
        bool perUserInstall = false;
    };
    // Two cases share a kind and a headline and differ only in perUserInstall, which alone picks
    // the guidance.
    const Case cases[] = {
        // Installed for this user already: only the feed is missing.
        {UpdateBackend::Kind::notConfigured, "Update checks are not set up for this copy of Wayvista.",
         "This copy was installed for you without an update feed: no feed address and key were given. To add them, "
         "install it again with \u201cscripts/install-for-user --feed-url https://\u2026 --public-key \u2026\u201d "
         "(or with WAYVISTA_UPDATE_FEED_URL and WAYVISTA_UPDATE_PUBLIC_KEY set); it then checks for updates about "
         "once a day.",
         true},
        {UpdateBackend::Kind::notConfigured, "Update checks are not set up for this copy of Wayvista.",
         "To get updates, install Wayvista from your distribution\u2019s packages, or install it for yourself with "
         "\u201cscripts/install-for-user\u201d from its source folder, giving an update feed address and key: that "
         "copy checks for updates about once a day."},
        {UpdateBackend::Kind::flatpak, "Updates for this copy of Wayvista come from Flatpak.",
         "Update it with your software centre or \u201cflatpak update\u201d."},
        {UpdateBackend::Kind::packageManager, "Updates for this copy of Wayvista come from your package manager.",
         "Update it with your package manager or software centre. A copy installed from source is updated by "
         "installing the new version the same way."},
    };
    for (const Case& c : cases) {
        UpdateBackend backend = backendOf(c.kind);
        backend.perUserInstall = c.perUserInstall;
        auto updater = makeUpdater(backend);
        updater->checkForUpdates();
        // Both texts go into one arg() call, so a percent sign in the first could not be taken for
        // the second's place.
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Check for Updates | %1 | %2")
                                                .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.guidance))});
        updater.reset();
        closeBoxes();
    }
    // Checked after the loop, so the counts cover all four cases together.
    EXPECT_TRUE(probedFeeds.isEmpty());
    EXPECT_EQ(interactiveChecks, 0);
}

TEST_F(UpdateCheck, TheDefaultBuildNeverOpensAConnection) {
    // The real backend choice for this test program: nothing in Info.json.
    auto updater = std::make_unique<Updater>(
        UpdateBackend::forRunningProgram(),
        [](const QUrl&, FeedProbe::Done) {
            // ADD_FAILURE() marks the test failed but does not leave the function, so the callback
            // still has to return a Cancel.
            ADD_FAILURE() << "the default build must not touch the network";
            return FeedProbe::Cancel();
        },
        [] { ADD_FAILURE() << "no updater to hand over to"; });
    EXPECT_EQ(updater->backend().kind, UpdateBackend::Kind::notConfigured);
    updater->checkForUpdates();
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(UpdateCheck, AFeedThatAnswersHandsOverToTheUpdaterOnce) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    // Asked again while the first probe is still out: it must join that check, not start a second
    // one.
    updater->checkForUpdates();
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(probedFeeds.size(), 1);
    EXPECT_EQ(probedFeeds.front(), QUrl("https://updates.wayvista.example/feed.json"));
    EXPECT_TRUE(updater->isChecking());
    ASSERT_TRUE(checkingWindow());
    EXPECT_EQ(checkingWindow()->labelText(), "Checking for updates\u2026");
    // The answer is handled within this call: the state and the count are checked right after it,
    // with no events run in between.
    pending(FeedProbeResult::reachable);
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(interactiveChecks, 1);
    EXPECT_TRUE(shownTexts().isEmpty());
    // The updater's own check shows its own window from here.
    EXPECT_EQ(checkingWindow(), nullptr);
}

TEST_F(UpdateCheck, AMissingFeedIsNotUpToDateAndAFailureSaysSo) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    pending(FeedProbeResult::nothingPublished);
    // The headline stands in the window itself, not only in its title bar.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Couldn\u2019t check for updates | Couldn\u2019t check for "
                                                       "updates | No update information was found at the update "
                                                       "address.")});
    // The first answer's box is still open here. As the list below has one entry again, a new
    // check must also take the old answer away.
    updater->checkForUpdates();
    ASSERT_EQ(probedFeeds.size(), 2);
    pending(FeedProbeResult::failed);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Couldn\u2019t check for updates | Couldn\u2019t check for "
                                                       "updates | Check your internet connection and try again.")});
    // Neither outcome may hand over: the updater's own check starts only after a reachable feed.
    EXPECT_EQ(interactiveChecks, 0);
}

TEST_F(UpdateCheck, AProbeEndingAfterTheServiceWentIsDropped) {
    auto updater = makeUpdater(backendOf(UpdateBackend::Kind::updater));
    updater->checkForUpdates();
    updater.reset();
    // The callback outlives the updater it reports to, so it has to notice that the updater is
    // gone and do nothing.
    pending(FeedProbeResult::reachable);
    EXPECT_EQ(interactiveChecks, 0);
}

// A transport on which any request fails the test. It never calls Done, so a request made by
// mistake would not appear to finish either.
class FailingTransport : public platform::updater::UpdateTransport {
  public:
    Cancel get(const QUrl& url, qint64, QIODevice*, Progress, Done) override {
        ADD_FAILURE() << "the default build must not fetch " << url.toString().toStdString();
        return [] {};
    }
};

TEST_F(UpdateCheck, TheDefaultBuildMakesNoUpdaterAndFetchesNothing) {
    auto updater = Updater::make(UpdateBackend::forRunningProgram(), std::make_shared<FailingTransport>(),
                                 [](const QUrl&, FeedProbe::Done) {
                                     ADD_FAILURE() << "no probe in the default build";
                                     return FeedProbe::Cancel();
                                 });
    // Without a configured feed make() still returns an updater that can answer checkForUpdates(),
    // but one with no controller behind it.
    EXPECT_EQ(updater->controller(), nullptr);
    updater->checkForUpdates();
    EXPECT_EQ(shownTexts().size(), 1);
    // value(0) gives an empty string if no box is shown, so the check fails instead of reading
    // past the end. "To get updates" is the guidance for a copy that is not a per-user install.
    EXPECT_TRUE(shownTexts().value(0).startsWith(
        "Check for Updates | Update checks are not set up for this copy of Wayvista. | To get updates"));
}

TEST_F(UpdateCheck, AFailureMentionsDailyChecksOnlyWhileTheyRun) {
    for (const bool running : {true, false}) {
        // The last argument tells the updater whether daily checks run. It is asked for through a
        // function, not passed as a plain value.
        auto updater = std::make_unique<Updater>(
            backendOf(UpdateBackend::Kind::updater),
            [this](const QUrl&, FeedProbe::Done done) {
                pending = std::move(done);
                return FeedProbe::Cancel();
            },
            [] {}, [running] { return running; });
        updater->checkForUpdates();
        pending(FeedProbeResult::failed);
        // The promise starts with a space because it is appended to the sentence: "… and try
        // again. Wayvista also checks …". With no daily checks the message ends at "again."
        const QString promise = running ? " Wayvista also checks on its own about once a day." : "";
        EXPECT_EQ(shownTexts(), QStringList{"Couldn\u2019t check for updates | Couldn\u2019t check for updates | Check "
                                            "your internet connection and try again." +
                                            promise});
        closeBoxes();
    }
}

TEST_F(UpdateCheck, TheUpToDateWindowPromisesChecksOnlyWhereTheyRun) {
    for (const bool running : {true, false}) {
        Updater updater(
            backendOf(running ? UpdateBackend::Kind::updater : UpdateBackend::Kind::notConfigured),
            [](const QUrl&, FeedProbe::Done) { return FeedProbe::Cancel(); }, [] {}, [running] { return running; });
        updater.previewUpdaterWindow(QStringLiteral("up-to-date"));
        settle();
        QMessageBox* shown = nullptr;
        // Searched by hand, since shownTexts() only knows boxes named "updateCheckResult".
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->objectName() == "updaterResult" && box->isVisible())
                shown = box;
        }
        ASSERT_TRUE(shown) << running;
        // Compares two booleans, so the promise must be there when checks run and must be absent
        // when they don't.
        EXPECT_EQ(shown->informativeText().contains("checks for updates on its own"), running)
            << shown->informativeText().toStdString();
        closeBoxes();
    }
}

// The desktop places the main window only once it is shown: the updater's
// windows wait for that, then sit centred on it.
TEST_F(UpdateCheck, TheUpdaterWindowsAreCentredOnTheMainWindowOnceItIsPlaced) {
    for (const QString& which : Updater::previewWindows()) {
        QWidget host;
        host.resize(900, 600);
        auto updater = makeUpdater(backendOf(UpdateBackend::Kind::notConfigured));
        updater->setParentWindow(&host);
        updater->previewUpdaterWindow(which);
        // The host is still hidden. Running events now gives a window that fails to wait the
        // chance to appear early, before the host is moved.
        settle();
        host.move(500, 300);
        host.show();
        QWidget* shown = nullptr;
        const QDeadlineTimer deadline(5000);
        // Looks again after each short turn of the event loop, for 5 seconds at most. A widget
        // without the updaterWindow property yields false and is passed over.
        while (!shown && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->property("updaterWindow").toBool())
                    shown = widget;
            }
        }
        ASSERT_TRUE(shown) << which.toStdString();
        settle();
        // Frame geometry includes the title bar and borders, so whole windows are compared, not
        // their contents.
        const QPoint offset = shown->frameGeometry().center() - host.frameGeometry().center();
        // Halving odd sizes can shift a centre by a pixel. An offset of 1,-1 has length 2 and
        // passes; 2,1 has length 3 and fails.
        EXPECT_LE(offset.manhattanLength(), 2)
            << which.toStdString() << " is off by " << offset.x() << "," << offset.y();
        // The updater holds a pointer to the host, so it goes first.
        updater.reset();
        closeBoxes();
    }
}

// The probe against a real HTTPS server on this machine, through the service.
TEST_F(UpdateCheck, TheFeedsAnswerDecidesWhatACheckDoes) {
    ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
    // The path names the status to answer with: a request for /404 has its slash cut off and gets
    // a 404. One server thus serves all the cases.
    testsupport::LocalHttpsServer server([](const testsupport::RecordedRequest& request) {
        return testsupport::CannedResponse{request.path.mid(1).toInt(), {}, {}};
    });
    FeedProbe::Options options;
    // The client has to trust the test certificate, or every case would end as a failed connection
    // whatever the status.
    options.ssl = testsupport::TestCertificate::shared().trustingClient();
    const QString failed = "Couldn\u2019t check for updates | Couldn\u2019t check for updates | Check your internet "
                           "connection and try again.";
    const QString missing = "Couldn\u2019t check for updates | Couldn\u2019t check for updates | No update "
                            "information was found at the update address.";
    // A 405 refuses the method but shows that something is there, so it counts as reachable like
    // 200. 404 and 410 mean nothing is published; the remaining statuses, 304 among them, count as
    // failures.
    const struct {
        const char* status;
        int interactiveChecks;
        QString shown;
    } cases[] = {
        {"405", 1, {}},     {"200", 1, {}},     {"404", 0, missing}, {"410", 0, missing},
        {"500", 0, failed}, {"403", 0, failed}, {"304", 0, failed},
    };
    for (const auto& c : cases) {
        UpdateBackend backend = backendOf(UpdateBackend::Kind::updater);
        backend.feedURL = server.url(QStringLiteral("/") + c.status);
        int checks = 0;
        Updater updater(
            backend,
            [&](const QUrl& feed, FeedProbe::Done done) { return FeedProbe::start(feed, std::move(done), options); },
            [&] { ++checks; });
        // The server keeps counting across cases, so each case looks at the difference: the two
        // calls below may add only one.
        const qsizetype before = server.requests().size();
        updater.checkForUpdates();
        // A second click while the probe is out sends nothing.
        updater.checkForUpdates();
        const QDeadlineTimer deadline(20000);
        // Ends as soon as the probe reports, or after 20 seconds. A probe that hangs then shows up
        // in the checks below rather than stalling the run.
        while (updater.isChecking() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(server.requests().size() - before, 1) << c.status;
        EXPECT_EQ(checks, c.interactiveChecks) << c.status;
        // An empty text in the table stands for no box at all, not for a box without words.
        EXPECT_EQ(shownTexts(), c.shown.isEmpty() ? QStringList{} : QStringList{c.shown}) << c.status;
        closeBoxes();
    }
}

// A server that takes the request and never answers would hold the probe
// until its timeout: the person sees the check at once and can stop it.
TEST_F(UpdateCheck, ACheckShowsAtOnceThatItIsCheckingAndCancelStopsTheRequest) {
    ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
    testsupport::LocalHttpsServer server([](const testsupport::RecordedRequest&) {
        testsupport::CannedResponse response;
        // The request is accepted and recorded but gets no answer, so the check can only end by
        // the cancel below or by the probe's timeout.
        response.silent = true;
        return response;
    });
    FeedProbe::Options options;
    options.ssl = testsupport::TestCertificate::shared().trustingClient();
    UpdateBackend backend = backendOf(UpdateBackend::Kind::updater);
    backend.feedURL = server.url("/feed");
    int checks = 0;
    // Declared after the server, the options and the counter its callbacks refer to, so it is
    // destroyed before them. That matters at the end, when the second check is still running.
    Updater updater(
        backend,
        [&](const QUrl& feed, FeedProbe::Done done) { return FeedProbe::start(feed, std::move(done), options); },
        [&] { ++checks; });
    updater.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([] { return checkingWindow() != nullptr; }, 5000));
    EXPECT_EQ(checkingWindow()->labelText(), "Checking for updates\u2026");
    // Cancelling before the request has arrived would prove nothing: no connection would be open,
    // and the later wait for zero would pass at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    ASSERT_EQ(server.openConnections(), 1);

    // Takes the first button found; the text is checked before the click to be sure it is the
    // right one.
    auto* cancel = checkingWindow()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The server's side is watched, so closing the window alone is not enough: the connection
    // itself has to drop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 5000));
    EXPECT_FALSE(updater.isChecking());
    EXPECT_EQ(checkingWindow(), nullptr);
    // The aborted request reports nothing: no failure, no handover.
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(checks, 0);

    // Nothing of the stopped check remains: the next one asks again.
    updater.checkForUpdates();
    // The count includes the cancelled request, so the new one makes it 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 5000));
    EXPECT_TRUE(updater.isChecking());
    EXPECT_TRUE(checkingWindow());
}

} // namespace
