// The cruise's stops, its card over the globe, the summary card, the cruise legend and the cruise detail with Edit and Delete.
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/screens/HostileScreens.h"

#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/SheetRouter.h"
#include "Wayvista/screens/cruises/CruiseCards.h"
#include "Wayvista/screens/cruises/CruiseDetailView.h"
#include "Wayvista/screens/cruises/CruiseEditor.h"
#include "Wayvista/screens/cruises/CruiseStopsList.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SegmentedControl.h"

#include "platform/access/Announcement.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <sqlite3.h>

using namespace wayvista;

namespace {

// Everything follows from n, so two calls with the same n give equal ports and different ones
// differ in id, name and latitude. Even port 99 has a valid latitude: 50 + 99 x 0.2 = 69.8.
sitemere::CruisePort port(int n, const QString& country = QStringLiteral("NO")) {
    return {QStringLiteral("p%1").arg(n),
            QStringLiteral("Port %1").arg(n),
            country,
            QStringLiteral("Europe"),
            50.0 + n * 0.2,
            5.0};
}

// A cruise from port 0 through `calls` ports of call to port 99.
sitemere::Cruise cruiseWithCalls(int calls) {
    sitemere::Cruise cruise;
    // Each call makes a new identity, while a copy keeps its id. Tests that edit a cruise change a
    // copy and save it under the same id.
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Fjords");
    cruise.start = port(0);
    // Calls are numbered from 1, so they match neither the start, port 0, nor, below 99 calls, the
    // end.
    for (int n = 1; n <= calls; ++n)
        cruise.calls.push_back(port(n));
    cruise.end = port(99);
    return cruise;
}

// Reduces rows to their marks, so that one comparison checks both the order and the numbering.
QStringList marks(const std::vector<CruiseStopsList::Row>& rows) {
    QStringList result;
    for (const auto& row : rows)
        result << row.mark;
    return result;
}

} // namespace

TEST(CruiseStops, RowsRunFromStartThroughTheCallsToEnd) {
    // A round trip names the same port twice and still gets two rows. The calls between are
    // numbered from 1, and the ends are not part of that numbering.
    sitemere::Cruise roundTrip;
    roundTrip.start = port(0);
    roundTrip.end = port(0);
    roundTrip.calls = {port(1), port(2)};
    const auto rows = CruiseStopsList::rows(roundTrip);
    EXPECT_EQ(marks(rows), QStringList({"Start", "1", "2", "End"}));
    EXPECT_TRUE(rows.front().terminal);
    EXPECT_FALSE(rows[1].terminal);
    EXPECT_EQ(rows.back().port, port(0));

    // A missing start or end gives no row at all, not a blank one, and the first call is still
    // number 1.
    sitemere::Cruise callsOnly;
    callsOnly.calls = {port(1)};
    EXPECT_EQ(marks(CruiseStopsList::rows(callsOnly)), QStringList({"1"}));
    EXPECT_TRUE(CruiseStopsList::rows(sitemere::Cruise{}).empty());
}

TEST(CruiseStops, TheCompactListShowsNineRowsAndCountsTheRest) {
    struct Case {
        int calls;
        std::size_t shown;
        const char* more;
    };
    // Start and End are two of the rows.
    for (const Case& c : {Case{7, 9, ""}, Case{8, 9, "+ 1 more"}, Case{10, 9, "+ 3 more"}, Case{0, 2, ""}}) {
        SCOPED_TRACE(c.calls);
        CruiseStopsList compact(cruiseWithCalls(c.calls), true);
        EXPECT_EQ(compact.rowWidgets().size(), c.shown);
        EXPECT_EQ(compact.moreText(), QString::fromUtf8(c.more));
        // The same cruise without the compact flag shows every row, calls plus two, and has no
        // text about hidden ones.
        CruiseStopsList full(cruiseWithCalls(c.calls), false);
        EXPECT_EQ(full.rowWidgets().size(), std::size_t(c.calls + 2));
        EXPECT_EQ(full.moreText(), "");
    }
    // With ten rows the End row is the one hidden.
    CruiseStopsList ten(cruiseWithCalls(8), true);
    // Rows are cut from the bottom, so the last one shown is call 8.
    EXPECT_EQ(ten.rowWidgets().back()->accessibleName(), "8, Port 8");
}

TEST(CruiseStops, CountryAndTheOwnPortMarkShowOnlyInTheFullList) {
    // The start has the id "custom:1" and no region, and only its row carries the own-port mark;
    // the other ports have ids such as "p1". No end is set, so there are three rows.
    sitemere::Cruise cruise;
    cruise.start =
        sitemere::CruisePort{QStringLiteral("custom:1"), QStringLiteral("Our Cove"), QStringLiteral("NO"), {}, 60, 5};
    cruise.calls = {port(1, QString()), port(2, QStringLiteral("XQ"))};
    CruiseStopsList full(cruise, false);
    ASSERT_EQ(full.rowWidgets().size(), 3u);
    EXPECT_EQ(full.rowWidgets()[0]->accessibleName(), "Start, Our Cove, Norway, Your own port");
    EXPECT_TRUE(full.rowWidgets()[0]->findChild<QWidget*>(QStringLiteral("ownPort")));
    // No code, or one without a name: no country.
    EXPECT_EQ(full.rowWidgets()[1]->accessibleName(), "1, Port 1");
    EXPECT_EQ(full.rowWidgets()[2]->accessibleName(), "2, Port 2");

    // The compact form leaves country and mark out of the spoken name as well as off the screen,
    // so both say the same.
    CruiseStopsList compact(cruise, true);
    EXPECT_EQ(compact.rowWidgets()[0]->accessibleName(), "Start, Our Cove");
    EXPECT_FALSE(compact.findChild<QWidget*>(QStringLiteral("ownPort")));
    EXPECT_FALSE(compact.findChild<kit::Label*>(QStringLiteral("stopCountry")));
}

// The first number counts distinct ports and the second counts every call. With calls 1, 2 and 1
// between ports 0 and 99 there are four ports but three calls, and a round trip without calls is
// one port. A count of one takes the singular.
TEST(CruiseDetailTexts, TheCountLineCountsEachPortOnce) {
    sitemere::Cruise roundTrip;
    roundTrip.start = port(0);
    roundTrip.end = port(0);
    sitemere::Cruise oneCall = cruiseWithCalls(1);
    sitemere::Cruise revisits = cruiseWithCalls(2);
    revisits.calls.push_back(port(1));
    const std::pair<sitemere::Cruise, const char*> cases[] = {
        {roundTrip, "1 port \u00B7 0 ports of call"},
        {oneCall, "3 ports \u00B7 1 port of call"},
        {revisits, "4 ports \u00B7 3 ports of call"},
        {sitemere::Cruise{}, "0 ports \u00B7 0 ports of call"},
    };
    for (const auto& [cruise, expected] : cases)
        EXPECT_EQ(CruiseDetailView::countLine(cruise), QString::fromUtf8(expected));
}

namespace {

class CruiseCardsTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model->reload(context());
    }

    // A cruise in the store, not selected (a save selects what it saved).
    sitemere::Cruise stored(sitemere::Cruise cruise) {
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. The
        // returned copy has the id under which the cruise was saved.
        EXPECT_TRUE(model->saveCruise(cruise, context()));
        model->selectCruise(std::nullopt, false);
        return cruise;
    }

    // The real main window, shown and active, so window shortcuts answer.
    std::unique_ptr<MainWindow> activeWindow() {
        auto window = openWindow(storeReport);
        window->activateWindow();
        // Waiting here matters to the key tests: a window shortcut does not fire while its window
        // is inactive.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        apptest::settle();
        return window;
    }

    // Two calls and two ends, so the card shows four stops. The ship, dates and notes are filled
    // in so that each optional part of the card and the details has something to show.
    static sitemere::Cruise sample() {
        sitemere::Cruise cruise = cruiseWithCalls(2);
        cruise.ship = QStringLiteral("Aurora");
        // The spaces around the name are deliberate test data: the card must show "Aurora ·
        // Northern Line" without them.
        cruise.line = QStringLiteral("  Northern Line ");
        cruise.startDate = sitemere::Date::fromUnixSeconds(1'717'300'800); // Jun 2, 2024
        // 604800 seconds after the start, which is seven days and gives the "7 nights" on the
        // card.
        cruise.endDate = sitemere::Date::fromUnixSeconds(1'717'905'600);   // Jun 9, 2024
        cruise.notes = QStringLiteral("Whales off Tromsø");
        return cruise;
    }

    // The cruise rows in the store's file, as another program would read them.
    int storedCruises() {
        sqlite3* db = nullptr;
        const QString store = QDir(dataHome()).filePath(apptest::testGroup + QStringLiteral("/Wayvista.store"));
        if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return -1;
        // Stays -1 if the query fails, so a result of 0 means that the table was read and is
        // empty.
        int count = -1;
        // COUNT(*) gives a single row, and SQLite passes its value to the callback as text. The
        // callback returns 0, since anything else would abort the query.
        sqlite3_exec(
            db, "SELECT COUNT(*) FROM CruiseRecord",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &count, nullptr);
        sqlite3_close(db);
        return count;
    }
};

} // namespace

TEST_F(CruiseCardsTest, TheSelectedCruiseGetsTheCardInPlaceOfTheChip) {
    const sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    ASSERT_TRUE(screen);
    // Saved but not selected: a cruise in the store alone must not bring up the card.
    EXPECT_FALSE(screen->cruiseCard()->isVisible());
    EXPECT_TRUE(screen->progressChip()->isVisible());

    // Selected while the places show: the card replaces the chip.
    model->selectCruise(cruise, false);
    apptest::settle();
    CruiseCard* card = screen->cruiseCard();
    ASSERT_TRUE(card->isVisible());
    EXPECT_FALSE(screen->progressChip()->isVisible());
    EXPECT_EQ(card->width(), CruiseCard::cardWidth);
    EXPECT_EQ(card->nameLabel()->text(), "Fjords");
    EXPECT_EQ(card->shipLabel()->text(), "Aurora \u00B7 Northern Line");
    EXPECT_TRUE(card->datesLabel()->isVisible());
    // Only the end of the line is compared, so the test does not depend on how the dates
    // themselves are written.
    EXPECT_TRUE(card->datesLabel()->text().endsWith("\u00B7 7 nights"));
    EXPECT_EQ(card->routeLabel()->text(), "Port 0 \u2192 Port 99");
    EXPECT_EQ(card->stops()->rowWidgets().size(), 4u);
    EXPECT_EQ(card->accessibleName(), "Cruise Fjords");
    // One pixel of tolerance on the height the card asks for at its fixed width; anything less
    // would cut off its content.
    EXPECT_GE(card->height(), card->heightForWidth(CruiseCard::cardWidth) - 1);

    // With cruises shown the card still wins over the summary.
    model->setCruisesShown(true);
    apptest::settle();
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(screen->summaryCard()->isVisible());
    EXPECT_TRUE(screen->cruiseLegend()->isVisible());

    // Closing clears the selection and nothing else. Cruises are still shown, so the summary takes
    // the free place. No settle() follows, so the screen has to react at once.
    card->closeButton()->click();
    EXPECT_EQ(model->selectedCruiseID(), std::nullopt);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(screen->summaryCard()->isVisible());
}

// A long name and a long ship line wrap in the card rather than being cut.
TEST_F(CruiseCardsTest, ALongShipAndLineWrapInTheCardAsTheNameDoes) {
    sitemere::Cruise cruise = sample();
    cruise.name = QStringLiteral("Norwegian Fjords and the North Cape");
    cruise.ship = QStringLiteral("Norwegian Breakaway");
    cruise.line = QStringLiteral("Seasickness Lines");
    cruise = stored(cruise);
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    ASSERT_TRUE(screen);
    model->selectCruise(cruise, false);
    apptest::settle();
    CruiseCard* card = screen->cruiseCard();
    ASSERT_TRUE(card->isVisible());
    for (kit::Label* label : {card->nameLabel(), card->shipLabel()}) {
        SCOPED_TRACE(label->text().toStdString());
        // The width inside the label's margins, since that is the room the text has for wrapping.
        const int width = label->contentsRect().width();
        // Guards the test itself: if the text fitted on one line, the wrapping checks below would
        // prove nothing.
        ASSERT_GT(label->fontMetrics().horizontalAdvance(label->text()), width); // more than one line's worth
        const QStringList lines = label->wrappedLines(width);
        // Joining the lines again must give back the full text, so no word was dropped or
        // shortened with an ellipsis.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), label->text());
        // Tall enough for every line it shows.
        EXPECT_GE(label->height(), int(lines.size()) * label->fontMetrics().lineSpacing());
    }
}

TEST_F(CruiseCardsTest, EscapeClosesTheCardOnlyWhileItShowsAndTheInspectorKeepsItsEscapeOtherwise) {
    const sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    auto* inspector = window->findChild<InspectorPanel*>();
    ASSERT_TRUE(screen && inspector);
    // A disabled shortcut leaves the key to others. If it stayed on while the card is hidden, it
    // would compete with the inspector's own use of Escape.
    EXPECT_FALSE(screen->cruiseCard()->closeShortcut()->isEnabled());

    // The card shows: Escape closes it, from the search field as from the inspector.
    for (QWidget* focus : std::initializer_list<QWidget*>{screen->searchField(), nullptr}) {
        model->selectCruise(cruise, false);
        apptest::settle();
        ASSERT_TRUE(screen->cruiseCard()->isVisible());
        EXPECT_TRUE(screen->cruiseCard()->closeShortcut()->isEnabled());
        auto* detail = inspector->findChild<CruiseDetailView*>();
        ASSERT_TRUE(detail);
        QWidget* target = focus ? focus : detail->editButton();
        // Focus is placed first because the key travels from the focused widget; the card must
        // close no matter which side of the window has it.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        apptest::settle();
        EXPECT_EQ(model->selectedCruiseID(), std::nullopt);
        EXPECT_FALSE(screen->cruiseCard()->isVisible());
        EXPECT_FALSE(screen->cruiseCard()->closeShortcut()->isEnabled());
    }

    // Escape in the open suggestions closes them and leaves the card.
    model->selectCruise(cruise, false);
    apptest::settle();
    screen->searchField()->setFocus();
    // The first letters of the cruise's name, enough to open the suggestions.
    QTest::keyClicks(screen->searchField(), QStringLiteral("Fjo"));
    apptest::settle();
    QAbstractItemView* popup = screen->searchField()->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    // The key is sent to the popup itself, as that is where keys go while it is open. It must be
    // used up there, or one press would close the card too.
    QTest::keyClick(popup, Qt::Key_Escape);
    apptest::settle();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);
    EXPECT_TRUE(screen->cruiseCard()->isVisible());
    // The field and the selection are reset so that the list part below starts without leftovers.
    screen->searchField()->clear();
    model->selectCruise(std::nullopt, false);

    // In list mode the card is away and its Escape with it: Escape in the
    // inspector hides the details and keeps the cruise selected.
    model->setShowList(true);
    model->selectCruise(cruise, false);
    apptest::settle();
    EXPECT_FALSE(screen->cruiseCard()->isVisible());
    EXPECT_FALSE(screen->cruiseCard()->closeShortcut()->isEnabled());
    auto* detail = inspector->findChild<CruiseDetailView*>();
    ASSERT_TRUE(detail);
    detail->editButton()->setFocus();
    QTest::keyClick(detail->editButton(), Qt::Key_Escape);
    apptest::settle();
    // Same key, different effect: the details are hidden but the selection stays, while on the
    // globe Escape removes the selection.
    EXPECT_FALSE(model->showDetail());
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);
}

TEST_F(CruiseCardsTest, TheSummaryCardAndLegendShowWithCruisesAndTheHintFollowsTheCount) {
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    model->setCruisesShown(true);
    apptest::settle();
    CruisesSummaryCard* summary = screen->summaryCard();
    ASSERT_TRUE(summary->isVisible());
    // The two legends share the screen's one role and swap: showing cruises hides the one for
    // places.
    EXPECT_FALSE(screen->legend()->isVisible());
    EXPECT_TRUE(screen->cruiseLegend()->isVisible());
    EXPECT_EQ(screen->cruiseLegend()->texts(),
              QStringList({"Start / End", "Port of call", "Sailed", "Booked or wishlist",
                           "Routes are drawn as smooth arcs, not sea lanes."}));
    EXPECT_EQ(summary->hintText(), "Add your first cruise to see its route.");
    // The tally is compared with the model's own text, so this checks that the card passes it on
    // and not how it is worded.
    EXPECT_EQ(summary->tallyText(), model->cruiseTallyText());

    // stored() clears the selection after saving, so the summary stays up instead of giving way to
    // the card. Only the hint and the tally should change.
    const sitemere::Cruise cruise = stored(sample());
    apptest::settle();
    EXPECT_EQ(summary->hintText(), "Pick a cruise to see its route and ports.");
    EXPECT_EQ(summary->tallyText(), model->cruiseTallyText());
    model->deleteCruise(cruise.id, context());
    apptest::settle();
    EXPECT_EQ(summary->hintText(), "Add your first cruise to see its route.");

    QTest::mouseClick(summary->newCruiseButton(), Qt::LeftButton);
    // An editor sheet without an id means a new cruise; the shortcut test below gets one with the
    // id of an existing cruise.
    EXPECT_EQ(model->sheet(), AppSheet::cruiseEditor(std::nullopt));
}

TEST_F(CruiseCardsTest, CtrlEOpensTheEditorOnTheInspectorsCruise) {
    const sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    model->selectCruise(cruise, false);
    apptest::settle();
    auto* detail = window->findChild<InspectorPanel*>()->findChild<CruiseDetailView*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nameLabel()->text(), "Fjords");
    ASSERT_TRUE(detail->notesLabel());
    EXPECT_EQ(detail->notesLabel()->text(), "Whales off Tromsø");

    // The key goes to the window and not to the Edit button, so it is the window-wide shortcut
    // that is tested. It has to pick up the cruise shown in the inspector.
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    apptest::settle();
    EXPECT_EQ(model->sheet(), AppSheet::cruiseEditor(cruise.id));
    auto* router = window->findChild<SheetRouter*>();
    // Setting the sheet in the model is only half of it: the router has to have built the matching
    // widget by now.
    ASSERT_TRUE(router && router->currentSheet());
    EXPECT_TRUE(router->currentSheet()->findChild<CruiseEditor*>());
    EXPECT_EQ(router->currentSheet()->windowTitle(), "Edit Cruise");
}

TEST_F(CruiseCardsTest, DeleteAsksFirstThenRemovesTheCruiseFromModelAndStore) {
    const sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    model->selectCruise(cruise, false);
    apptest::settle();
    auto* detail = window->findChild<InspectorPanel*>()->findChild<CruiseDetailView*>();
    ASSERT_TRUE(detail);

    // The click returns while the question is still open, so the box does not block in an event
    // loop of its own, and the test can go on to inspect it.
    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    apptest::settle();
    QMessageBox* box = detail->deleteConfirmation();
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->text(), "Delete Fjords?");
    // Cruise names are typed by the user. As plain text a name with angle brackets is shown as
    // typed instead of being read as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->informativeText(), "Its ports and notes are removed too. Your place visits stay.");
    // Cancel must leave both the cruise and its selection as they were, so that the second round
    // starts from the same state.
    box->button(QMessageBox::Cancel)->click();
    apptest::settle();
    EXPECT_EQ(model->cruises().size(), 1u);
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);

    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    apptest::settle();
    // Asked for again, because the box from the first round was answered and need not be the same
    // object.
    box = detail->deleteConfirmation();
    ASSERT_TRUE(box);
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirmDeleteCruise"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "&Delete Cruise");
    std::vector<QString> heard;
    // Installed just before the confirming click, so earlier announcements are not recorded. The
    // lambda refers to a local vector, so the previous announcer has to be put back before this
    // function returns.
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    confirm->click();
    apptest::settle();
    platform::access::setAnnouncer(before);
    // The deletion is read out, and nothing else, the details' going with it.
    EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("Fjords deleted")});
    EXPECT_TRUE(model->cruises().empty());
    EXPECT_EQ(model->selectedCruiseID(), std::nullopt);
    // Exactly 0 is expected: the helper gives -1 when the store could not be read, so a failed
    // read cannot pass for an empty table.
    EXPECT_EQ(storedCruises(), 0);
    EXPECT_FALSE(window->findChild<InspectorPanel*>()->findChild<CruiseDetailView*>());
}

TEST_F(CruiseCardsTest, ANewValueAfterAnEditReachesTheCard) {
    sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    model->selectCruise(cruise, false);
    apptest::settle();
    cruise.name = QStringLiteral("Lofoten");
    // Without calls only the two ends remain, so the stop list must shrink from four rows to two
    // in the card that is already open.
    cruise.calls.clear();
    // The id is unchanged, so this replaces the stored cruise, and both the card and the details
    // have to pick up the new value.
    ASSERT_TRUE(model->saveCruise(cruise, context()));
    apptest::settle();
    EXPECT_EQ(screen->cruiseCard()->nameLabel()->text(), "Lofoten");
    EXPECT_EQ(screen->cruiseCard()->stops()->rowWidgets().size(), 2u);
    EXPECT_EQ(window->findChild<InspectorPanel*>()->findChild<CruiseDetailView*>()->nameLabel()->text(), "Lofoten");
}

namespace {

// The card's parts in its own coordinates, top to bottom: none overlaps the
// next, and none is squeezed below the height its content asks for.
void expectCardLaidOut(const CruiseCard& card) {
    // The name is always checked; the other parts join only when visible, since a hidden one takes
    // no room in the layout.
    std::vector<const QWidget*> parts{card.nameLabel()};
    for (const QWidget* part :
         {static_cast<const QWidget*>(card.shipLabel()), static_cast<const QWidget*>(card.datesLabel()),
          static_cast<const QWidget*>(card.routeLabel()), static_cast<const QWidget*>(card.stops())}) {
        if (part->isVisible())
            parts.push_back(part);
    }
    const QRect inside = card.rect();
    // Starts at -1 so that a first part placed at the very top, at 0, still counts as below it.
    int bottom = -1;
    for (const QWidget* part : parts) {
        // Mapped into the card's coordinates, because parts may sit in nested containers and their
        // own positions could not be compared.
        const QRect box(part->mapTo(&card, QPoint(0, 0)), part->size());
        SCOPED_TRACE(part->objectName().toStdString());
        // QRect::bottom() is the last pixel inside, so parts may touch: one covering 0 to 19 may
        // be followed by one starting at 20.
        EXPECT_GT(box.top(), bottom) << "overlaps the part above it";
        // Wrapping text needs more height the narrower it is, so such a part is asked for its
        // height at its actual width. For the others the size hint is enough.
        const int wanted = part->hasHeightForWidth() ? part->heightForWidth(part->width()) : part->sizeHint().height();
        EXPECT_GE(box.height(), wanted);
        EXPECT_TRUE(inside.contains(box));
        bottom = box.bottom();
    }
    // Rows are checked one by one, since the list as a whole could have enough height and still
    // squeeze a single row.
    for (const QWidget* row : card.stops()->rowWidgets())
        EXPECT_GE(row->height(), row->sizeHint().height());
}

} // namespace

TEST_F(CruiseCardsTest, TheCardKeepsItsLayoutAfterAnEditIsSavedInTheEditor) {
    const sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    auto* screen = window->findChild<GlobeScreen*>();
    model->selectCruise(cruise, false);
    apptest::settle();
    // The layout is checked before any edit too, so a failure in the loop can be put down to
    // saving and not to the first display.
    expectCardLaidOut(*screen->cruiseCard());

    // A new name, and a new status, each saved through the editor as a person does.
    const std::function<void(CruiseEditor&)> edits[] = {
        [](CruiseEditor& editor) { QTest::keyClick(editor.nameField(), Qt::Key_Exclam); },
        [](CruiseEditor& editor) { QTest::mouseClick(editor.statusControl()->segment(1), Qt::LeftButton); },
    };
    for (const auto& change : edits) {
        // The editor opened in the previous round may have taken the activation with it, and
        // Ctrl+E needs the main window to be active again.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
        apptest::settle();
        QWidget* sheet = window->findChild<SheetRouter*>()->currentSheet();
        ASSERT_TRUE(sheet);
        auto* editor = sheet->findChild<CruiseEditor*>();
        ASSERT_TRUE(editor);
        editor->nameField()->setFocus();
        // Moves the cursor to the end without selecting, so the exclamation mark is appended and
        // does not replace the name.
        editor->nameField()->end(false);
        change(*editor);
        QTest::keyClick(editor->nameField(), Qt::Key_S, Qt::ControlModifier);
        apptest::settle();
        // Saving has to close the sheet as well; a sheet left open would mean that the save was
        // refused.
        ASSERT_EQ(model->sheet(), std::nullopt);
        ASSERT_TRUE(screen->cruiseCard()->isVisible());
        expectCardLaidOut(*screen->cruiseCard());
    }
    // The name from the first edit survives the second, so saving a new status does not bring back
    // older values.
    EXPECT_EQ(screen->cruiseCard()->nameLabel()->text(), "Fjords!");
}

namespace {

// One initializer registers both screens; the lambda returns true only because the constant needs
// a value.
const bool cardsRegistered = [] {
    screenstest::registerHostileScreen("globe screen with the cruise card",
                                       [](screenstest::HostileWorld& world) -> QWidget* {
                                           // The selection is made on the model, and the already
                                           // open window answers by showing the card and the
                                           // details.
                                           world.environment().model.selectCruise(world.cruise(), false);
                                           return nullptr; // the window is walked, card and inspector included
                                       });
    screenstest::registerHostileScreen("cruise summary card", [](screenstest::HostileWorld& world) -> QWidget* {
        world.environment().model.setCruisesShown(true);
        return nullptr;
    });
    return true;
}();

} // namespace

TEST_F(CruiseCardsTest, TheCruiseSheetFollowsItsCruiseAndEmptiesWhenItIsDeleted) {
    sitemere::Cruise cruise = stored(sample());
    auto window = activeWindow();
    model->setSheet(AppSheet::cruise(cruise.id));
    apptest::settle();
    auto* router = window->findChild<SheetRouter*>();
    ASSERT_TRUE(router && router->currentSheet());
    auto* detail = router->currentSheet()->findChild<CruiseDetailView*>();
    ASSERT_TRUE(detail);

    cruise.name = QStringLiteral("Lofoten");
    ASSERT_TRUE(model->saveCruise(cruise, context()));
    // The sheet is requested again after the save, so the checks below do not depend on what
    // saving does to an open sheet.
    model->setSheet(AppSheet::cruise(cruise.id));
    apptest::settle();
    ASSERT_TRUE(router->currentSheet());
    // Looked up again instead of reusing the old pointer, because the router may have built a new
    // view in the meantime.
    detail = router->currentSheet()->findChild<CruiseDetailView*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nameLabel()->text(), "Lofoten");

    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    apptest::settle();
    ASSERT_TRUE(detail->deleteConfirmation());
    detail->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDeleteCruise"))->click();
    apptest::settle();
    EXPECT_TRUE(model->cruises().empty());
    // The sheet itself stays open after the deletion and only its content goes. The model still
    // names the deleted id, so a sheet for a cruise has to cope with an id that leads nowhere.
    ASSERT_TRUE(router->currentSheet());
    EXPECT_FALSE(router->currentSheet()->findChild<CruiseDetailView*>());
    EXPECT_EQ(model->sheet(), AppSheet::cruise(cruise.id));
}
