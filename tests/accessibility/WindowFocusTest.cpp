// The main window from the keyboard: Tab and Shift+Tab reach every control in the order the window's parts stand, both ways, in every state, and Escape on the globe closes the details beside it.
#include "tests/accessibility/WindowFocusFixture.h"

#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/NoticeBar.h"
#include "Wayvista/root/SheetRouter.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/maps/LocalMapSheet.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "platform/access/Announcement.h"
#include "platform/maps/MapView.h"
#include "tests/support/KeyboardHolder.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCompleter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <set>

using namespace accessibilitytest;

namespace {

// Which part of the window a widget is in, in the order the parts stand
// from left to right and top to bottom; -1 outside them all.
int part(const wayvista::RootView& root, const wayvista::GlobeScreen& globe, const QWidget* widget) {
    const auto within = [widget](const QWidget* part) { return part == widget || part->isAncestorOf(widget); };
    if (within(root.sidebar()))
        return 0;
    if (within(globe.pages()))
        return 2;
    if (within(&globe))
        return 1;
    if (within(root.inspector()))
        return 3;
    return -1;
}

struct WindowState {
    const char* name;
    std::function<void(wayvista::AppModel&, platform::store::Context&)> enter;
};

void PrintTo(const WindowState& state, std::ostream* out) {
    *out << state.name;
}

} // namespace

class EveryWindowState : public WindowFocusTest, public ::testing::WithParamInterface<WindowState> {};

TEST_P(EveryWindowState, TabReachesEveryControlOnceInTheOrderOfThePartsAndShiftTabRetracesIt) {
    GetParam().enter(*model, context());
    apptest::settle();
    globeScreen()->searchField()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start);

    const std::vector<QWidget*> forward = round(Qt::Key_Tab);
    ASSERT_EQ(forward.back(), start) << "Tab never came back to " << describe(start) << ": it went round "
                                     << describe(forward.at(forward.size() - 2)) << " and "
                                     << describe(forward.at(forward.size() - 3));
    const std::set<QWidget*> distinct(forward.begin(), forward.end());
    EXPECT_EQ(distinct.size(), forward.size()) << "a control was reached twice in one round";
    // A scroll area around controls is no stop of its own: it would only
    // say its name again (a list or a text field has something to read).
    for (QWidget* stop : forward) {
        if (qobject_cast<QAbstractScrollArea*>(stop)) {
            EXPECT_TRUE(qobject_cast<QAbstractItemView*>(stop) || qobject_cast<QPlainTextEdit*>(stop) ||
                        qobject_cast<QTextEdit*>(stop))
                << describe(stop) << " is a silent stop";
        }
    }
    for (QWidget* control : reachable())
        EXPECT_TRUE(distinct.count(control)) << describe(control) << " is never reached";

    // From the sidebar on, the parts come in the order they stand.
    const wayvista::RootView& root = *window->rootView();
    std::vector<int> parts;
    for (const QWidget* stop : forward)
        parts.push_back(part(root, *globeScreen(), stop));
    const auto sidebar = std::find(parts.begin(), parts.end(), 0);
    ASSERT_NE(sidebar, parts.end());
    std::rotate(parts.begin(), sidebar, parts.end());
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));

    const std::vector<QWidget*> backward = round(Qt::Key_Backtab);
    ASSERT_EQ(backward.size(), forward.size());
    for (std::size_t step = 0; step + 1 < backward.size(); ++step)
        EXPECT_EQ(backward[step], forward[forward.size() - 2 - step])
            << "Shift+Tab step " << step << ": " << describe(backward[step]);
}

// Cruise mode gives the show filter new segments, new buttons that Qt puts
// at the end of the window's Tab order: once it has been visited, every
// state must still keep the order it had before.
TEST_P(EveryWindowState, TabKeepsItsOrderAfterCruiseModeWasVisited) {
    GetParam().enter(*model, context());
    apptest::settle();
    const auto walk = [this] {
        globeScreen()->searchField()->setFocus(Qt::TabFocusReason);
        apptest::settle();
        std::vector<std::string> stops;
        for (QWidget* stop : round(Qt::Key_Tab))
            stops.push_back(describe(stop));
        return stops;
    };
    const std::vector<std::string> before = walk();
    // Into cruise mode and back (out of it and back for cruise mode itself).
    const bool cruises = model->cruisesShown();
    model->setCruisesShown(!cruises);
    apptest::settle();
    model->setCruisesShown(cruises);
    apptest::settle();
    // Cruise mode lets go of a place: it is opened again, as a person would.
    GetParam().enter(*model, context());
    apptest::settle();
    EXPECT_EQ(walk(), before);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, EveryWindowState,
    ::testing::Values(
        WindowState{"TheGlobe", [](wayvista::AppModel&, platform::store::Context&) {}},
        WindowState{"APlaceWithAVisitOpenBesideTheGlobe",
                    [](wayvista::AppModel& model, platform::store::Context& context) {
                        if (!model.log().visited(QStringLiteral("zoo:bronx")))
                            model.addVisit(*model.catalog().place(QStringLiteral("zoo:bronx")), std::nullopt, context);
                        model.setSelectedPlaceID(QStringLiteral("zoo:bronx"));
                    }},
        WindowState{"TheList", [](wayvista::AppModel& model, platform::store::Context&) { model.setShowList(true); }},
        WindowState{"CruiseMode",
                    [](wayvista::AppModel& model, platform::store::Context&) { model.setCruisesShown(true); }},
        WindowState{"ACruiseCardOverTheGlobe",
                    [](wayvista::AppModel& model, platform::store::Context& context) {
                        if (model.cruises().empty()) {
                            sitemere::Cruise cruise;
                            cruise.id = QUuid::createUuid();
                            cruise.name = QStringLiteral("Fjords");
                            cruise.ship = QStringLiteral("Aurora");
                            model.saveCruise(cruise, context);
                        }
                        model.setSelectedCruiseID(model.cruises().front().id);
                    }}),
    [](const ::testing::TestParamInfo<WindowState>& state) { return std::string(state.param.name); });

TEST_F(WindowFocusTest, EscapeOnTheGlobeClosesThePlaceBesideIt) {
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    apptest::settle();
    ASSERT_TRUE(model->showDetail());
    globeView()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    ASSERT_EQ(QApplication::focusWidget(), globeView());
    press(Qt::Key_Escape);
    EXPECT_FALSE(model->showDetail());
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("zoo:denver"));
}

// The details closed from the keyboard inside them: the keyboard goes to
// the globe they stood beside, not on to the sidebar.
TEST_F(WindowFocusTest, EscapeInTheDetailsTakesTheKeyboardToTheGlobe) {
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    apptest::settle();
    auto* detail = qobject_cast<wayvista::PlaceDetailView*>(window->rootView()->inspector()->content());
    ASSERT_TRUE(detail);
    detail->primaryButton()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    press(Qt::Key_Escape);
    ASSERT_FALSE(model->showDetail());
    EXPECT_EQ(QApplication::focusWidget(), globeView()) << describe(QApplication::focusWidget());
}

// Right after a cruise is picked in the search the keys are still in the
// field, where a line edit's own Ctrl+E (to the line's end) would win.
TEST_F(WindowFocusTest, CtrlEEditsACruisePickedInTheSearch) {
    const sitemere::Cruise cruise = saveInsidePassage();
    ASSERT_FALSE(cruise.id.isNull());
    wayvista::GlobeSearchField* field = globeScreen()->searchField();
    field->setFocus(Qt::ShortcutFocusReason);
    QTest::keyClicks(field, QStringLiteral("Inside"));
    apptest::settle();
    QAbstractItemView* suggestions = field->completer()->popup();
    ASSERT_TRUE(suggestions->isVisible());
    QTest::keyClick(suggestions, Qt::Key_Down);
    QTest::keyClick(suggestions, Qt::Key_Return);
    apptest::settle();
    ASSERT_EQ(model->selectedCruiseID(), cruise.id);
    ASSERT_EQ(QApplication::focusWidget(), field);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(model->sheet(), wayvista::AppSheet::cruiseEditor(cruise.id));
}

TEST_F(WindowFocusTest, EveryTabStopShowsThatItHasTheKeyboard) {
    model->addVisit(*model->catalog().place(QStringLiteral("zoo:bronx")), std::nullopt, context());
    model->setSelectedPlaceID(QStringLiteral("zoo:bronx"));
    apptest::settle();
    globeScreen()->searchField()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    QWidget* start = QApplication::focusWidget();
    for (int step = 0; step < 80; ++step) {
        press(Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        if (stop == start)
            break;
        const QImage focused = stop->grab().toImage();
        press(Qt::Key_Tab);
        const QImage left = stop->grab().toImage();
        EXPECT_NE(focused, left) << describe(stop) << " looks the same with the keyboard and without";
        press(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), stop);
    }
}

// A cruise chosen elsewhere (handed over by a later start, say) while the
// sidebar has the keyboard: the arrows go on from the cruise's row, not from
// the collection that was shown, which would drop the cruise.
TEST_F(WindowFocusTest, TheSidebarWithTheKeyboardMovesItsCurrentRowToACruiseChosenElsewhere) {
    const sitemere::Cruise cruise = saveInsidePassage();
    ASSERT_FALSE(cruise.id.isNull());
    auto* sidebar = qobject_cast<QTreeView*>(window->rootView()->sidebar());
    ASSERT_TRUE(sidebar);
    sidebar->setFocus(Qt::TabFocusReason);
    model->setFocus(sitemere::CollectionID::zoos());
    apptest::settle();

    model->setCruisesShown(true);
    model->selectCruise(cruise, true);
    apptest::settle();
    ASSERT_EQ(sidebar->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(sidebar->currentIndex(), sidebar->selectionModel()->selectedRows().front());
}

TEST_F(WindowFocusTest, TheSidebarWithTheKeyboardMovesItsCurrentRowFromAHeadingToTheChosenOne) {
    auto* sidebar = qobject_cast<QTreeView*>(window->rootView()->sidebar());
    ASSERT_TRUE(sidebar);
    // As at the start: the sidebar has the keyboard, and Qt made its first
    // row, a heading, the current one, before the first reload chose a row.
    sidebar->setFocus(Qt::TabFocusReason);
    sidebar->selectionModel()->setCurrentIndex(sidebar->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    model->setFocus(sitemere::CollectionID::zoos());
    apptest::settle();
    ASSERT_EQ(sidebar->selectionModel()->selectedRows().size(), 1);
    const QModelIndex chosen = sidebar->selectionModel()->selectedRows().front();
    EXPECT_EQ(sidebar->currentIndex(), chosen);
}

// A place picked on the local map from the keyboard closes the map; the
// keyboard goes on in the chosen place's details, where it was before the
// map opened, not in the window's first control.
class LocalMapFocusTest : public WindowFocusTest {
  protected:
    // An aquarium near the Denver zoo, so that its local map has two pins.
    std::vector<sitemere::Place> places() const override {
        std::vector<sitemere::Place> all = WindowFocusTest::places();
        all.push_back(place("aq:denver", "Downtown Aquarium", 39.75, -105.01));
        return all;
    }
};

TEST_F(LocalMapFocusTest, APlacePickedOnTheLocalMapTakesTheKeyboardToItsDetails) {
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    apptest::settle();
    auto* detail = qobject_cast<wayvista::PlaceDetailView*>(window->rootView()->inspector()->content());
    ASSERT_TRUE(detail);
    detail->lookCloserButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootView()->sheetRouter()->currentSheet(); }));
    QDialog* sheet = window->rootView()->sheetRouter()->currentSheet();
    ASSERT_TRUE(testsupport::waitUntilHoldsKeyboard(sheet));
    auto* map = sheet->findChild<wayvista::LocalMapSheet*>()->map();
    // The map has the keys as it opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == map; }));
    // Both places in view, once the sheet has its size (late on a busy machine).
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->placedPins().size() == std::size_t(2); }));
    apptest::settle();

    // Page Down steps to the aquarium, which Return picks.
    for (int step = 0; step < 2 && map->currentKey() != QStringLiteral("aq:denver"); ++step)
        press(Qt::Key_PageDown);
    ASSERT_EQ(map->currentKey(), QStringLiteral("aq:denver"));
    ASSERT_NE(model->selectedPlaceID(), QStringLiteral("aq:denver"));
    press(Qt::Key_Return);
    ASSERT_EQ(model->selectedPlaceID(), QStringLiteral("aq:denver"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->rootView()->sheetRouter()->currentSheet(); }));
    // As the desktop gives the window the keys back once its sheet is gone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* chosen = window->rootView()->inspector()->content();
    ASSERT_EQ(chosen->accessibleName(), QStringLiteral("Downtown Aquarium"));
    // At once: a screen reader names whatever the keyboard lands on first.
    EXPECT_EQ(QApplication::focusWidget(), chosen) << describe(QApplication::focusWidget());
}

// The bar across the top offering the earlier records is the first stop of
// the window; once its button is used the keyboard stays on the bar, whose
// new word is read out.
TEST_F(WindowFocusTest, TheEarlierRecordsBarComesFirstAndKeepsTheKeyboardOnceUsed) {
    std::vector<QString> heard;
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    window->rootView()->offerEarlierRecords(QStringLiteral("/home/earlier"), false, [] { return std::nullopt; });
    apptest::settle();
    auto* bar = window->findChild<wayvista::NoticeBar*>(QStringLiteral("earlierRecordsNotice"));
    ASSERT_TRUE(bar);
    auto* use = bar->findChild<QPushButton*>(QStringLiteral("useEarlierRecords"));
    use->setFocus(Qt::TabFocusReason);
    apptest::settle();

    // The window's first stop, where Tab starts when nothing has the keys.
    const std::vector<QWidget*> controls = reachable();
    QWidget* first = window->nextInFocusChain();
    while (first != window.get() && std::find(controls.begin(), controls.end(), first) == controls.end())
        first = first->nextInFocusChain();
    EXPECT_EQ(first, use) << describe(first);
    const std::vector<QWidget*> forward = round(Qt::Key_Tab);
    EXPECT_TRUE(window->rootView()->sidebar()->isAncestorOf(forward.front())) << describe(forward.front());
    EXPECT_EQ(forward.back(), use);

    press(Qt::Key_Space);
    platform::access::setAnnouncer(before);
    EXPECT_EQ(bar->text(), wayvista::NoticeBar::earlierRecordsAskedNotice());
    EXPECT_TRUE(bar->isAncestorOf(QApplication::focusWidget())) << describe(QApplication::focusWidget());
    EXPECT_EQ(heard, std::vector<QString>{wayvista::NoticeBar::earlierRecordsAskedNotice()});
    // The text shows that it has the keyboard, as every stop does.
    QWidget* text = QApplication::focusWidget();
    const QImage focused = text->grab().toImage();
    press(Qt::Key_Tab);
    EXPECT_NE(text->grab().toImage(), focused);
}
