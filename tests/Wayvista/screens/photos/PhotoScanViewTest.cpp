// The "Find Places in My Photos" sheet through its widgets, over a Pictures
// folder of real JPEGs in a temporary home: start, progress, results, ticks,
// marking, a failed save, the denied state and the added folders.
#include "Wayvista/screens/photos/PhotoScanView.h"
#include "Wayvista/screens/photos/PhotoScanResults.h"
#include "Wayvista/screens/photos/PhotoScanTexts.h"
#include "platform/access/Announcement.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/screens/HostileScreens.h"
#include "tests/support/KeyboardHolder.h"
#include "tests/support/ScopedDefaultLocale.h"
#include "tools/photo-testdata/TestPhotos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wayvista;
using namespace std::chrono_literals;
using phototestdata::TestPhoto;

namespace {

// Drives the photo scan sheet with simulated clicks and keys and checks what it shows and what the
// model then holds. The fixture builds a model over a small catalogue with one place already
// visited, and each test writes its own JPEGs before it opens a view and starts a scan. The scan
// runs in the background, so tests wait for the page to change before they read the results. Some
// tests feed made-up matches straight to the results page, others check the text helpers alone,
// and the last lines register the results as a hostile-data screen.
sitemere::Place zoo(const char* id, const char* name, double latitude, double longitude) {
    sitemere::Place place = apptest::place(id, name);
    place.latitude = latitude;
    place.longitude = longitude;
    place.area = QStringLiteral("London");
    place.country = QStringLiteral("GB");
    return place;
}

// The order counts: one test takes Whipsnade by its index, places()[1]. The third entry,
// "visited", is the one SetUp gives a visit, so a scan that meets all three finds three places of
// which two are new.
sitemere::PlaceCatalog photoCatalog() {
    return sitemere::PlaceCatalog({zoo("london", "London Zoo", 51.5353, -0.1534),
                                   zoo("whipsnade", "Whipsnade Zoo", 51.8497, -0.5437),
                                   zoo("visited", "Chester Zoo", 53.2268, -2.8833)},
                                  QStringLiteral("1"), QStringLiteral("today"));
}

// Points the desktop's Pictures folder at a folder of the temporary home.
void setPicturesFolder(const QString& home, const QString& pictures) {
    // On Linux QStandardPaths reads the Pictures location from user-dirs.dirs in the configuration
    // folder. Only that file is written here. The Pictures folder itself is not created, which is
    // what the tests of a missing folder need.
    QDir().mkpath(home + QStringLiteral("/XDG_CONFIG_HOME"));
    QFile dirs(home + QStringLiteral("/XDG_CONFIG_HOME/user-dirs.dirs"));
    // In a helper, ASSERT leaves only the helper: the failure is recorded, but the calling test
    // goes on.
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
}

// Gives each test a fresh model, one earlier visit and a Pictures path, plus the steps the tests
// share. Tests write photos first, then call open(), then scanToResults(), because the scan reads
// the folder when the button is pressed.
class PhotoScanViewTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model = makeModel(StartupCatalogs::of(photoCatalog()));
        model->setUseMiles(false);
        // The time is 13 September 2020, earlier than any photo the tests write. The visit is
        // added behind the model's back, so the reload after it is what lets the model count this
        // place as already on the globe.
        addVisit("visited", sitemere::Date::fromUnixSeconds(1'600'000'000));
        model->reload(context());
        pictures = home() + QStringLiteral("/Pictures");
        setPicturesFolder(home(), pictures);
    }

    // Creates the Pictures folder on first use; a test that never calls this has no such folder.
    // Times carry the offset +01:00, so "2023:05:01 10:00:00" means 09:00 UTC.
    void photo(const QString& name, double latitude, double longitude, const QString& taken) {
        QDir().mkpath(pictures);
        ASSERT_TRUE(phototestdata::writeJpeg(pictures + QLatin1Char('/') + name,
                                             TestPhoto{latitude, longitude, taken, QStringLiteral("+01:00")}));
    }

    // Three photos: London Zoo twice, Whipsnade once and the visited zoo once.
    void threeZoos() {
        photo(QStringLiteral("a.jpg"), 51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"));
        // Some 13 metres from a.jpg, so both belong to London Zoo. It is the older of the two
        // though its name sorts later, so a first date taken from file order would be wrong.
        photo(QStringLiteral("b.jpg"), 51.5354, -0.1535, QStringLiteral("2023:05:01 10:00:00"));
        photo(QStringLiteral("c.jpg"), 51.8497, -0.5437, QStringLiteral("2022:07:04 09:00:00"));
        photo(QStringLiteral("d.jpg"), 53.2268, -2.8833, QStringLiteral("2021:01:02 12:00:00"));
    }

    // The view reports that it wants to close through a callback that only counts. The widget
    // therefore stays alive after a successful mark, and the tests can tell a close from a failed
    // save by the count.
    std::unique_ptr<PhotoScanView> open() {
        auto view =
            std::make_unique<PhotoScanView>(ScreenEnvironment{*model, context(), globe()}, [this] { ++dismissed; });
        view->resize(700, 760);
        view->show();
        return view;
    }

    // The button is checked straight after the click, before the event loop runs again, so its
    // starting state must be set by the click itself and not by the first progress report. The
    // wait then lets the background scan deliver its pages.
    void scanToResults(PhotoScanView& view) {
        QTest::mouseClick(view.startButton(), Qt::LeftButton);
        EXPECT_EQ(view.startButton()->text(), PhotoScanView::startingTitle);
        EXPECT_FALSE(view.startButton()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.currentPage() == view.results(); }, 15000));
        apptest::settle();
    }

    // Makes later visit inserts fail as a full disk might. The trigger is part of the database
    // file, so it still acts on the model's own connection after this one closes. Call it after
    // SetUp has stored its visit and after the scan, or the wrong step fails.
    void refuseVisits() {
        sqlite3* db = nullptr;
        const QString store = QDir(dataHome()).filePath(apptest::testGroup + QStringLiteral("/Wayvista.store"));
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON VisitEntry BEGIN SELECT RAISE(ABORT, 'full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }

    // Set in SetUp as a path only; photo() makes the folder.
    QString pictures;
    // Counts the close requests from views made by open().
    int dismissed = 0;
};

TEST_F(PhotoScanViewTest, AScanListsTheNewPlacesAndMarkingTheTickedOneDatesItByItsFirstPhoto) {
    threeZoos();
    auto view = open();
    scanToResults(*view);
    PhotoScanResults& results = *view->results();
    EXPECT_EQ(results.summaryText(),
              QStringLiteral("4 photos read, 4 with a location. 3 places found (1 already on your globe)."));
    // Three places were found and one was visited before, which leaves two to offer.
    ASSERT_EQ(results.newHits().size(), 2u);
    EXPECT_EQ(results.barText(), PhotoScanResults::nothingTickedText);
    EXPECT_EQ(results.markTitle(), QStringLiteral("Mark Visited"));
    EXPECT_FALSE(results.markButton()->isEnabled());
    // Return does nothing while nothing is ticked.
    QTest::keyClick(results.markButton(), Qt::Key_Return);
    // A disabled button must swallow the key. If Return passed on to some default action, the
    // sheet could close with nothing marked.
    EXPECT_EQ(dismissed, 0);

    QCheckBox* london = results.rowFor(QStringLiteral("london"));
    ASSERT_NE(london, nullptr);
    EXPECT_EQ(london->text(), QStringLiteral("London Zoo"));
    QTest::mouseClick(london, Qt::LeftButton);
    EXPECT_EQ(results.barText(), QStringLiteral("1 ticked"));
    EXPECT_EQ(results.markButton()->text(), QStringLiteral("Mark 1 Place Visited"));

    QTest::mouseClick(results.markButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(model->toast(), QStringLiteral("1 place marked as visited"));
    // Only the ticked place may gain a visit, so the test checks both the one that was ticked and
    // the one that was not.
    ASSERT_TRUE(model->log().visited(QStringLiteral("london")));
    EXPECT_FALSE(model->log().visited(QStringLiteral("whipsnade")));
    const auto& visits = model->records().at(QStringLiteral("london")).visits();
    ASSERT_EQ(visits.size(), 1u);
    // London Zoo has photos from June 2024 and May 2023. The visit takes the earlier one, and
    // 10:00 at +01:00 is 09:00 UTC.
    EXPECT_EQ(visits[0].date(), sitemere::Date::fromDateTime(QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)));
}

TEST_F(PhotoScanViewTest, TheResultIsAnnouncedOnceAsTheScanEnds) {
    threeZoos();
    QList<QString> heard;
    // Replaced before the view opens, so nothing said on opening is missed. The lambda refers to a
    // local list, so the previous announcer has to be put back before the test returns. A failed
    // wait inside scanToResults() leaves only that helper, so the restore still runs.
    const platform::access::Announcer previous =
        platform::access::setAnnouncer([&](QWidget*, const QString& text) { heard.append(text); });
    auto view = open();
    scanToResults(*view);
    const QString summary = view->results()->summaryText();
    // A second screen opened on the finished scan says nothing.
    auto again = open();
    apptest::settle();
    platform::access::setAnnouncer(previous);
    EXPECT_FALSE(summary.isEmpty());
    // Comparing the whole list proves both the wording and the count: a repeat from the second
    // view, or any progress message, would make it longer.
    EXPECT_EQ(heard, QList<QString>{summary});
}

TEST_F(PhotoScanViewTest, AFailedSaveKeepsTheSheetOpenWithItsTicks) {
    threeZoos();
    auto view = open();
    scanToResults(*view);
    PhotoScanResults& results = *view->results();
    QTest::mouseClick(results.tickAllButton(), Qt::LeftButton);
    EXPECT_EQ(results.markButton()->text(), QStringLiteral("Mark 2 Places Visited"));
    // Comes after the scan and the ticks, so the save is the only thing that can fail.
    refuseVisits();
    QTest::mouseClick(results.markButton(), Qt::LeftButton);
    apptest::settle();
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(model->toast(), AppModel::saveFailedToast);
    // The ticks are checked in the list, the bar and the row itself. A failed save must leave all
    // three alone, so that the user can try again without ticking anew.
    EXPECT_EQ(results.ticked().size(), 2u);
    EXPECT_EQ(results.barText(), QStringLiteral("2 ticked"));
    EXPECT_TRUE(results.rowFor(QStringLiteral("london"))->isChecked());
}

TEST_F(PhotoScanViewTest, TickAllTurnsIntoUntickAllAndAPlaceVisitedMeanwhileNoLongerCounts) {
    threeZoos();
    auto view = open();
    scanToResults(*view);
    PhotoScanResults& results = *view->results();
    EXPECT_EQ(results.tickAllButton()->text(), QStringLiteral("Tick All"));
    QTest::mouseClick(results.rowFor(QStringLiteral("london")), Qt::LeftButton);
    QTest::mouseClick(results.rowFor(QStringLiteral("whipsnade")), Qt::LeftButton);
    // The title follows the ticks and not the button's own clicks: both places were ticked one by
    // one, and with none left to tick it already offers the reverse.
    EXPECT_EQ(results.tickAllButton()->text(), QStringLiteral("Untick All"));
    EXPECT_EQ(results.barText(), QStringLiteral("2 ticked"));

    // Recorded elsewhere: the place leaves the list and the counts.
    model->addVisit(model->catalog().places()[1], std::nullopt, context());
    apptest::settle();
    // Whipsnade was ticked when it was recorded, so its tick goes with its row: 2 ticked become 1.
    // The summary still says 3 places found, but those already on the globe rise from 1 to 2.
    EXPECT_EQ(results.newHits().size(), 1u);
    EXPECT_EQ(results.barText(), QStringLiteral("1 ticked"));
    EXPECT_EQ(results.markButton()->text(), QStringLiteral("Mark 1 Place Visited"));
    EXPECT_EQ(results.summaryText(),
              QStringLiteral("4 photos read, 4 with a location. 3 places found (2 already on your globe)."));

    // The one place left is ticked, so the button still means Untick All and this click clears the
    // list.
    QTest::mouseClick(results.tickAllButton(), Qt::LeftButton);
    EXPECT_TRUE(results.ticked().isEmpty());
    EXPECT_EQ(results.barText(), PhotoScanResults::nothingTickedText);
}

// Uses the real sheet in the main window instead of open(), because the Done button belongs to the
// surrounding dialog and Return has to be tried with the focus there too.
TEST_F(PhotoScanViewTest, ReturnInTheSheetStartsTheScanWhereverTheFocusIs) {
    threeZoos();
    auto window = openWindow(storeReport);
    struct Case {
        const char* name;
        std::function<QWidget*(PhotoScanView&)> focus; // none: as the sheet opens
    };
    const Case cases[] = {
        {"as opened", [](PhotoScanView&) -> QWidget* { return nullptr; }},
        {"on Add Folder", [](PhotoScanView& view) -> QWidget* { return view.addFolderButton(); }},
        {"on Done",
         [](PhotoScanView& view) -> QWidget* {
             return view.window()->findChild<QPushButton*>(QStringLiteral("sheetDone"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model decides which sheet is shown. Each round opens a new one and clears it at the
        // end, so the widgets have to be looked up again every time.
        model->setSheet(AppSheet::photoScan());
        apptest::settle();
        auto* sheet = window->findChild<QDialog*>(QStringLiteral("sheet"));
        ASSERT_NE(sheet, nullptr);
        auto* view = sheet->findChild<PhotoScanView*>();
        ASSERT_NE(view, nullptr);
        sheet->activateWindow();
        // Focus can only be set and read reliably once the sheet's window holds the keyboard, so
        // this has to come before any setFocus().
        ASSERT_TRUE(testsupport::waitUntilHoldsKeyboard(sheet));
        if (QWidget* target = c.focus(*view))
            target->setFocus(Qt::TabFocusReason);
        apptest::settle();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes to whichever widget has the focus, as it would from a real keyboard.
        // Sending it to the start button would prove nothing about the other two cases.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        apptest::settle();
        // With the focus on Add Folder, Return must not press that button, so no folder chooser
        // may appear.
        EXPECT_EQ(view->findChild<QFileDialog*>(QStringLiteral("addFolderDialog")), nullptr);
        // Expected and not asserted, so a failing case still closes its sheet and the next one
        // starts afresh.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->currentPage() == view->results(); }, 15000));
        model->setSheet(std::nullopt);
        apptest::settle();
    }
}

// No photo() call comes before this, so the Pictures folder is missing and there are no added
// folders: the scan has nothing it can open. That is what leads to the denied page instead of
// results.
TEST_F(PhotoScanViewTest, AMissingPicturesFolderOffersAnotherFolderWhichTheNextScanReads) {
    const QString trips = home() + QStringLiteral("/Trips");
    QDir().mkpath(trips);
    ASSERT_TRUE(phototestdata::writeJpeg(trips + QStringLiteral("/zoo.jpg"),
                                         TestPhoto{51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"), {}}));
    QList<QString> heard;
    const platform::access::Announcer previous =
        platform::access::setAnnouncer([&](QWidget*, const QString& text) { heard.append(text); });
    auto view = open();
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->currentPage()->objectName() == QStringLiteral("denied"); }, 5000));
    EXPECT_NE(view->currentPage()->findChild<QLabel*>(), nullptr);
    // The keys stay on the sheet's buttons: what went wrong is read out once.
    apptest::settle();
    platform::access::setAnnouncer(previous);
    // Asserted because the checks below read the first entry, which an empty list does not have.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard.front().startsWith(PhotoScanView::deniedTitle + QStringLiteral(". ")))
        << heard.front().toStdString();
    // It names the folder it could not open, not the desktop's idea of one.
    EXPECT_TRUE(heard.front().contains(QStringLiteral(" can't open ") + pictures + QStringLiteral(". ")))
        << heard.front().toStdString();

    QPushButton* add = view->deniedAddFolderButton();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    // The click returns while the chooser is still open, so the test can find it and fill it in. A
    // chooser that ran its own blocking loop would never let the test get this far.
    auto* chooser = view->findChild<QFileDialog*>(QStringLiteral("addFolderDialog"));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isVisible());
    chooser->selectFile(trips);
    // QFileDialog declares accept() protected, while QDialog has it public. The call is virtual,
    // so the file dialog's own version still runs and takes the chosen folder.
    static_cast<QDialog*>(chooser)->accept(); // as its Open button does
    apptest::settle();
    EXPECT_EQ(model->photoFolders(), QStringList{trips});
    // Choosing a folder leads back to the introduction and does not start a scan by itself.
    EXPECT_EQ(view->currentPage()->objectName(), QStringLiteral("intro"));
    EXPECT_TRUE(view->startButton()->isEnabled());

    scanToResults(*view);
    // Pictures is still missing, but one folder that opens is enough to reach the results.
    EXPECT_EQ(view->results()->newHits().size(), 1u);
}

// Contrast with the denied page: here a second folder is readable, so the missing one is only
// mentioned in a note beside the results.
TEST_F(PhotoScanViewTest, AddedFoldersAreKeptAndScannedAndAnUnreadableOneIsSaidSo) {
    const QString trips = home() + QStringLiteral("/Trips");
    QDir().mkpath(trips);
    ASSERT_TRUE(phototestdata::writeJpeg(trips + QStringLiteral("/zoo.jpg"),
                                         TestPhoto{51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"), {}}));
    auto view = open();
    view->addFolder(trips);
    view->addFolder(trips);
    // Of the three calls only the first adds anything: the second repeats a folder and the third
    // is not an absolute path.
    view->addFolder(QStringLiteral("relative/folder"));
    EXPECT_EQ(model->photoFolders(), QStringList{trips});
    // The setting outlives the sheet.
    auto reread = makeModel(StartupCatalogs::of(photoCatalog()));
    EXPECT_EQ(reread->photoFolders(), QStringList{trips});

    // Pictures itself is missing: the scan goes on with what it can open,
    // and says which folder it could not.
    scanToResults(*view);
    EXPECT_EQ(view->results()->newHits().size(), 1u);
    auto* note = view->results()->findChild<QLabel*>(QStringLiteral("limitedNote"));
    ASSERT_NE(note, nullptr);
    // U+2028 is the Unicode line separator. It puts the folder on a line of its own without ending
    // the paragraph.
    EXPECT_EQ(note->text(),
              QStringLiteral("1 folder could not be opened, so its photos were skipped:\u2028") + pictures);
}

TEST_F(PhotoScanViewTest, APhotoThatFailsWithAnInputOutputErrorIsSaidNotToHaveBeenRead) {
    photo(QStringLiteral("a.jpg"), 51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"));
    // The kernel's view of the reading process's own memory answers a read
    // with EIO, for any user.
    QDir().mkpath(pictures + QStringLiteral("/Trips"));
    // The link has a .jpg name so that the scan takes it for a photo. It sits in a subfolder so
    // that the note can be seen to name the photo's own folder and not the top of the search.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), pictures + QStringLiteral("/Trips/broken.jpg")));
    auto view = open();
    scanToResults(*view);
    PhotoScanResults& results = *view->results();
    // The broken file is left out of the count: two files were met, but only one was read.
    EXPECT_EQ(results.summaryText(), QStringLiteral("1 photo read, 1 with a location. 1 place found."));
    auto* note = results.findChild<QLabel*>(QStringLiteral("unreadableNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("1 photo could not be read, so it was left out. It is in:\u2028") +
                                pictures + QStringLiteral("/Trips"));
    EXPECT_EQ(results.newHits().size(), 1u);
}

// Three photos that cannot be read are not "3 photos read": the sheet says
// how many could not be, and where, and claims nothing of them.
TEST_F(PhotoScanViewTest, PhotosWithoutReadPermissionAreSaidNotToHaveBeenRead) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        photo(QLatin1String(name), 51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"));
        // Permissions are taken away only after the file is written. The folder keeps its own, so
        // the files can still be listed, and removed along with the temporary home.
        ASSERT_EQ(::chmod(QFile::encodeName(pictures + QLatin1Char('/') + QLatin1String(name)).constData(), 0), 0);
    }
    // The superuser can read files whatever their mode, so this setup could not produce the
    // failure there.
    if (::access(QFile::encodeName(pictures + QStringLiteral("/a.jpg")).constData(), R_OK) == 0)
        GTEST_SKIP() << "this user may read any file";
    auto view = open();
    scanToResults(*view);
    PhotoScanResults& results = *view->results();
    EXPECT_EQ(results.summaryText(), QStringLiteral("0 photos read, 0 with a location. 0 places found."));
    auto* note = results.findChild<QLabel*>(QStringLiteral("unreadableNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
              QStringLiteral("3 photos could not be read, so they were left out. The first is in:\u2028") + pictures);
    auto* none = results.findChild<QLabel*>(QStringLiteral("placesEmpty"));
    ASSERT_NE(none, nullptr);
    // When photos were left out, the empty list says only that nothing was found among those read,
    // since the others might have shown a place.
    EXPECT_EQ(none->text(), PhotoScanResults::noneFoundAmongReadText);
    // The folder opened and only its files failed, so the note about unopened folders must stay
    // away.
    EXPECT_EQ(results.findChild<QLabel*>(QStringLiteral("limitedNote")), nullptr);
}

// Holds the first scan's worker fast from before its sheet closes until after the second scan has
// finished. A close that waited for the worker, or a second scan that queued behind it, would hang
// or time out here.
TEST_F(PhotoScanViewTest, ClosingTheSheetWhileReadingStopsTheScanAndTheNextSheetStartsAtTheIntroduction) {
    threeZoos();
    // Shared with the worker, which may outlive this test by a file or two.
    auto released = std::make_shared<std::atomic<bool>>(false);
    photoscan::Sources stuck = photoscan::Sources::standard();
    // The flag is captured by value as a shared pointer, so the function can go on reading it
    // safely after the test's locals are gone.
    stuck.readItem = [released](const platform::photos::PhotoLibrary& library, std::size_t index) {
        while (!*released)
            QThread::msleep(5);
        return library.item(index);
    };
    auto first = std::make_unique<PhotoScanView>(
        ScreenEnvironment{*model, context(), globe()}, [] {}, PhotoScan::Options{stuck, 100ms});
    first->show();
    QTest::mouseClick(first->startButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return first->currentPage()->objectName() == QStringLiteral("progress"); }, 5000));
    // Destroys the view while its worker is still blocked. The release comes only at the end of
    // the test, so this must return without waiting for that thread.
    first.reset();

    auto second = open();
    // A sheet that took up the abandoned scan would open on the progress page.
    EXPECT_EQ(second->currentPage()->objectName(), QStringLiteral("intro"));
    EXPECT_EQ(second->startButton()->text(), PhotoScanView::startTitle);
    scanToResults(*second);
    EXPECT_EQ(second->results()->newHits().size(), 2u);
    *released = true;
}

// Thousands of places would hold the window up for seconds if every row
// were made at once: a long list makes its rows as the view or the keyboard
// comes near them, and acts on every place all the same.
TEST_F(PhotoScanViewTest, ALongListMakesItsRowsAsTheyComeIntoViewOrTheKeyboardReachesThem) {
    constexpr int count = 400;
    std::vector<sitemere::PhotoMatch::PlaceHit> marked;
    // The results page stands alone here. Its callback receives the ticked places and answers
    // whether they were saved; keeping them lets the test count them at the end.
    PhotoScanResults results(*model, [&](const auto& hits) {
        marked = hits;
        return true;
    });
    sitemere::PhotoMatch::Result found;
    for (int i = 0; i < count; ++i) {
        sitemere::PhotoMatch::PlaceHit hit;
        // Padded to three digits, so 7 becomes "p007". The byte array needs a name of its own
        // because zoo() is handed pointers into it.
        const QByteArray id = QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        hit.place = zoo(id.constData(), id.constData(), 51.5, -0.15);
        hit.photoCount = 1;
        found.places.push_back(hit);
    }
    found.photosRead = found.photosWithLocation = count;
    results.setResult(found, false);
    results.resize(600, 700);
    results.show();
    results.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&results));
    apptest::settle();
    const int made = results.madeRows();
    // Enough rows to fill the view, but fewer than half of the 400. The exact number depends on
    // fonts and style, so only the bounds are checked.
    EXPECT_GE(made, 10);
    EXPECT_LT(made, count / 2);
    ASSERT_NE(results.rowFor(QStringLiteral("p000")), nullptr);
    // A row that has not been made has no widget, so rowFor() gives null. Callers have to allow
    // for that on long lists.
    EXPECT_EQ(results.rowFor(QStringLiteral("p399")), nullptr);

    // Tick All counts the rows not made yet, and they come ticked.
    QTest::mouseClick(results.tickAllButton(), Qt::LeftButton);
    EXPECT_EQ(results.markButton()->text(), QStringLiteral("Mark 400 Places Visited"));
    // The first of two places unticked by hand: 400 ticked become 399.
    QTest::mouseClick(results.rowFor(QStringLiteral("p000")), Qt::LeftButton);

    // Tab from the last row made goes on to the next place.
    const auto id = [](int index) { return QStringLiteral("p%1").arg(index, 3, 10, QLatin1Char('0')); };
    // Rows are made from the top without gaps, so the count gives the last index: with 30 rows
    // made it is 29, and Tab must then produce row 30.
    const int last = results.madeRows() - 1;
    results.rowFor(id(last))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Looked up only after the Tab, since the key press is what makes this row.
    QCheckBox* next = results.rowFor(id(last + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(next->isChecked());
    // The second place unticked, which leaves 398.
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_FALSE(next->isChecked());

    // Scrolled to its end, the list makes every row.
    QScrollBar* scroll = results.findChild<QScrollArea*>()->verticalScrollBar();
    // Each batch of new rows can move the end of the scroll range, so the bar is pushed to its
    // maximum again on every try until all 400 rows exist.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            scroll->setValue(scroll->maximum());
            return results.madeRows() == count;
        },
        10000));
    ASSERT_NE(results.rowFor(id(count - 1)), nullptr);
    // This row was made long after Tick All was pressed, so its tick has to come from the page's
    // own record and not from a widget.
    EXPECT_TRUE(results.rowFor(id(count - 1))->isChecked());
    // The list ends with its last row in view, not with empty room below it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Layout may still change the range after the jump. The position counts as final only
            // if it is still the maximum once the window has settled.
            scroll->setValue(scroll->maximum());
            apptest::settle();
            return scroll->value() == scroll->maximum();
        },
        5000));
    // visibleRegion() is empty for a widget that is scrolled wholly out of sight, so this shows
    // that the last row is really on screen.
    EXPECT_FALSE(results.rowFor(id(count - 1))->visibleRegion().isEmpty());
    QTest::mouseClick(results.markButton(), Qt::LeftButton);
    // All 400 were ticked and two were then unticked, p000 by mouse and one by Space, so 398 reach
    // the callback.
    EXPECT_EQ(marked.size(), std::size_t(count - 2));
}

// The keys go down the sheet as it reads: Tick All, each place, then the
// button under the list that marks them.
TEST_F(PhotoScanViewTest, TabGoesFromTickAllThroughThePlacesToTheMarkButton) {
    PhotoScanResults results(*model, [](const auto&) { return true; });
    sitemere::PhotoMatch::Result found;
    for (const char* id : {"p0", "p1", "p2"}) {
        sitemere::PhotoMatch::PlaceHit hit;
        hit.place = zoo(id, id, 51.5, -0.15);
        hit.photoCount = 1;
        found.places.push_back(hit);
    }
    found.photosRead = found.photosWithLocation = 3;
    results.setResult(found, false);
    results.resize(600, 700);
    results.show();
    results.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&results));
    apptest::settle();
    // Kept in the order the keys should follow, so the loop can compare each Tab with the next
    // entry.
    const std::vector<QWidget*> expected{results.tickAllButton(), results.rowFor(QStringLiteral("p0")),
                                         results.rowFor(QStringLiteral("p1")), results.rowFor(QStringLiteral("p2")),
                                         results.markButton()};
    // Tab skips disabled widgets, so without a tick the mark button would never be reached.
    QTest::mouseClick(results.rowFor(QStringLiteral("p0")), Qt::LeftButton); // the mark button takes keys once enabled
    expected.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Index 3 is the last place, p2, so going back from the button retraces the same path.
    EXPECT_EQ(QApplication::focusWidget(), expected[3]);
}

// Marking closes the sheet with the keyboard still on the mark button: it
// does not wander first over the rows the new visits take off the list.
TEST_F(PhotoScanViewTest, MarkingKeepsTheKeyboardOnTheMarkButtonUntilTheSheetCloses) {
    std::vector<QWidget*> focused;
    // Declared before it is filled because the callback has to reach the page it belongs to. The
    // callback runs only on marking, when the pointer is set.
    std::unique_ptr<PhotoScanResults> results;
    results = std::make_unique<PhotoScanResults>(*model, [&](const auto& hits) {
        for (const auto& hit : hits)
            addVisit(hit.place.id.toUtf8().constData(), std::nullopt);
        // This order makes the hard moment: the marked row leaves the list while the page is still
        // visible, and Qt could then hand the focus to another widget before the page hides.
        model->reload(context()); // the log changes, as marking changes it
        results->hide();          // and the sheet closes
        return true;
    });
    sitemere::PhotoMatch::Result found;
    sitemere::PhotoMatch::PlaceHit hit;
    hit.place = zoo("london", "London Zoo", 51.5353, -0.1534);
    hit.photoCount = 1;
    found.places.push_back(hit);
    found.photosRead = found.photosWithLocation = 1;
    results->setResult(found, false);
    results->resize(600, 700);
    results->show();
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
    apptest::settle();
    QTest::mouseClick(results->rowFor(QStringLiteral("london")), Qt::LeftButton);
    results->markButton()->setFocus(Qt::TabFocusReason);
    // Connected after the button has the focus, so that move is not recorded. A change to no
    // widget is ignored, because hiding the page takes the focus away in any case.
    const auto connection = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        if (now)
            focused.push_back(now);
    });
    QTest::keyClick(results->markButton(), Qt::Key_Space);
    QObject::disconnect(connection);
    EXPECT_TRUE(model->log().visited(QStringLiteral("london")));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(focused.empty()) << "the keyboard went to " << focused.front()->metaObject()->className();
}

// A scroll area is no stop of its own, before the scan or after it: it
// would only be silent.
TEST_F(PhotoScanViewTest, TabPassesNoScrollAreaOnTheIntroductionOrTheResults) {
    threeZoos();
    auto view = open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // The first round walks the introduction. The second scans first and walks the results in the
    // same view.
    for (const bool scanned : {false, true}) {
        SCOPED_TRACE(scanned);
        if (scanned)
            scanToResults(*view);
        view->startButton()->setFocus(Qt::TabFocusReason);
        if (scanned)
            view->results()->tickAllButton()->setFocus(Qt::TabFocusReason);
        QWidget* start = QApplication::focusWidget();
        // Tab goes round in a ring, so coming back to the starting widget means every stop was
        // seen. The limit of 20 ends the loop should the focus never return there.
        for (int pressed = 0; pressed < 20; ++pressed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            EXPECT_FALSE(qobject_cast<QScrollArea*>(stop)) << stop->objectName().toStdString() << " is a stop";
            if (stop == start)
                break;
        }
    }
}

TEST(PhotoScanTextsTest, TheSummaryInEnglish) {
    // Numbers are grouped by the default locale, so it is fixed for the length of the test: 1204
    // reads "1,204" whatever the machine's settings.
    const testsupport::ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    sitemere::PhotoMatch::Result result;
    result.photosRead = 1204;
    result.photosWithLocation = 873;
    result.places.resize(5);
    // The second argument is the number of new places. The difference is what the globe already
    // has: 5 found less 3 new gives 2.
    EXPECT_EQ(photoscantexts::summary(result, 3),
              QStringLiteral("1,204 photos read, 873 with a location. 5 places found (2 already on your globe)."));
    result.photosRead = 1;
    result.photosWithLocation = 1;
    result.places.resize(1);
    // With 1 found and 1 new nothing is left over, so the part in brackets is dropped.
    EXPECT_EQ(photoscantexts::summary(result, 1), QStringLiteral("1 photo read, 1 with a location. 1 place found."));
}

TEST(PhotoScanTextsTest, WhatWasLeftOutNamesTheFirstFolderOnALineOfItsOwn) {
    const testsupport::ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString folder = QStringLiteral("/home/ana/Pictures/Trips");
    struct Case {
        QString text;
        QString expected;
    };
    // The texts are made as this table is filled, so the English locale has to be in place before
    // it. The cases cover one and many, a number large enough to be grouped, and an empty folder
    // name, which drops the sentence about where the photos are.
    const Case cases[] = {
        {photoscantexts::unreadablePhotos(1, folder),
         QStringLiteral("1 photo could not be read, so it was left out. It is in:\u2028") + folder},
        {photoscantexts::unreadablePhotos(10026, folder),
         QStringLiteral("10,026 photos could not be read, so they were left out. The first is in:\u2028") + folder},
        {photoscantexts::unreadablePhotos(2, QString()),
         QStringLiteral("2 photos could not be read, so they were left out.")},
        {photoscantexts::unopenedFolders(1, folder),
         QStringLiteral("1 folder could not be opened, so its photos were skipped:\u2028") + folder},
        {photoscantexts::unopenedFolders(3, folder),
         QStringLiteral("3 folders could not be opened, so their photos were skipped. The first:\u2028") + folder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(PhotoScanTextsTest, DetailLinesAndRegionTitles) {
    // Fixes the country names and the date style as well as the numbers.
    const testsupport::ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    sitemere::PhotoMatch::PlaceHit hit;
    hit.place = zoo("london", "London Zoo", 51.5, 0);
    hit.photoCount = 1;
    hit.nearestKm = 0.2;
    // The caller supplies the distance format, so the text helper need not know whether miles or
    // kilometres are in use.
    const auto km = [](double value) { return QString::number(value, 'f', 1) + QStringLiteral(" km"); };
    // This hit has no first date, so the line starts with the photo count. The country is stored
    // as "GB" and shown by its name.
    EXPECT_EQ(photoscantexts::placeDetails(hit, km),
              QStringLiteral("1 photo \u00B7 0.2 km away \u00B7 London, United Kingdom"));
    hit.place.area.clear();
    hit.place.country.clear();
    hit.photoCount = 1234;
    // Noon in local time keeps the day at 1 June in whatever zone the test runs. With area and
    // country cleared, the last part and its dot disappear.
    hit.firstSeen = sitemere::Date::fromDateTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::LocalTime));
    EXPECT_EQ(photoscantexts::placeDetails(hit, km),
              QStringLiteral("First seen Jun 1, 2024 \u00B7 1234 photos \u00B7 0.2 km away"));

    const sitemere::GeoRegion state(QStringLiteral("XX-CA"), QStringLiteral("California"),
                                    sitemere::GeoRegion::Kind::state, {});
    // A state's title adds the country from the front of its code. "XX" stands for no country, so
    // the code itself is shown.
    EXPECT_EQ(photoscantexts::regionTitle(state), QStringLiteral("California, XX"));
    const sitemere::GeoRegion country(QStringLiteral("FR"), QStringLiteral("France (atlas)"),
                                      sitemere::GeoRegion::Kind::country, {});
    // The region's own name is "France (atlas)", yet the title reads "France", so it is not simply
    // the stored name.
    EXPECT_EQ(photoscantexts::regionTitle(country), QStringLiteral("France"));
}

// Registration happens while this constant is initialised, before main() runs. The function given
// here is only called later, when a screen is wanted, so it may use widgets although no
// application exists yet.
const bool registered =
    screenstest::registerHostileScreen("photo scan results", [](screenstest::HostileWorld& world) -> QWidget* {
        // A photo taken at the hostile place, so that its name and area show.
        static QTemporaryDir dir;
        // Static, so the folder and its photo remain until the program ends, well after this
        // function has returned the view that scanned them.
        const sitemere::Place& place = world.place();
        phototestdata::writeJpeg(dir.filePath(QStringLiteral("evil.jpg")),
                                 TestPhoto{place.latitude, place.longitude, QStringLiteral("2024:01:01 10:00:00"), {}});
        world.environment().model.setPhotoFolders({dir.path()});
        auto* view = new PhotoScanView(world.environment(), {});
        // click() works on a view that has not been shown, which is the case here.
        view->startButton()->click();
        (void)QTest::qWaitFor([&] { return view->currentPage() == view->results(); }, 15000);
        // The view has no parent, and the raw pointer goes to the caller. It is returned even if
        // the wait ran out, in whatever page it had reached.
        return view;
    });

} // namespace
