// The cruise editor through its widgets over a store in a temporary home: a
// new draft, ports from the picker, round trips, dates, the ports of call
// moved by arrows and by drag, Save and Cancel, a save the store refuses, and
// the sheet router showing it.
#include "CruiseScreensFixture.h"

#include "Wayvista/app/MainWindow.h"
#include "Wayvista/root/SheetRouter.h"
#include "Wayvista/screens/cruises/PortSlotButton.h"
#include "Wayvista/screens/cruises/PortsOfCallList.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "platform/access/Announcement.h"
#include "records/SharedModelContainer.h"
#include "tests/Wayvista/screens/HostileScreens.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace wayvista;
using namespace cruisetest;

namespace {

// The initialiser runs before main, so the screen is already registered when the tests start. The
// factory receives a world and builds a fresh editor over it at each call.
const bool registered = screenstest::registerHostileScreen(
    "cruise editor with the port picker", [](screenstest::HostileWorld& world) -> QWidget* {
        auto* editor = new CruiseEditor(world.cruise(), world.environment(), {}, {nullptr, {}});
        // The picker is opened before the editor is returned, so whoever asked for the screen gets
        // both at once.
        editor->openPicker(PortSlot::call);
        return editor;
    });

// Local time, like the zone in startOf, so the two agree on which day it is.
QDate today() {
    return QDate::currentDate();
}

// Goes through the draft's own conversion in the system time zone. An expected date is then the
// same instant that the draft stores, and the two can be compared for equality.
sitemere::Date startOf(const QDate& day) {
    return CruiseDraft::startOfDay(day, QTimeZone::systemTimeZone());
}

// Keeps the order of the calls, so one comparison with a list of names checks count, order and
// identity together.
QStringList callNames(const std::vector<sitemere::CruisePort>& calls) {
    QStringList names;
    for (const sitemere::CruisePort& call : calls)
        names << call.name;
    return names;
}

// Adds the steps these tests share to the fixture, which supplies the model, the store and the
// count of dismissals. The picker helper works only through the widgets; storedCruise reads the
// model and not the editor, so it shows what was really saved.
class CruiseEditorTest : public CruiseScreensTest {
  protected:
    // Opens the picker from a slot's button and clicks the port's row.
    void pickFromCatalog(CruiseEditor& editor, QAbstractButton* slotButton, const QString& portName) {
        QTest::mouseClick(slotButton, Qt::LeftButton);
        // Asked for after the click, since the picker exists only while it is open. It is null
        // again once a port has been chosen, which the end of the helper checks.
        PortPicker* picker = editor.picker();
        ASSERT_NE(picker, nullptr);
        clickRow(*picker, rowOf(*picker, portName));
        apptest::settle();
        EXPECT_EQ(editor.picker(), nullptr);
        // The desktop hands the focus back to the editor when its dialog goes.
        QApplication::setActiveWindow(&editor);
    }

    // Clicks a toggle on its box, as a person does.
    static void toggle(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Returns a copy, or nullopt when no cruise has the id. The copy lives to the end of the full
    // expression, so a test may write `storedCruise(id)->end` inside one check, provided that the
    // cruise is known to be there.
    std::optional<sitemere::Cruise> storedCruise(const QUuid& id) const {
        for (const sitemere::Cruise& cruise : model->cruises()) {
            if (cruise.id == id)
                return cruise;
        }
        return std::nullopt;
    }
};

TEST_F(CruiseEditorTest, ANewCruiseIsSailedForAWeekFromTodayAndCannotBeSavedEmpty) {
    auto editor = openEditor();
    EXPECT_EQ(editor->title(), CruiseEditor::newTitle);
    // The index counts along the segments in the order checked next: 0 is Sailed, 1 is Booked, 2
    // is Wishlist.
    EXPECT_EQ(editor->statusControl()->currentIndex(), 0);
    EXPECT_EQ(editor->statusControl()->segments(), (QStringList{"Sailed", "Booked", "Wishlist"}));
    EXPECT_TRUE(editor->datesToggle()->isChecked());
    EXPECT_EQ(editor->startDateEdit()->date(), today());
    EXPECT_EQ(editor->endDateEdit()->date(), today().addDays(7));
    // The draft is checked as well as the date fields, because the draft is what Save stores and
    // the fields could show a date it lacks.
    EXPECT_EQ(editor->draft().cruise.startDate, startOf(today()));
    EXPECT_EQ(editor->draft().cruise.endDate, startOf(today().addDays(7)));
    EXPECT_EQ(editor->startButton()->valueText(), PortSlotButton::chooseText);
    EXPECT_EQ(editor->callsList()->rowCount(), 0);
    EXPECT_FALSE(editor->saveButton()->isEnabled());

    // Blank names do not count; Ctrl+S does nothing while Save is off.
    QTest::keyClicks(editor->nameField(), QStringLiteral(" \t "));
    // Still off: the default dates and status do not count as content either, or Save would have
    // been on from the start.
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    QTest::keyClick(editor->nameField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(model->cruises().empty());
    QTest::keyClicks(editor->nameField(), QStringLiteral("Fjords"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
}

// Either a name with something in it or a port is enough for Save. Here the port alone turns it
// on, and the three spaces are stored untrimmed.
TEST_F(CruiseEditorTest, ABlankNameWithAStartPortSavesTheNameAsTypedAndClosesTheSheet) {
    auto editor = openEditor();
    QTest::keyClicks(editor->nameField(), QStringLiteral("   "));
    pickFromCatalog(*editor, editor->startButton(), QStringLiteral("Juneau"));
    EXPECT_EQ(editor->startButton()->valueText(), QStringLiteral("Juneau"));
    EXPECT_EQ(editor->startButton()->accessibleDescription(), QStringLiteral("Juneau"));
    ASSERT_TRUE(editor->saveButton()->isEnabled());

    QTest::keyClick(editor->nameField(), Qt::Key_S, Qt::ControlModifier);
    // The counter belongs to the fixture and goes up each time an editor asks to be closed, so 1
    // means closed exactly once.
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(model->cruises().size(), 1u);
    const sitemere::Cruise& saved = model->cruises().front();
    EXPECT_EQ(saved.name, QStringLiteral("   "));
    EXPECT_EQ(saved.start, juneau);
    // With the round trip off, an end port that was never chosen stays empty; it is not filled in
    // from the start.
    EXPECT_FALSE(saved.end.has_value());
    EXPECT_EQ(saved.status, sitemere::CruiseStatus::sailed);
    // A successful save also turns the model to its cruises and selects the new one.
    EXPECT_TRUE(model->cruisesShown());
    EXPECT_EQ(model->selectedCruiseID(), saved.id);
}

TEST_F(CruiseEditorTest, ARoundTripOpensWithItsToggleOnAndSavesTheEndAsTheStart) {
    // Ports less than 2 km apart are one port.
    sitemere::CruisePort nearby = juneau;
    nearby.id = QStringLiteral("custom:dock");
    // A hundredth of a degree of latitude is about 1.1 km, under the 2 km limit. The two ports
    // count as one although their ids differ.
    nearby.latitude += 0.01;
    sitemere::Cruise cruise;
    cruise.name = QStringLiteral("Inside Passage");
    cruise.start = juneau;
    cruise.end = nearby;
    // The returned cruise replaces the local one, and its id is what finds the stored copy later.
    cruise = stored(cruise);

    auto editor = openEditor(storedCruise(cruise.id));
    EXPECT_EQ(editor->title(), CruiseEditor::editTitle);
    EXPECT_TRUE(editor->roundTripToggle()->isChecked());
    // isVisibleTo asks whether the button would show if the editor did, so the answer does not
    // depend on the editor's own window being on screen.
    EXPECT_FALSE(editor->endButton()->isVisibleTo(editor.get()));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    // The nearby port is replaced by the start itself, id and position included, although nothing
    // was edited before Save.
    EXPECT_EQ(storedCruise(cruise.id)->end, juneau);
}

TEST_F(CruiseEditorTest, RoundTripCopiesTheStartAndOffClearsOnlyTheSamePort) {
    auto editor = openEditor();
    pickFromCatalog(*editor, editor->startButton(), QStringLiteral("Juneau"));
    toggle(editor->roundTripToggle());
    EXPECT_EQ(editor->draft().cruise.end, juneau);
    // A start picked while it is on is the end too.
    pickFromCatalog(*editor, editor->startButton(), QStringLiteral("Skagway"));
    EXPECT_EQ(editor->draft().cruise.end, skagway);
    toggle(editor->roundTripToggle());
    EXPECT_FALSE(editor->draft().cruise.end.has_value());
    // Fatal, because the next pick clicks this button, which is hidden while the round trip is on.
    ASSERT_TRUE(editor->endButton()->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->endButton()->accessibleDescription(), PortSlotButton::notChosen);
    pickFromCatalog(*editor, editor->endButton(), QStringLiteral("Ketchikan"));
    // Before these two clicks the start is Skagway and the end is Ketchikan. On overwrites the end
    // with Skagway; off then finds the end equal to the start and clears it, so Ketchikan does not
    // come back.
    toggle(editor->roundTripToggle());
    toggle(editor->roundTripToggle());
    EXPECT_FALSE(editor->draft().cruise.end.has_value()) << "on copies the start, so off clears it";
}

TEST_F(CruiseEditorTest, DraggingTheSecondCallAboveTheFirstKeepsThatOrderAfterARestart) {
    sitemere::Cruise cruise;
    cruise.name = QStringLiteral("Alaska");
    cruise.calls = {juneau, skagway, ketchikan};
    cruise = stored(cruise);
    auto editor = openEditor(storedCruise(cruise.id));
    PortsOfCallList* list = editor->callsList();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->row(1)->accessibleName(), QStringLiteral("Port of call 2: Skagway"));

    QWidget* second = list->row(1);
    // The press, the moves and the release are all given in the second row's own coordinates,
    // because that widget receives them.
    const QPoint grab(30, second->height() / 2);
    QTest::mousePress(second, Qt::LeftButton, {}, grab);
    // A point two pixels below the top of the first row, which lies above the second row and so
    // has a negative y here. It is worked out before the first move, while the row still stands in
    // its place.
    const QPoint aboveFirst = second->mapFrom(list, QPoint(30, list->row(0)->geometry().top() + 2));
    // A short step of six pixels comes first and the jump to the target second, so the drag is
    // made of more than one move, as with a real mouse.
    QTest::mouseMove(second, grab + QPoint(0, -6));
    QTest::mouseMove(second, aboveFirst);
    QTest::mouseRelease(second, Qt::LeftButton, {}, aboveFirst);
    apptest::settle();
    EXPECT_EQ(callNames(editor->draft().cruise.calls), (QStringList{"Skagway", "Juneau", "Ketchikan"}));
    ASSERT_EQ(list->rowCount(), 3);
    // The row is asked for again and not reached through the old pointer. The number in its name
    // follows its new place: Skagway was 2 and is now 1.
    EXPECT_EQ(list->row(0)->accessibleName(), QStringLiteral("Port of call 1: Skagway"));

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(dismissed, 1);
    // The editor works on the model and the model on the container, so they are let go in that
    // order.
    editor.reset();

    // A restart: the store is closed and opened again, and a new model reads it.
    model.reset();
    container.reset();
    // The same group and the same data home lead back to the store that was just closed; another
    // home would open an empty one.
    auto reopened = records::openModelContainer({apptest::testGroup, dataHome(), false});
    ASSERT_TRUE(reopened.container);
    container = std::move(reopened.container);
    model = makeModel(StartupCatalogs::of(apptest::smallCatalog(), smallPorts()));
    // A new model has to be loaded from the store. It never saw the drag, so the order found below
    // can only have come from what was saved.
    model->reload(context());
    ASSERT_EQ(model->cruises().size(), 1u);
    EXPECT_EQ(callNames(model->cruises().front().calls), (QStringList{"Skagway", "Juneau", "Ketchikan"}));
}

TEST_F(CruiseEditorTest, TheArrowsMoveACallAndAreOffAtTheEnds) {
    auto editor = openEditor();
    for (const char* name : {"Juneau", "Skagway", "Ketchikan"})
        pickFromCatalog(*editor, editor->addCallButton(), QString::fromUtf8(name));
    PortsOfCallList* list = editor->callsList();
    ASSERT_EQ(list->rowCount(), 3);
    // The first row cannot go up and the last cannot go down.
    EXPECT_FALSE(list->button(0, PortsOfCallList::Button::up)->isEnabled());
    EXPECT_TRUE(list->button(0, PortsOfCallList::Button::down)->isEnabled());
    EXPECT_FALSE(list->button(2, PortsOfCallList::Button::down)->isEnabled());
    EXPECT_EQ(list->button(2, PortsOfCallList::Button::remove)->accessibleName(), QStringLiteral("Remove Ketchikan"));

    QTest::mouseClick(list->button(0, PortsOfCallList::Button::down), Qt::LeftButton);
    apptest::settle();
    // Juneau, Skagway, Ketchikan becomes Skagway, Juneau, Ketchikan: the arrow swaps the call with
    // its neighbour. The next click takes Ketchikan up past Juneau in the same way.
    EXPECT_EQ(callNames(editor->draft().cruise.calls), (QStringList{"Skagway", "Juneau", "Ketchikan"}));
    QTest::mouseClick(list->button(2, PortsOfCallList::Button::up), Qt::LeftButton);
    apptest::settle();
    EXPECT_EQ(callNames(editor->draft().cruise.calls), (QStringList{"Skagway", "Ketchikan", "Juneau"}));
    // Index 1 is looked up afresh for each click. The first click removes Ketchikan, Juneau moves
    // up into its place, and the second removes Juneau, which leaves Skagway alone.
    QTest::mouseClick(list->button(1, PortsOfCallList::Button::remove), Qt::LeftButton);
    QTest::mouseClick(list->button(1, PortsOfCallList::Button::remove), Qt::LeftButton);
    apptest::settle();
    ASSERT_EQ(list->rowCount(), 1);
    // A single row is both first and last, so neither arrow has anywhere to go.
    EXPECT_FALSE(list->button(0, PortsOfCallList::Button::up)->isEnabled());
    EXPECT_FALSE(list->button(0, PortsOfCallList::Button::down)->isEnabled());
}

// A port moved to the top from the keyboard can go no higher: the keyboard
// stays on the moved port's row, on the arrow that still moves it.
TEST_F(CruiseEditorTest, APortMovedUpToTheTopKeepsTheKeyboardOnItsRow) {
    auto editor = openEditor();
    for (const char* name : {"Juneau", "Skagway"})
        pickFromCatalog(*editor, editor->addCallButton(), QString::fromUtf8(name));
    PortsOfCallList* list = editor->callsList();
    // Skagway's arrow, fetched before the move. It is not used after the key press, because the
    // rows' buttons are made anew when the calls change.
    QAbstractButton* up = list->button(1, PortsOfCallList::Button::up);
    up->setFocus(Qt::TabFocusReason);
    QTest::keyClick(up, Qt::Key_Space);
    apptest::settle();
    // Fatal, since the place of the focus means nothing unless the move has happened.
    ASSERT_EQ(callNames(editor->draft().cruise.calls), (QStringList{"Skagway", "Juneau"}));
    EXPECT_EQ(QApplication::focusWidget(), list->button(0, PortsOfCallList::Button::down))
        << QApplication::focusWidget()->accessibleName().toStdString();
}

// Under the "Dates" heading, a box named "Dates" said nothing of what
// ticking it does.
TEST_F(CruiseEditorTest, TheDatesBoxSaysWhatTickingItDoes) {
    auto editor = openEditor();
    auto* dates = editor->findChild<QCheckBox*>(QStringLiteral("hasDates"));
    ASSERT_TRUE(dates);
    // Read through the accessibility interface, so the check covers the name a screen reader is
    // given and not just the text painted beside the box. The interface belongs to Qt and is not
    // deleted here.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dates)->text(QAccessible::Name), "Set start and end dates");
}

TEST_F(CruiseEditorTest, APortOfCallAddedIsReadOut) {
    auto editor = openEditor();
    std::vector<QString> heard;
    // The callback holds a reference to the local list, so the earlier announcer must be put back
    // before the test returns. A failed pick leaves only its helper, so the line that restores it
    // is still reached.
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    pickFromCatalog(*editor, editor->addCallButton(), QStringLiteral("Juneau"));
    platform::access::setAnnouncer(before);
    // The whole list is compared, so a second announcement, say for opening or closing the picker,
    // would fail the test too.
    EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("Juneau added as port of call 1")});
}

// The rows' buttons are made after the rest of the editor, each time the
// calls change; Tab still reaches them where they stand, above the add button.
TEST_F(CruiseEditorTest, TabReachesThePortsOfCallInTheOrderTheyStand) {
    auto editor = openEditor();
    for (const char* name : {"Juneau", "Skagway"})
        pickFromCatalog(*editor, editor->addCallButton(), QString::fromUtf8(name));
    // Tab starts from the control just before the end port, so the first stop recorded is the one
    // after it.
    editor->roundTripToggle()->setFocus(Qt::TabFocusReason);
    QStringList stops;
    // Each stop is noted after its Tab, so the add button is itself the last entry. The limit of
    // ten ends the loop if the focus never gets there.
    while (stops.size() < 10 && QApplication::focusWidget() != editor->addCallButton()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* stop = QApplication::focusWidget();
        const auto* button = qobject_cast<const QAbstractButton*>(stop);
        // A button without an accessible name of its own is noted by its text.
        stops << (stop->accessibleName().isEmpty() && button ? button->text() : stop->accessibleName());
    }
    // Disabled buttons take no focus. Juneau, the first call, therefore has no stop for moving up,
    // and Skagway, the last, none for moving down.
    EXPECT_EQ(stops, (QStringList{"End port", "Move Juneau down", "Remove Juneau", "Move Skagway up", "Remove Skagway",
                                  "Add a port of call"}));
}

TEST_F(CruiseEditorTest, AFailedSaveKeepsTheEditorOpenWithEverythingTyped) {
    auto editor = openEditor();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Greek Isles"));
    QTest::keyClicks(editor->shipField(), QStringLiteral("Odyssey"));
    QTest::keyClicks(editor->lineField(), QStringLiteral("Aegean Line"));
    // Segment 1 is Booked, which differs from the default, so a form reset to its starting values
    // would be noticed.
    QTest::mouseClick(editor->statusControl()->segment(1), Qt::LeftButton);
    pickFromCatalog(*editor, editor->startButton(), QStringLiteral("Cozumel"));
    pickFromCatalog(*editor, editor->addCallButton(), QStringLiteral("Nassau"));
    QTest::keyClicks(editor->notesEdit(), QStringLiteral("Balcony cabin"));
    // A copy, taken before the save is tried, so later changes in the editor cannot reach it.
    const CruiseDraft before = editor->draft();

    // Writes are refused only now, when the form is filled in, so the save is the one step that
    // meets the refusal.
    refuseCruiseWrites();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    apptest::settle();
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(model->toast(), AppModel::saveFailedToast);
    // The model must not keep a cruise that the store turned down, nor turn to the cruises as it
    // does after a good save.
    EXPECT_TRUE(model->cruises().empty());
    EXPECT_FALSE(model->cruisesShown());
    EXPECT_EQ(editor->draft().cruise, before.cruise);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Greek Isles"));
    EXPECT_EQ(editor->shipField()->text(), QStringLiteral("Odyssey"));
    EXPECT_EQ(editor->lineField()->text(), QStringLiteral("Aegean Line"));
    EXPECT_EQ(editor->statusControl()->currentIndex(), 1);
    EXPECT_EQ(editor->startButton()->valueText(), QStringLiteral("Cozumel"));
    EXPECT_EQ(editor->callsList()->rowCount(), 1);
    EXPECT_EQ(editor->notesEdit()->toPlainText(), QStringLiteral("Balcony cabin"));
    // Save stays on, so the same entries can be tried again without retyping.
    EXPECT_TRUE(editor->saveButton()->isEnabled());
}

TEST_F(CruiseEditorTest, CancelAndEscapeStoreNothing) {
    sitemere::Cruise cruise;
    cruise.name = QStringLiteral("Fjords");
    cruise = stored(cruise);
    // Both passes open the same stored cruise. If the first pass had let its change through, the
    // second would find the altered name.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        auto editor = openEditor(storedCruise(cruise.id));
        QTest::keyClicks(editor->nameField(), QStringLiteral(" changed"));
        if (escape)
            QTest::keyClick(editor->nameField(), Qt::Key_Escape);
        else
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        apptest::settle();
        // The count runs on over both passes: 1 after Cancel, 2 after Escape.
        EXPECT_EQ(dismissed, escape ? 2 : 1);
        ASSERT_EQ(model->cruises().size(), 1u);
        EXPECT_EQ(model->cruises().front().name, QStringLiteral("Fjords"));
    }
}

TEST_F(CruiseEditorTest, DatesFollowTheStoredCruiseAndAnEndBeforeTheStartIsMovedBySave) {
    // Without a start date Dates is off, and the end date stays as stored.
    sitemere::Cruise undated;
    undated.name = QStringLiteral("Undated");
    // An end date with no start, which the editor's switch for dates cannot show but must not
    // lose.
    undated.endDate = startOf(QDate(2024, 6, 9));
    undated = stored(undated);
    auto editor = openEditor(storedCruise(undated.id));
    EXPECT_FALSE(editor->datesToggle()->isChecked());
    EXPECT_FALSE(editor->startDateEdit()->isVisibleTo(editor.get()));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedCruise(undated.id)->endDate, startOf(QDate(2024, 6, 9)));

    // A start without an end keeps the end empty until one is picked.
    sitemere::Cruise open;
    open.name = QStringLiteral("Open ended");
    open.startDate = startOf(QDate(2025, 3, 1));
    open = stored(open);
    // The new editor is made before the assignment lets the old one go, so for a moment both exist
    // over the same model.
    editor = openEditor(storedCruise(open.id));
    EXPECT_TRUE(editor->datesToggle()->isChecked());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(storedCruise(open.id)->endDate.has_value());

    // Moving the start past the end: Save sets the end to the start.
    editor = openEditor();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Later"));
    editor->startDateEdit()->setDate(today().addDays(10));
    // Only the start has been set, to ten days from today, so the untouched end still stands at
    // seven. The draft may hold this order for a while; Save then moves the end to day ten. An end
    // typed before the start is treated differently, as the next test shows.
    EXPECT_EQ(editor->draft().cruise.endDate, startOf(today().addDays(7)));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // Looked up by name, because the new cruise's id is not known here and its place in the list
    // is not assumed.
    const auto later = std::find_if(model->cruises().begin(), model->cruises().end(),
                                    [](const sitemere::Cruise& c) { return c.name == QStringLiteral("Later"); });
    ASSERT_NE(later, model->cruises().end());
    EXPECT_EQ(later->endDate, startOf(today().addDays(10)));

    // Switching Dates off drops both; on again gives today and a week later.
    editor = openEditor(storedCruise(open.id));
    // This cruise has a start of 1 March 2025 and no end. Off and on again does not bring that
    // start back, and it fills in the end as well.
    toggle(editor->datesToggle());
    EXPECT_FALSE(editor->draft().cruise.startDate.has_value());
    toggle(editor->datesToggle());
    EXPECT_EQ(editor->draft().cruise.startDate, startOf(today()));
    EXPECT_EQ(editor->draft().cruise.endDate, startOf(today().addDays(7)));
}

// A date typed whole over the one shown is taken as typed, wherever its
// sections pass on the way; an end before the start stays shown and
// explained, and Save waits until it is mended.
TEST_F(CruiseEditorTest, TypedDatesAreTakenWholeAndAnEndBeforeTheStartIsShownNotDropped) {
    // On the way to Jun 20 the day may stand at 2, which is before a start on Jun 10, so an end
    // corrected while being typed would come out wrong. The other rows cross into the next month,
    // use the same day for both, or put the end too early.
    const struct {
        const char* start;
        const char* end;
        QDate shownEnd;
        bool allowed;
    } cases[] = {
        {"Jun 10, 2026", "Jun 20, 2026", QDate(2026, 6, 20), true},
        {"Jun 10, 2026", "Jul 2, 2026", QDate(2026, 7, 2), true},
        {"Jun 10, 2026", "Jun 10, 2026", QDate(2026, 6, 10), true},
        {"Mar 28, 2025", "Apr 4, 2025", QDate(2025, 4, 4), true},
        {"Jun 10, 2026", "Jun 5, 2026", QDate(2026, 6, 5), false},
        {"Jun 10, 2026", "May 31, 2026", QDate(2026, 5, 31), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        auto editor = openEditor();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Fjords"));
        // The start is typed first, because the end is judged against it.
        for (const auto& [field, text] :
             {std::pair{editor->startDateEdit(), c.start}, {editor->endDateEdit(), c.end}}) {
            field->setFocus();
            // Selecting everything makes the typed text replace the whole date, and the Tab
            // afterwards leaves the field as a person would.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromUtf8(text));
            QTest::keyClick(field, Qt::Key_Tab);
        }
        EXPECT_EQ(editor->endDateEdit()->date(), c.shownEnd);
        // Holds for the refused rows too: the draft takes the early end as typed and is not moved
        // to the start.
        EXPECT_EQ(editor->draft().cruise.endDate, startOf(c.shownEnd));
        auto* problem = editor->findChild<kit::Label*>(QStringLiteral("dateProblem"));
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->isVisibleTo(editor.get()), !c.allowed);
        EXPECT_EQ(editor->saveButton()->isEnabled(), c.allowed);
        // The accepted rows stop here without saving, so they add nothing to the store.
        if (c.allowed)
            continue;
        EXPECT_EQ(problem->text(), QStringLiteral("Choose a day on or after Jun 10, 2026."));
        // Counted for each row, because the refused rows do save once mended: the count is 0 at
        // the first of them and 1 at the second.
        const size_t stored = model->cruises().size();
        QTest::keyClick(editor->nameField(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(model->cruises().size(), stored);

        // Mended, it is taken and saved.
        editor->endDateEdit()->setFocus();
        QTest::keyClick(editor->endDateEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor->endDateEdit(), QStringLiteral("Jun 12, 2026"));
        // No Tab has been sent this time, so the message goes and Save comes on while the field
        // still has the focus.
        EXPECT_FALSE(problem->isVisibleTo(editor.get()));
        ASSERT_TRUE(editor->saveButton()->isEnabled());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        ASSERT_EQ(model->cruises().size(), stored + 1);
        // Fatal, because the next line reads through it. A save selects its cruise, so this is the
        // one just mended.
        ASSERT_TRUE(model->selectedCruise());
        EXPECT_EQ(model->selectedCruise()->endDate, startOf(QDate(2026, 6, 12)));
    }
}

TEST_F(CruiseEditorTest, TheRouterShowsTheEditorWithoutTheDoneFrameAndAnUnknownIDIsANewCruise) {
    auto window = openWindow(storeReport);
    // A newly made id matches no stored cruise, so the editor opens as for a new one and does not
    // fail.
    model->setSheet(AppSheet::cruiseEditor(QUuid::createUuid()));
    apptest::settle();
    auto* dialog = window->findChild<QDialog*>(QStringLiteral("sheet"));
    ASSERT_NE(dialog, nullptr);
    auto* editor = dialog->findChild<CruiseEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), CruiseEditor::newTitle);
    // The editor has its own Save and Cancel, so the sheet adds no Done button.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("sheetDone")), nullptr);
    EXPECT_GE(dialog->width(), CruiseEditor::minimumEditorSize.width());

    // Saving from the router's sheet closes it.
    QTest::keyClicks(editor->nameField(), QStringLiteral("Baltic"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    apptest::settle();
    // The sheet is cleared in the model, which is where the router takes its sheet from, and not
    // only hidden on screen.
    EXPECT_FALSE(model->sheet().has_value());
    EXPECT_EQ(model->toast(), QStringLiteral("Baltic added"));
    ASSERT_EQ(model->cruises().size(), 1u);

    // The stored cruise opens as "Edit Cruise"; Escape closes it.
    model->setSheet(AppSheet::cruiseEditor(model->cruises().front().id));
    apptest::settle();
    // Searched for again from the window, since the first editor went with its sheet and the old
    // pointer must not be used.
    editor = window->findChild<CruiseEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), CruiseEditor::editTitle);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Baltic"));
    QTest::keyClick(editor->nameField(), Qt::Key_Escape);
    apptest::settle();
    EXPECT_FALSE(model->sheet().has_value());
}

} // namespace
