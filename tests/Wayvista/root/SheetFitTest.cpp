// Every sheet on a 960 x 600-point screen (1920 x 1200 pixels at twice the
// size): its window fits the screen's available area, every button outside a
// scroll area is on it, and what does not fit scrolls. The windows a sheet
// opens fit as well, and a toast shows on the sheet, which hides the window's.
#include "Wayvista/screens/cruises/CruiseEditor.h"
#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/cruises/PortPicker.h"
#include "Wayvista/screens/photos/PhotoScanResults.h"
#include "Wayvista/screens/photos/PhotoScanView.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tools/photo-testdata/TestPhotos.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

using namespace wayvista;

namespace {

const QSize scaledScreen(960, 600);

// Looks at the parents between widget and top, but at neither of the two themselves. An outermost
// scroll area therefore counts as outside, while its viewport, its scroll bars and any scroll area
// nested in it count as inside.
bool insideScrollArea(const QWidget& widget, const QWidget& top) {
    for (const QWidget* above = widget.parentWidget(); above && above != &top; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above))
            return true;
    }
    return false;
}

QDialog* shownSheet(const QWidget& window) {
    // A closed sheet may still exist as a child of the window, so the name is not enough and
    // visibility decides. With none on screen the result is null, which callers must check.
    for (QDialog* dialog : window.findChildren<QDialog*>(QStringLiteral("sheet"))) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The sheet's window is inside the screen's available area; its buttons and
// scroll areas, except what scrolls, are inside the window at no less than
// their least height.
void expectFits(const QDialog& sheet, const QScreen& screen) {
    // Both rectangles are in screen coordinates, and frameGeometry() includes the window's frame,
    // which has to fit as well.
    const QRect available = screen.availableGeometry();
    EXPECT_TRUE(available.contains(sheet.frameGeometry())) << qPrintable(QStringLiteral("sheet at %1,%2 %3x%4")
                                                                             .arg(sheet.frameGeometry().x())
                                                                             .arg(sheet.frameGeometry().y())
                                                                             .arg(sheet.frameGeometry().width())
                                                                             .arg(sheet.frameGeometry().height()));
    // A window cannot be made smaller than its minimum, so that has to fit too, whatever the
    // present size.
    EXPECT_LE(sheet.minimumSize().height(), available.height());
    int fixedButtons = 0;
    for (QWidget* widget : sheet.findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr;
        const bool scroller = qobject_cast<QAbstractScrollArea*>(widget) != nullptr;
        // Widgets on hidden pages are left out, since they have no place on the sheet at the
        // moment. Content of a scroll area may lie beyond the window's edge because the user can
        // scroll to it.
        if (!(button || scroller) || !widget->isVisibleTo(&sheet) || insideScrollArea(*widget, sheet))
            continue;
        fixedButtons += button;
        // Widgets sit at different depths, so their position is mapped to the sheet before it is
        // compared with the sheet's own rectangle.
        const QRect at(widget->mapTo(&sheet, QPoint(0, 0)), widget->size());
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        EXPECT_TRUE(sheet.rect().contains(at)) << qPrintable(name) << " is cut off";
        // A layout short of room can squeeze widgets instead of cutting them off. A button must
        // keep its hinted height, while a scroll area may shrink to 60 but no further: at 40 it
        // fails even though it lies within the sheet.
        EXPECT_GE(widget->height(), button ? widget->minimumSizeHint().height() : 60) << qPrintable(name);
    }
    EXPECT_GT(fixedButtons, 0) << "a sheet keeps its buttons out of its scrolling content";
}

sitemere::PlaceCatalog crowdedCatalog() {
    // Thirty places around one spot: a long list of results.
    std::vector<sitemere::Place> places;
    for (int index = 0; index < 30; ++index) {
        const QByteArray id = "zoo" + QByteArray::number(index);
        const QByteArray name = "Riverside Zoo " + QByteArray::number(index);
        sitemere::Place place = apptest::place(id.constData(), name.constData());
        // Steps of 0.0005 degrees are about 55 metres, so latitudes run from 40 to 40.0145. The
        // photo in the scan test, at 40.007, is level with index 14, in the middle of the row.
        place.latitude = 40 + index * 0.0005;
        places.push_back(place);
    }
    return sitemere::PlaceCatalog(std::move(places), QStringLiteral("1"), QStringLiteral("today"));
}

class SheetFitTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        // The screen is checked here, not set up. A fatal failure in SetUp() makes GoogleTest
        // leave out the test's body, so no fit is measured on a screen of another size.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), scaledScreen);
    }
};

TEST_F(SheetFitTest, EverySheetFitsTheScreenWithItsButtonsOnIt) {
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Inside Passage");
    cruise.notes = QStringLiteral("Whales at dawn.");
    // Two of the sheets below are given this cruise by its id alone, so it has to be stored before
    // they open.
    ASSERT_TRUE(model->saveCruise(cruise, context()));
    addVisit("z1", sitemere::Date::fromUnixSeconds(1'600'000'000));
    model->reload(context());
    auto window = openWindow(storeReport);
    QScreen& screen = *window->screen();

    struct Case {
        const char* name;
        AppSheet sheet;
    };
    const Case cases[] = {
        {"local map", AppSheet::localMap({40, -75}, QStringLiteral("Bronx Zoo"))},
        {"cluster", AppSheet::cluster({QStringLiteral("z1"), QStringLiteral("z2")})},
        {"place", AppSheet::place(QStringLiteral("z1"))},
        {"new cruise", AppSheet::cruiseEditor(std::nullopt)},
        {"cruise editor", AppSheet::cruiseEditor(cruise.id)},
        {"cruise", AppSheet::cruise(cruise.id)},
        {"share", AppSheet::share()},
        {"recap", AppSheet::recap()},
        {"badges", AppSheet::badges()},
        {"bucket", AppSheet::bucket()},
        {"settings", AppSheet::settings()},
        {"sources", AppSheet::sources()},
        {"check-in", AppSheet::checkIn()},
        {"photo scan", AppSheet::photoScan()},
    };
    std::set<AppSheet::Kind> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        covered.insert(c.sheet.kind);
        model->setSheet(c.sheet);
        apptest::settle();
        QDialog* sheet = shownSheet(*window);
        ASSERT_NE(sheet, nullptr);
        expectFits(*sheet, screen);
        // Each round ends without a sheet, so that shownSheet() cannot pick up the one from the
        // round before.
        model->setSheet(std::nullopt);
        apptest::settle();
    }
    // The enumerators count from 0 and photoScan has to stay the last, so its value plus one is
    // the number of kinds. The 14 cases cover 13 kinds, because the cruise editor appears twice,
    // and the set counts it once.
    EXPECT_EQ(covered.size(), std::size_t(AppSheet::Kind::photoScan) + 1) << "a sheet without a case";
}

TEST_F(SheetFitTest, ThePhotoScanKeepsItsMarkBarOnScreenUnderALongList) {
    // The model is replaced before the window opens, so that the window shows the crowded catalog.
    model = makeModel(StartupCatalogs::of(crowdedCatalog()));
    const QString pictures = home() + QStringLiteral("/Pictures");
    QDir().mkpath(home() + QStringLiteral("/XDG_CONFIG_HOME"));
    QFile dirs(home() + QStringLiteral("/XDG_CONFIG_HOME/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // user-dirs.dirs is the XDG file that names the desktop's folders. Written into the test's
    // home, it leads the scan to this Pictures folder and away from that of the user running the
    // tests.
    dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
    dirs.close();
    QDir().mkpath(pictures);
    ASSERT_TRUE(phototestdata::writeJpeg(pictures + QStringLiteral("/zoo.jpg"),
                                         {40.007, -75, QStringLiteral("2024:06:01 14:30:00"), {}}));
    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::photoScan());
    apptest::settle();
    QDialog* sheet = shownSheet(*window);
    ASSERT_NE(sheet, nullptr);
    auto* view = sheet->findChild<PhotoScanView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    // The scan goes on in the background after the click, and the results page marks its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->currentPage() == view->results(); }, 15000));
    apptest::settle();
    // A short list would fit without scrolling and show nothing about the bar. Asking for 20 of
    // the 30 places leaves room for some that do not match.
    ASSERT_GE(view->results()->newHits().size(), 20u);
    // Ticking everything enables the mark button, so the fit is measured with a long list and the
    // bar in use.
    QTest::mouseClick(view->results()->tickAllButton(), Qt::LeftButton);
    EXPECT_TRUE(view->results()->markButton()->isEnabled());
    expectFits(*sheet, *window->screen());
}

QByteArray jpeg(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 90));
    QByteArray bytes;
    // The buffer writes into bytes through a pointer, so bytes has to be declared first and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TEST_F(SheetFitTest, TheWindowsThatSheetsOpenFitToo) {
    // A visit with a photo, for the photo viewer.
    records::PlaceRecord record(QStringLiteral("z1"));
    // Record, visit and photo are each inserted before they are linked to one another, and save()
    // comes before the reload that has to find them.
    ASSERT_TRUE(context().insert(record));
    records::VisitEntry visit(sitemere::Date::fromUnixSeconds(1'600'000'000));
    ASSERT_TRUE(context().insert(visit));
    ASSERT_TRUE(visit.setRecord(record));
    // The full picture is larger than the 960 x 600 screen in both directions, so the viewer
    // cannot simply take the picture's size.
    records::VisitPhoto photo(jpeg({1600, 1200}), jpeg({160, 120}));
    ASSERT_TRUE(context().insert(photo));
    ASSERT_TRUE(photo.setVisit(visit));
    ASSERT_TRUE(context().save());
    model->reload(context());
    auto window = openWindow(storeReport);
    QScreen& screen = *window->screen();

    struct Case {
        const char* name;
        AppSheet sheet;
        // Opens a window from the sheet shown and returns it. A null result says that the way
        // there was missing, and the loop reports that as a failure.
        std::function<QDialog*(QDialog& sheet)> open;
    };
    const Case cases[] = {
        {"a port of call by pin", AppSheet::cruiseEditor(std::nullopt),
         [](QDialog& sheet) -> QDialog* {
             auto* editor = sheet.findChild<CruiseEditor*>();
             editor->openPicker(PortSlot::call);
             apptest::settle();
             if (!editor->picker())
                 return nullptr;
             // The pin drop is shown by the picker itself, so the picker is the window to measure.
             editor->picker()->showPinDrop();
             return editor->picker();
         }},
        {"a visit's photo", AppSheet::place(QStringLiteral("z1")),
         [](QDialog& sheet) -> QDialog* {
             auto* card = sheet.findChild<VisitCard*>();
             if (!card || card->photoButtons().isEmpty())
                 return nullptr;
             QTest::mouseClick(card->photoButtons().front(), Qt::LeftButton);
             apptest::settle();
             return sheet.findChild<QDialog*>(QStringLiteral("photoViewer"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setSheet(c.sheet);
        apptest::settle();
        QDialog* sheet = shownSheet(*window);
        ASSERT_NE(sheet, nullptr);
        QDialog* opened = c.open(*sheet);
        ASSERT_NE(opened, nullptr);
        apptest::settle();
        ASSERT_TRUE(opened->isVisible());
        expectFits(*opened, screen);
        // The opened window closes before the sheet it came from, and the next round starts with
        // neither.
        opened->close();
        model->setSheet(std::nullopt);
        apptest::settle();
    }
}

TEST_F(SheetFitTest, AToastShowsOnTheSheetInFrontOfTheWindow) {
    // An opener that finds no program, as on a desktop without a program for CSV files.
    QTemporaryDir bin;
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // Exit code 3 is how xdg-open reports that a required tool was not found.
    opener.write("#!/bin/sh\nexit 3\n");
    // The script is closed before it is run, since Linux can refuse to execute a file that is
    // still open for writing.
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes in front, so it is found before any real xdg-open, while other
    // programs are still found through the old path.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

    auto window = openWindow(storeReport);
    model->setSheet(AppSheet::settings());
    apptest::settle();
    QDialog* sheet = shownSheet(*window);
    ASSERT_NE(sheet, nullptr);
    auto* exportButton = sheet->findChild<QToolButton*>(QStringLiteral("exportCSV"));
    ASSERT_NE(exportButton, nullptr);
    exportButton->menu()->findChild<QAction*>(QStringLiteral("shareOpen"))->trigger();
    const bool toasted = QTest::qWaitFor([&] { return model->toast().has_value(); }, 5000);
    // The old path is restored ahead of this ASSERT, which returns from the test at once when it
    // fails.
    qputenv("PATH", path);
    ASSERT_TRUE(toasted);

    // Looked up below the sheet and not below the window, so a toast shown just on the window
    // behind would not pass.
    auto* toast = sheet->findChild<QLabel*>(QStringLiteral("toast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), *model->toast());
    EXPECT_TRUE(sheet->rect().contains(QRect(toast->mapTo(sheet, QPoint(0, 0)), toast->size())));
}

} // namespace
