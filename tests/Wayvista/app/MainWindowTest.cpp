/*
 * Drives the whole main window against the fixture's model and store, and checks the command-line
 * parser on its own. A window test changes the model or triggers a named command, calls settle()
 * where the effect arrives later, then finds widgets by object name and compares them with the
 * model. Some tests swap the fixture's model or container, and do so before the window that uses
 * it is opened. The data bundle's path is shared by the whole process, so a test that redirects it
 * puts it back as soon as its files have been read.
 */
#include "AppFixture.h"
#include "PlacesData/DataBundle.h"
#include "PlacesData/PlacesData.h"
#include "Wayvista/app/AppCommands.h"
#include "Wayvista/app/Application.h"
#include "Wayvista/app/MoreAppsWindow.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/NoticeBar.h"
#include "Wayvista/root/RootView.h"
#include "Wayvista/root/SheetRouter.h"
#include "Wayvista/root/ToastView.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/kit/SheetChrome.h"
#include "moreapps/view/MoreAppsListView.h"
#include "platform/gl/GlSupport.h"
#include "tests/support/FolderFiles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <unistd.h>

using namespace apptest;
using wayvista::AppSheet;

namespace {

// Collects the dialogs named "sheet" at any depth below the window. Hidden ones are left out, so a
// sheet that was closed but still exists as a child does not count as open.
std::vector<QDialog*> visibleSheets(const QWidget& window) {
    std::vector<QDialog*> sheets;
    for (QDialog* dialog : window.findChildren<QDialog*>(QStringLiteral("sheet"))) {
        if (dialog->isVisible())
            sheets.push_back(dialog);
    }
    return sheets;
}

// Finds a command by its name. An unknown name is recorded as a failure, but EXPECT_TRUE lets the
// test run on and null is returned, which is why the table of sheet commands asserts on the result
// before using it.
QAction* action(const wayvista::MainWindow& window, const char* name) {
    QAction* found = window.commands()->action(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

} // namespace

TEST_F(AppTest, WindowOpensAtItsDefaultSizeAndRefusesToShrink) {
    auto window = openWindow(storeReport);
    EXPECT_EQ(window->objectName(), "main");
    EXPECT_EQ(window->windowTitle(), "Wayvista");
    EXPECT_EQ(window->size(), QSize(1440, 900));

    // Asks for less than the minimum in both directions; the window has to stop at 980 by 640 or
    // more instead of taking 500 by 300.
    window->resize(500, 300);
    settle();
    EXPECT_GE(window->width(), 980);
    EXPECT_GE(window->height(), 640);
    // Lightness runs from 0 to 255. A background of at most 79 and text of at least 181 keep the
    // two more than 100 apart.
    EXPECT_LT(wayvista::darkPalette().color(QPalette::Window).lightness(), 80);
    EXPECT_GT(wayvista::darkPalette().color(QPalette::WindowText).lightness(), 180);
}

TEST_F(AppTest, AtTheSmallestWindowTheGlobeTitleReadsInFull) {
    auto window = openWindow(storeReport);
    window->resize(980, 640);
    settle();
    EXPECT_EQ(window->width(), 980); // the smallest window is no wider than before
    auto* title = window->findChild<QLabel*>(QStringLiteral("globeTitle"));
    ASSERT_TRUE(title);
    // Switching cruises changes the title's text, so the width is measured for both. A label
    // narrower than its text's advance would cut the words off.
    for (const bool cruises : {false, true}) {
        model->setCruisesShown(cruises);
        settle();
        EXPECT_EQ(title->text(), cruises ? "Cruises" : "Everything");
        EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text()));
    }
}

TEST_F(AppTest, WithoutOpenGLTheGlobeGivesWayToAPlainNotice) {
    // The test platform here has no OpenGL, which used to crash the first paint.
    if (platform::gl::sceneContextAvailable())
        GTEST_SKIP() << "this display offers OpenGL";
    auto window = openWindow(storeReport);
    settle();
    QWidget* globe = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(globe);
    // Whatever fills the globe's place carries the same object name, so finding it proves little.
    // The cast comes back null when the widget is not a GlobeView, which shows that the notice
    // stands there.
    EXPECT_FALSE(qobject_cast<wayvista::GlobeView*>(globe));
    EXPECT_TRUE(globe->isVisible());
}

TEST_F(AppTest, ShowEverythingClearsCruiseThenHidesCruisesThenClearsFocus) {
    // After the first reload, which drops a selection of no stored cruise.
    auto window = openWindow(storeReport);
    // Focus, cruises and a selected cruise are all set first, so that the command has something to
    // clear at each of its three steps.
    model->setFocus(sitemere::CollectionID::zoos());
    model->setCruisesShown(true);
    model->setSelectedCruiseID(QUuid::createUuid());

    // The listeners are connected after the setup above, so the list holds the changes made by the
    // command and none from the preparation.
    QStringList changes;
    QObject::connect(&model->selection(), &wayvista::Selection::selectedCruiseIDChanged,
                     [&] { changes << "selectedCruise"; });
    QObject::connect(&model->selection(), &wayvista::Selection::cruisesShownChanged,
                     [&] { changes << "cruisesShown"; });
    QObject::connect(&model->selection(), &wayvista::Selection::focusChanged, [&] { changes << "focus"; });

    QAction* showEverything = action(*window, "showEverything");
    EXPECT_EQ(showEverything->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    showEverything->trigger();

    // Comparing the whole list fixes the order and also the number of signals: a second "focus" or
    // a missing "cruisesShown" would fail as surely as a swap.
    EXPECT_EQ(changes, QStringList({"selectedCruise", "cruisesShown", "focus"}));
    EXPECT_FALSE(model->selectedCruiseID());
    EXPECT_FALSE(model->cruisesShown());
    EXPECT_FALSE(model->focus());
}

TEST_F(AppTest, ShowCruisesClearsTheCruiseEvenWhenCruisesAreShown) {
    auto window = openWindow(storeReport);
    model->setCruisesShown(true);
    model->setSelectedCruiseID(QUuid::createUuid());
    // Confirms that the selection took hold. Without this, the check after the trigger could pass
    // although the command had cleared nothing.
    ASSERT_TRUE(model->selectedCruiseID());
    QAction* showCruises = action(*window, "showCruises");
    EXPECT_EQ(showCruises->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    showCruises->trigger();
    EXPECT_FALSE(model->selectedCruiseID());
    // The command sets cruises as shown rather than toggling them: they were on before the trigger
    // and have to be on after it.
    EXPECT_TRUE(model->cruisesShown());
}

// Runs the commands one after another without closing anything in between, so from the second row
// on each command meets the sheet that the row before it left open.
TEST_F(AppTest, SheetCommandsSetTheirSheetWhateverWasOpen) {
    struct Case {
        const char* action;
        const char* shortcut;
        AppSheet sheet;
    };
    // Two commands may lead to one sheet: "findPlacesInPhotos" and "photosHelp" both expect the
    // photo scan. "newCruise" opens the cruise editor with no cruise given.
    const Case cases[] = {
        {"bucketList", "Ctrl+B", AppSheet::bucket()},
        {"badges", "Ctrl+Shift+G", AppSheet::badges()},
        {"yearInReview", "", AppSheet::recap()},
        {"share", "Ctrl+Shift+S", AppSheet::share()},
        {"findPlacesInPhotos", "", AppSheet::photoScan()},
        {"newCruise", "Ctrl+Shift+N", AppSheet::cruiseEditor(std::nullopt)},
        {"photosHelp", "", AppSheet::photoScan()},
        {"sourcesHelp", "", AppSheet::sources()},
        {"settings", "Ctrl+,", AppSheet::settings()},
    };
    auto window = openWindow(storeReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* command = action(*window, c.action);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
        command->trigger();
        settle();
        EXPECT_EQ(model->sheet(), c.sheet);
        // The model holds one sheet, and the screen has to agree: the earlier dialog must be gone,
        // not left showing beneath the new one.
        EXPECT_EQ(visibleSheets(*window).size(), 1u);
    }
}

// A toggle's title names what the next trigger will bring, not what is showing now. With the list
// hidden it reads "Show &List", and once the list is up it reads "Show &Globe".
TEST_F(AppTest, StateDependentTitlesFollowTheModel) {
    auto window = openWindow(storeReport);
    QAction* list = action(*window, "toggleList");
    QAction* look = action(*window, "toggleLook");
    EXPECT_EQ(list->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(look->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));

    EXPECT_EQ(list->text(), "Show &List");
    // The title is read straight after the trigger, with no settle() between, so it has to change
    // within the same call.
    list->trigger();
    EXPECT_TRUE(model->showList());
    EXPECT_EQ(list->text(), "Show &Globe");
    list->trigger();
    EXPECT_EQ(list->text(), "Show &List");

    EXPECT_EQ(look->text(), "&Night Lights");
    look->trigger();
    EXPECT_EQ(model->look(), wayvista::GlobeLook::night);
    EXPECT_EQ(look->text(), "&Blue Marble");
    look->trigger();
    EXPECT_EQ(model->look(), wayvista::GlobeLook::day);
    EXPECT_EQ(look->text(), "&Night Lights");
}

TEST_F(AppTest, TheBadgesSheetOpensOnceWithDoneAndClosesThroughTheModel) {
    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::badges());
    settle();
    auto sheets = visibleSheets(*window);
    ASSERT_EQ(sheets.size(), 1u);
    QDialog* badges = sheets.front();
    EXPECT_EQ(badges->windowTitle(), "Badges");
    // Window modality blocks the window that owns the sheet and leaves other windows of the
    // program usable.
    EXPECT_EQ(badges->windowModality(), Qt::WindowModal);
    auto* chrome = badges->findChild<wayvista::kit::SheetChrome*>();
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->title(), "Badges");
    EXPECT_EQ(chrome->doneButton()->text(), "Done");

    // Asking for the sheet that is already open must keep it. The comparison is by pointer, so a
    // new Badges dialog in place of the old one would fail.
    model->setSheet(AppSheet::badges());
    settle();
    EXPECT_EQ(visibleSheets(*window), std::vector<QDialog*>{badges});

    // Another sheet takes its place.
    model->setSheet(AppSheet::bucket());
    settle();
    sheets = visibleSheets(*window);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.front()->windowTitle(), "Bucket List");

    // Done has to clear the model's sheet as well as close the dialog; otherwise the model would
    // still name a sheet that nobody sees.
    sheets.front()->findChild<wayvista::kit::SheetChrome*>()->doneButton()->click();
    settle();
    EXPECT_FALSE(model->sheet());
    EXPECT_TRUE(visibleSheets(*window).empty());

    // Closed by the user rather than by "Done".
    model->setSheet(AppSheet::sources());
    settle();
    ASSERT_EQ(visibleSheets(*window).size(), 1u);
    // reject() is the path that Escape takes in a QDialog. It goes past the Done button, so the
    // model must learn of the closing from the dialog itself.
    visibleSheets(*window).front()->reject();
    settle();
    EXPECT_FALSE(model->sheet());
}

TEST_F(AppTest, ThePlaceSheetOfAnUnknownPlaceHasNoContent) {
    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::place(QStringLiteral("nowhere")));
    settle();
    auto sheets = visibleSheets(*window);
    ASSERT_EQ(sheets.size(), 1u);
    // An id that the catalog does not know still opens a sheet with its chrome, but the chrome's
    // content is null, so code that reads content() must allow for that.
    EXPECT_FALSE(sheets.front()->findChild<wayvista::kit::SheetChrome*>()->content());
}

TEST_F(AppTest, TheInspectorShowsTheSelectionAndHidesWithoutLosingIt) {
    auto window = openWindow(storeReport);
    wayvista::InspectorPanel* inspector = window->rootView()->inspector();
    EXPECT_FALSE(inspector->isVisible());

    // Selecting a place is enough to bring the panel up; the test does not touch showDetail
    // itself.
    model->setSelectedPlaceID(QStringLiteral("z2"));
    settle();
    EXPECT_TRUE(inspector->isVisible());
    // The panel may take any width between its two limits, so the test names no exact figure.
    EXPECT_GE(inspector->width(), wayvista::InspectorPanel::minimumWidth);
    EXPECT_LE(inspector->width(), wayvista::InspectorPanel::maximumWidth);
    const auto* name = inspector->content()->findChild<QLabel*>(QStringLiteral("placeName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "San Diego Zoo");

    // Closing turns off showDetail and leaves the selection alone, so the same place can be shown
    // again without being chosen anew.
    inspector->findChild<QToolButton*>(QStringLiteral("closeInspector"))->click();
    settle();
    EXPECT_FALSE(model->showDetail());
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z2"));
}

TEST_F(AppTest, TheRootViewReloadsWhenShownWhenCountsChangeAndWhenActive) {
    // The window is built by hand rather than with openWindow, so that the counter is connected
    // before the window is first shown and catches the reload that showing causes.
    auto window =
        std::make_unique<wayvista::MainWindow>(*model, context(), globe(), storeReport, wayvista::Updater::shared());
    int reloads = 0;
    QObject::connect(window->rootView(), &wayvista::RootView::reloaded, [&] { ++reloads; });
    settle();
    EXPECT_EQ(reloads, 0);
    window->show();
    settle();
    // Shown once; the first window of a process may also make it active.
    EXPECT_GE(reloads, 1);
    // Later checks count from here because the number so far may vary. If showing gave 1, the
    // added visit must make it 2 and activation 3.
    const int shown = reloads;

    // A record saved outside the model's operations: the count changes.
    addVisit("z1", std::nullopt);
    settle();
    // The exact count matters: one added record leads to one reload, not to a series of them.
    EXPECT_EQ(reloads, shown + 1);
    EXPECT_EQ(model->records().count(QStringLiteral("z1")), 1u);

    // The state changes are emitted by hand, since a test cannot rely on the desktop to switch
    // programs. Going inactive must not reload; becoming active must, and before the emit returns.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(reloads, shown + 1);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(reloads, shown + 2);
}

TEST_F(AppTest, TheToastShowsEachNewTextForItsOwnWait) {
    auto window = openWindow(storeReport);
    wayvista::ToastView* toast = window->rootView()->toast();
    auto* wait = toast->findChild<QTimer*>(QStringLiteral("toastWait"));
    ASSERT_TRUE(wait);
    // The wait is in milliseconds, so a toast stays for 2.6 seconds. The test checks the timer's
    // setting instead of sitting through it.
    EXPECT_EQ(wait->interval(), 2600);
    EXPECT_FALSE(toast->isVisible());

    // There is no settle() after this call: the toast has to be visible with its timer running by
    // the time setToast returns.
    model->setToast(QStringLiteral("Bronx Zoo added"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), "Bronx Zoo added");
    EXPECT_TRUE(wait->isActive());
    // Keeps the toast clear of the lower edge. In a root view 800 high its bottom must lie above
    // 780.
    EXPECT_LT(toast->geometry().bottom(), window->rootView()->height() - 20);

    // Clearing the text has to stop the timer too, or an old wait could run out during a later
    // toast and cut it short.
    model->setToast(std::nullopt);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_FALSE(wait->isActive());
}

TEST_F(AppTest, AStoreInMemoryIsPointedOutAndPublishesNothing) {
    // With no group name there is no folder for a store, so the records go to memory. Just the
    // report is handed to the window; the fixture's own container stays in place.
    auto inMemory = records::openModelContainer({QString(), dataHome(), false});
    ASSERT_TRUE(inMemory.report.inMemory());
    auto window = openWindow(inMemory.report);
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("storeNotice"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().startsWith("Nothing will be kept this time"));
    EXPECT_TRUE(bar->text().contains("No application group is configured")) << bar->text().toStdString();

    // The store on disk opened: no bar.
    auto normal = openWindow(storeReport);
    EXPECT_FALSE(normal->findChild<wayvista::NoticeBar*>(QStringLiteral("storeNotice")));
    EXPECT_FALSE(normal->findChild<wayvista::NoticeBar*>(QStringLiteral("catalogNotice")));
}

// A store in a folder that cannot be written, opened as the program opens
// it: its records are shown under the bar that says nothing will be kept,
// saving is refused, and the folder stays exactly as it was.
TEST_F(AppTest, AStoreInAFolderThatCannotBeWrittenShowsItsRecordsAndIsLeftAsItWas) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    // Both visits are saved while the folder can still be written. The container is then released,
    // so that what shows up later has been read back from disk.
    addVisit("z1", std::nullopt);
    addVisit("z2", std::nullopt);
    container.reset();
    const QString folder = QDir(dataHome()).filePath(apptest::testGroup);
    // Read and execute allow the folder to be listed and entered; without the write bit, no file
    // can be created in it or removed from it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Taken after the permissions change and before the store is reopened, so that opening,
    // showing and the refused save all fall between the two listings.
    const auto before = testsupport::filesIn(folder);

    auto opened = records::openModelContainer({apptest::testGroup, dataHome(), false});
    ASSERT_TRUE(opened.container);
    // The fixture's container was emptied above and now takes the reopened one, before the window
    // is opened on it.
    container = std::move(opened.container);
    auto window = openWindow(opened.report);
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("storeNotice"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->text().startsWith("Nothing will be kept this time")) << bar->text().toStdString();
    EXPECT_TRUE(bar->text().contains("your records are shown as they were stored")) << bar->text().toStdString();
    auto* screen = window->findChild<wayvista::GlobeScreen*>();
    ASSERT_TRUE(screen);
    // The count may arrive after the window opens, so the test waits for it. Both stored visits
    // must be counted, which makes 2 of 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->subtitle() == QStringLiteral("2 of 2 \u00B7 100%"); }));

    // An empty toast beforehand means that the text found afterwards was set by the refused save.
    model->setToast(std::nullopt);
    EXPECT_FALSE(model->addVisit(*model->catalog().place(QStringLiteral("z1")), std::nullopt, context()));
    EXPECT_EQ(model->toast(), wayvista::AppModel::saveFailedToast);
    // The refused visit must not linger in the model: "z1" keeps the one visit it had, where a
    // leftover would make it 2.
    EXPECT_EQ(model->records().count(QStringLiteral("z1")), 1u);
    EXPECT_EQ(screen->subtitle(), QStringLiteral("2 of 2 \u00B7 100%"));

    // The window goes before the container it works on, and both go before the folder is listed,
    // so anything written while closing would be noticed as well.
    window.reset();
    container.reset();
    EXPECT_EQ(testsupport::filesIn(folder), before);
    // Write permission has to return at the end, because files in a folder without it cannot be
    // deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(AppTest, AMissingOrDamagedPlaceCatalogIsCalledWhatItIs) {
    // A bundle of real files: the ports are sound, the places missing or garbage.
    const auto shipped = placesdata::bundlePath();
    ASSERT_TRUE(shipped);
    struct Case {
        const char* what;
        // Null means that no file is written. The garbage is given with its length of 10 because
        // its first byte is zero, where a plain C string would end.
        std::optional<QByteArray> places;
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "places.json: no such file"},
        {"garbage", QByteArray("\x00\x13garbage{", 10), "places.json is damaged"},
    };
    for (const Case& c : cases) {
        QTemporaryDir bundle;
        // Real ports are copied in, so that the places are the one thing wrong with the bundle.
        ASSERT_TRUE(QFile::copy(QDir(*shipped).filePath("ports.json"), bundle.filePath("ports.json")));
        if (c.places) {
            QFile file(bundle.filePath("places.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file object ends with this block, which flushes and closes it before the
            // catalogs are read.
            file.write(*c.places);
        }
        placesdata::setBundlePathForTesting(bundle.path());
        wayvista::StartupCatalogs catalogs = wayvista::StartupCatalogs::fromBundle();
        // The catalogs are already in memory, so the path can go back before any expectation has
        // the chance to end the test early.
        placesdata::setBundlePathForTesting(std::nullopt);
        model = makeModel(std::move(catalogs));
        auto window = openWindow(storeReport);
        auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("catalogNotice"));
        ASSERT_TRUE(bar) << c.what;
        EXPECT_TRUE(bar->text().startsWith("The place catalog could not be loaded, so no places can be shown: "))
            << bar->text().toStdString();
        EXPECT_TRUE(bar->text().contains(QLatin1String(c.reason))) << bar->text().toStdString();
        // A damaged file must not be reported as missing. The second condition limits this to the
        // garbage case, since in the other one the file really is absent.
        EXPECT_FALSE(bar->text().contains("missing") && c.places) << bar->text().toStdString();
        // Released before the next pass puts a new model in place of the one this window was
        // given.
        window.reset();
    }
}

TEST_F(AppTest, ARegionFileThatCannotBeLoadedIsPointedOutWhenAMapNeedsIt) {
    auto window = openWindow(storeReport);
    // Opening a window does not need the borders, so at this point there is nothing to report.
    EXPECT_FALSE(window->findChild<wayvista::NoticeBar*>(QStringLiteral("regionsNotice")));
    // A map loads the borders on a thread of its own, from a damaged file.
    QTemporaryDir bundle;
    QFile garbage(bundle.filePath("regions.json"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("{\"format\": 1, \"countries\": [");
    // This file object lives until the end of the test, so it has to be closed by hand for its
    // bytes to be on disk when the loader reads them.
    garbage.close();
    placesdata::setBundlePathForTesting(bundle.path());
    // result() waits for the worker thread, so the load is over before the path is put back. The
    // damaged file must yield no atlas.
    EXPECT_FALSE(QtConcurrent::run(&placesdata::loadRegionAtlas).result());
    placesdata::setBundlePathForTesting(std::nullopt);
    // The failure happened on another thread; the window gets its chance to hear of it here.
    settle();
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("regionsNotice"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().startsWith("Country and state borders can't be drawn on the maps: "))
        << bar->text().toStdString();
    EXPECT_TRUE(bar->text().contains("regions.json is damaged")) << bar->text().toStdString();

    // Once the file loads again, a new window has no such bar.
    ASSERT_TRUE(placesdata::loadRegionAtlas());
    window.reset();
    window = openWindow(storeReport);
    EXPECT_FALSE(window->findChild<wayvista::NoticeBar*>(QStringLiteral("regionsNotice")));
}

TEST_F(AppTest, WithoutTheDataBundleTheWindowOpensWithANoticeAndEmptyCatalogs) {
    placesdata::setNoBundleForTesting();
    wayvista::StartupCatalogs catalogs = wayvista::StartupCatalogs::fromBundle();
    placesdata::setBundlePathForTesting(std::nullopt);
    // Both catalogs must exist and be empty, so that the window can open without places or ports.
    // They are checked before the move below hands them to the model.
    EXPECT_TRUE(catalogs.places.places().empty());
    EXPECT_TRUE(catalogs.ports.ports().empty());
    model = makeModel(std::move(catalogs));
    auto window = openWindow(storeReport);
    EXPECT_TRUE(window->isVisible());
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("catalogNotice"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().startsWith("The place catalog could not be loaded")) << bar->text().toStdString();
    EXPECT_TRUE(bar->text().contains(QLatin1String(placesdata::missingBundleMessage))) << bar->text().toStdString();
    EXPECT_TRUE(window->close());
}

TEST_F(AppTest, TheDefaultBuildSaysUpdateChecksAreNotSetUp) {
    auto window = openWindow(storeReport);
    action(*window, "checkForUpdates")->trigger();
    // The second request, made while the first answer may still be open, must not stack another
    // box on it: one is expected below.
    action(*window, "checkForUpdates")->trigger();
    settle();
    const auto boxes = window->findChildren<QMessageBox*>(QStringLiteral("updateCheckResult"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->text(), "Update checks are not set up for this copy of Wayvista.");
    boxes.front()->accept();
    settle();
}

// The settings' button asks the window's updater, as the menu command does.
TEST_F(AppTest, TheSettingsButtonChecksForUpdatesThroughTheWindowsUpdater) {
    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::settings());
    settle();
    const auto sheets = visibleSheets(*window);
    ASSERT_EQ(sheets.size(), 1u);
    // The button has the same object name as the menu command, so it is looked up within the sheet
    // and by button type.
    auto* button = sheets.front()->findChild<QAbstractButton*>(QStringLiteral("checkForUpdates"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    const auto boxes = window->findChildren<QMessageBox*>(QStringLiteral("updateCheckResult"));
    // Finding one box with the same words as for the menu command shows that the click led to the
    // same answer.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->text(), "Update checks are not set up for this copy of Wayvista.");
    boxes.front()->accept();
    settle();
}

// A sheet asked for before the window is on screen (at the start) opens over
// the window where it stands, not where the window was before it was placed.
TEST_F(AppTest, ASheetAskedForBeforeTheWindowShowsOpensOverIt) {
    // Built directly, because this test needs a window that is not on screen yet.
    wayvista::MainWindow window(*model, context(), globe(), storeReport, wayvista::Updater::shared());
    wayvista::SheetRouter* router = window.rootView()->sheetRouter();
    model->setSheet(wayvista::AppSheet::sources());
    settle();
    // Before the window shows, the router may have no sheet or a hidden one; a visible one would
    // be too early.
    EXPECT_FALSE(router->currentSheet() && router->currentSheet()->isVisible());
    // Moves the window away from where it stood when the sheet was asked for, so a sheet placed by
    // the old position would be found out.
    window.move(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router->currentSheet() && router->currentSheet()->isVisible(); }));
    const QRect sheet = router->currentSheet()->geometry();
    // Two pixels are left for rounding. A window 1440 wide with its left edge at 300 has its
    // centre at 1019, so the sheet's may lie from 1017 to 1021.
    EXPECT_NEAR(sheet.center().x(), window.geometry().center().x(), 2);
    EXPECT_GE(sheet.top(), window.geometry().top());
    router->currentSheet()->close();
    settle();
}

TEST_F(AppTest, TheMoreAppsCommandShowsOneWindow) {
    auto window = openWindow(storeReport);
    QAction* moreApps = action(*window, "moreApps");
    EXPECT_EQ(moreApps->text(), QStringLiteral("&More Apps\u2026"));
    // Looks through the program's top-level windows, hidden ones included, so a closed window that
    // still exists is counted along with a new one.
    const auto windowsNamed = [] {
        std::vector<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "moreApps")
                found.push_back(widget);
        }
        return found;
    };
    moreApps->trigger();
    settle();
    auto first = windowsNamed();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first.front()->isVisible());
    EXPECT_EQ(first.front()->windowTitle(), "More Apps");
    EXPECT_EQ(first.front()->size(), QSize(440, 400));
    auto* list = first.front()->findChild<fellbrook::MoreAppsListView*>();
    ASSERT_TRUE(list);
    // No maker host in this program's settings: nothing to link to.
    EXPECT_EQ(list->findChild<QLabel*>("moreAppsEmpty")->text(), "No other apps yet");
    first.front()->close();
    moreApps->trigger();
    settle();
    // Reopening has to bring back the same window and, below, the same list. Both are compared by
    // pointer, so a rebuilt copy would fail.
    EXPECT_EQ(windowsNamed(), first);
    EXPECT_TRUE(first.front()->isVisible());
    EXPECT_EQ(first.front()->findChild<fellbrook::MoreAppsListView*>(), list);

    // Done and Escape close it, as they close the sheets.
    auto* done = first.front()->findChild<QPushButton*>("moreAppsDone");
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isVisible());
    // At the window's size of 440 by 400 the button must not run off the lower edge.
    EXPECT_LE(done->geometry().bottom(), first.front()->height());
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_FALSE(first.front()->isVisible());
    // Done has just closed the window, so it is opened again to try Escape on its own.
    moreApps->trigger();
    settle();
    ASSERT_TRUE(first.front()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.front()));
    QTest::keyClick(first.front(), Qt::Key_Escape);
    EXPECT_FALSE(first.front()->isVisible());
}

TEST_F(AppTest, TheMoreAppsWindowReachesScreenReadersAsADialogNamedByItsTitle) {
    auto window = openWindow(storeReport);
    action(*window, "moreApps")->trigger();
    settle();
    QWidget* moreApps = wayvista::moreApps::window();
    // Stops here if the command made no window, since the accessibility query and close() below
    // both need one.
    ASSERT_TRUE(moreApps);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(moreApps);
    ASSERT_NE(seen, nullptr);
    // The role is what a screen reader announces, so it has to say dialog, and the name has to
    // match the visible title.
    EXPECT_EQ(seen->role(), QAccessible::Dialog);
    EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("More Apps"));
    moreApps->close();
}

TEST(LaunchOptions, ReadTheScreenshotOptions) {
    QString error;
    // "-platform xcb" is an option of Qt itself. The parser has to step over it and its value
    // instead of refusing them as unknown.
    auto options = wayvista::LaunchOptions::parse({"Wayvista", "-platform", "xcb", "--screenshot", "/tmp/w.png",
                                                   "--screenshot-delay", "500", "--look-at", "48.5,-10",
                                                   "--resize-and-back", "640x480"},
                                                  &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->screenshotPath, QStringLiteral("/tmp/w.png"));
    EXPECT_EQ(options->screenshotDelayMilliseconds, 500);
    // The first number ends up as x and the second as y, with fractions and signs kept: "48.5,-10"
    // gives (48.5, -10).
    EXPECT_EQ(options->lookAt, QPointF(48.5, -10));
    EXPECT_EQ(options->resizeAndBack, QSize(640, 480));

    // Covers an absent value, one that is not a number, a negative delay, half a pair, a number
    // out of range and a zero width. "nan" is worth its own case: it compares false with any
    // bound, so a check for values outside the range would let it through.
    for (const QStringList& bad :
         {QStringList{"Wayvista", "--screenshot"}, QStringList{"Wayvista", "--screenshot-delay", "soon"},
          QStringList{"Wayvista", "--screenshot-delay", "-1"}, QStringList{"Wayvista", "--look-at", "48"},
          QStringList{"Wayvista", "--look-at", "91,0"}, QStringList{"Wayvista", "--look-at", "nan,0"},
          QStringList{"Wayvista", "--resize-and-back", "640"}, QStringList{"Wayvista", "--resize-and-back", "0x480"}}) {
        EXPECT_FALSE(wayvista::LaunchOptions::parse(bad, &error)) << bad.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(LaunchOptions, ShowOpensASheetByName) {
    QString error;
    EXPECT_EQ(wayvista::LaunchOptions::parse({"Wayvista", "--show", "badges"}, &error)->showSheet, AppSheet::badges());
    EXPECT_EQ(wayvista::LaunchOptions::parse({"Wayvista", "--show", "bucket"}, &error)->showSheet, AppSheet::bucket());
    // With no --show the field stays empty, which differs from naming a sheet that is refused.
    EXPECT_FALSE(wayvista::LaunchOptions::parse({"Wayvista"}, &error)->showSheet);
    // A place's sheet cannot be asked for by name here: the whole parse fails, and the message
    // repeats the refused value.
    EXPECT_FALSE(wayvista::LaunchOptions::parse({"Wayvista", "--show", "place.z1"}, &error));
    EXPECT_TRUE(error.contains("place.z1"));
}

TEST(LaunchOptions, CruisesAndListAreFlags) {
    QString error;
    const auto options = wayvista::LaunchOptions::parse({"Wayvista", "--cruises", "--list"}, &error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->showCruises);
    EXPECT_TRUE(options->showList);
    // Without its flag the list stays off.
    EXPECT_FALSE(wayvista::LaunchOptions::parse({"Wayvista"}, &error)->showList);
}

TEST(LaunchOptions, HelpAndVersionAreReadAndUnknownOptionsRefused) {
    QString error;
    const auto help = wayvista::LaunchOptions::parse({"Wayvista", "-h"}, &error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->showHelp);
    // "--style Fusion" is another of Qt's own options with a value; "Fusion" must not be taken for
    // a stray argument, which the parser refuses.
    const auto version = wayvista::LaunchOptions::parse({"Wayvista", "--style", "Fusion", "--version"}, &error);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->showVersion);
    EXPECT_FALSE(version->showHelp);

    for (const QStringList& bad : {QStringList{"Wayvista", "--bogus"}, QStringList{"Wayvista", "stray"}}) {
        // Emptied on each pass, so that the message checked below comes from this parse and not
        // from the one before.
        error.clear();
        EXPECT_FALSE(wayvista::LaunchOptions::parse(bad, &error)) << bad.join(' ').toStdString();
        // The message has to quote the argument that was refused: "--bogus" for the unknown
        // option, "stray" for the loose word.
        EXPECT_TRUE(error.contains(bad.last())) << error.toStdString();
    }
    EXPECT_TRUE(wayvista::LaunchOptions::usage().contains("--screenshot <file.png>"));
}
