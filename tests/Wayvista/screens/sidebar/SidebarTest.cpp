/*
 * Drives a live CollectionsSidebar with synthetic mouse clicks and key presses, then compares its
 * rows and highlight with the app model behind it. Influence runs both ways: a click changes the
 * model's focus, selected cruise or open sheet, and a change made on the model shows up in
 * captions and the highlight. The fixture loads the model before it builds the widget, and its
 * helpers let events settle before a test looks at the result. Caption formatting is checked
 * separately, without a widget.
 */
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/sidebar/CollectionsSidebar.h"
#include "Wayvista/screens/sidebar/SidebarModel.h"
#include "Wayvista/screens/sidebar/SidebarRows.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace wayvista;
using sitemere::CollectionID;

namespace {

class SidebarTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model->reload(context());
        sidebar = std::make_unique<CollectionsSidebar>(ScreenEnvironment{*model, context(), globe()});
        sidebar->resize(300, 900);
        sidebar->show();
        apptest::settle();
    }
    void TearDown() override {
        // The sidebar must go while the model and context it was built from still exist. Left to
        // the fixture's destructor, it would outlive the base TearDown.
        sidebar.reset();
        apptest::AppTest::TearDown();
    }

    // The id is made here rather than read back after saving, so the returned copy can be used at
    // once to find the cruise's row. Settling first gives the sidebar time to take in the new
    // cruise.
    sitemere::Cruise saveCruise(const QString& name, sitemere::CruiseStatus status) {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = name;
        cruise.status = status;
        model->saveCruise(cruise, context());
        apptest::settle();
        return cruise;
    }

    // A real click in the middle of the row.
    void click(const SidebarItem& item) {
        // ASSERT_TRUE leaves only this helper. After a missing row the calling test goes on, and
        // its later checks may fail as a consequence.
        const QModelIndex index = sidebar->indexOf(item);
        ASSERT_TRUE(index.isValid());
        // visualRect() is in viewport coordinates, so the row is scrolled into view first and the
        // click goes to the viewport, not to the sidebar itself. A row below the fold would
        // otherwise give a point outside the visible area.
        sidebar->scrollTo(index);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(index).center());
        apptest::settle();
    }

    // An invalid index yields an empty string, so a missing row shows up as a failed text
    // comparison.
    QString data(const SidebarItem& item, int role) const { return sidebar->indexOf(item).data(role).toString(); }

    std::unique_ptr<CollectionsSidebar> sidebar;
};

} // namespace

TEST(SidebarRows, CaptionsGroupCountsAndGiveAPercentToCollectionsOnly) {
    // Percentages round down: 299 of 300 is 99.67% and reads 99%, so 100% is kept for a complete
    // collection. A share above zero but under one percent, such as 1 of 300, reads <1%, and an
    // empty collection gives 0% instead of dividing by zero.
    const struct {
        int visited;
        int total;
        bool collection;
        const char* caption;
    } cases[] = {{3, 150, true, "3 of 150 \u00B7 2%"},      {1, 300, true, "1 of 300 \u00B7 <1%"},
                 {299, 300, true, "299 of 300 \u00B7 99%"}, {150, 150, true, "150 of 150 \u00B7 100%"},
                 {0, 0, true, "0 of 0 \u00B7 0%"},          {12, 2345, false, "12 of 2,345"},
                 {2345, 2345, false, "2,345 of 2,345"}};
    for (const auto& c : cases) {
        // Passing no collection is what leaves out the percent; the counts are formatted the same
        // either way.
        const std::optional<CollectionID> collection =
            c.collection ? std::optional(CollectionID::zoos()) : std::nullopt;
        EXPECT_EQ(sidebar::collectionCaption({c.visited, c.total}, collection), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(sidebar::collectionValue({12, 2345}), "12 of 2,345 visited");
}

TEST_F(SidebarTest, AtStartEverythingIsHighlightedAndEveryGroupIsOpen) {
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::everything());
    for (sitemere::Sport sport : sitemere::sport::allCases)
        EXPECT_TRUE(sidebar->isExpanded(sidebar->indexOf(SidebarItem::of(CollectionID::sport(sport)))));
    EXPECT_TRUE(sidebar->isExpanded(sidebar->indexOf(SidebarItem::cruises())));
    EXPECT_EQ(sidebar->model()->index(0, 0).data().toString(), "Wayvista");
    EXPECT_EQ(data(SidebarItem::everything(), SidebarModel::CaptionRole), "0 of 2");
    EXPECT_EQ(data(SidebarItem::of(CollectionID::zoos()), SidebarModel::CaptionRole), "0 of 2 \u00B7 0%");
    EXPECT_EQ(data(SidebarItem::cruises(), SidebarModel::CaptionRole), "0 sailed \u00B7 0 ports");
    // The total is taken from the model, so adding a badge does not break this check.
    EXPECT_EQ(data(SidebarItem::of(SidebarItem::Kind::badges), SidebarModel::CaptionRole),
              QStringLiteral("0/%1").arg(model->badgeStatus().size()));
    EXPECT_EQ(data(SidebarItem::of(SidebarItem::Kind::bucket), SidebarModel::CaptionRole), "0");
}

TEST_F(SidebarTest, CountsFollowTheVisitLog) {
    // One visit must raise both the overall count and the zoo count, and 1 of 2 gives 50%. Nothing
    // settles between the reload and the checks, so the rows have to be current as soon as
    // reload() returns.
    addVisit("z1", std::nullopt);
    model->reload(context());
    EXPECT_EQ(data(SidebarItem::everything(), SidebarModel::CaptionRole), "1 of 2");
    EXPECT_EQ(data(SidebarItem::of(CollectionID::zoos()), SidebarModel::CaptionRole), "1 of 2 \u00B7 50%");
    EXPECT_EQ(data(SidebarItem::of(CollectionID::zoos()), Qt::AccessibleTextRole), "Zoos, 1 of 2 \u00B7 50%");
    EXPECT_EQ(data(SidebarItem::of(CollectionID::zoos()), Qt::AccessibleDescriptionRole), "1 of 2 visited");
}

TEST_F(SidebarTest, ClickingACollectionClearsTheCruiseHidesCruisesAndFocusesIt) {
    // A cruise is selected first so that the later click has a selection and a shown cruise layer
    // to clear.
    const sitemere::Cruise cruise = saveCruise(QStringLiteral("Fjords"), sitemere::CruiseStatus::sailed);
    click(SidebarItem::cruise(cruise.id));
    EXPECT_EQ(model->selectedCruiseID(), cruise.id);
    EXPECT_TRUE(model->cruisesShown());
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::cruise(cruise.id));

    click(SidebarItem::of(CollectionID::zoos()));
    EXPECT_EQ(model->selectedCruiseID(), std::nullopt);
    EXPECT_FALSE(model->cruisesShown());
    EXPECT_EQ(model->focus(), CollectionID::zoos());
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::of(CollectionID::zoos()));
}

TEST_F(SidebarTest, ASheetRowOpensItsSheetEachTimeWhileTheHighlightStays) {
    click(SidebarItem::of(CollectionID::aquariums()));
    // The spy starts after the aquarium click, so it counts just three changes: open, close and
    // open again. Without the close in between, the second click would ask for the sheet already
    // set.
    QSignalSpy sheets(&model->presentation(), &Presentation::sheetChanged);
    click(SidebarItem::of(SidebarItem::Kind::bucket));
    EXPECT_EQ(model->sheet(), AppSheet::bucket());
    model->setSheet(std::nullopt); // the sheet is closed
    click(SidebarItem::of(SidebarItem::Kind::bucket));
    EXPECT_EQ(model->sheet(), AppSheet::bucket());
    EXPECT_EQ(sheets.count(), 3);
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::of(CollectionID::aquariums()));

    click(SidebarItem::of(SidebarItem::Kind::newCruise));
    EXPECT_EQ(model->sheet(), AppSheet::cruiseEditor(std::nullopt));
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::of(CollectionID::aquariums()));
}

// A heading ("Nature") names its section; the arrow keys pass over it, down
// the whole list and up again.
TEST_F(SidebarTest, TheArrowKeysPassOverTheHeadings) {
    sidebar->setFocus();
    sidebar->setCurrentIndex(sidebar->indexOf(SidebarItem::everything()));
    // Each direction runs until a key press no longer moves the current row, with 80 presses as a
    // bound against an endless loop. A heading counts as passed when the new row is not the direct
    // neighbour of the old one. The last press at either end also adds one, which is why the total
    // must exceed 2.
    int headingsPassed = 0;
    for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
        for (int pressed = 0; pressed < 80; ++pressed) {
            const QModelIndex before = sidebar->currentIndex();
            QTest::keyClick(sidebar.get(), Qt::Key(key));
            const QModelIndex now = sidebar->currentIndex();
            ASSERT_TRUE(sidebar->model()->flags(now).testFlag(Qt::ItemIsSelectable))
                << "the keys took the focus to the heading " << now.data().toString().toStdString();
            const QModelIndex passed = key == Qt::Key_Down ? sidebar->indexBelow(before) : sidebar->indexAbove(before);
            headingsPassed += passed != now ? 1 : 0;
            if (now == before)
                break;
        }
    }
    EXPECT_GT(headingsPassed, 2);
    EXPECT_EQ(sidebar->currentIndex(), sidebar->indexOf(SidebarItem::everything()));
}

TEST_F(SidebarTest, ReturnOnAHighlightedSheetRowOpensIt) {
    sidebar->setFocus();
    // Making a row current is not the same as highlighting it: the sheet opens from the current
    // row while the highlight stays on everything.
    sidebar->setCurrentIndex(sidebar->indexOf(SidebarItem::of(SidebarItem::Kind::badges)));
    QTest::keyClick(sidebar.get(), Qt::Key_Return);
    EXPECT_EQ(model->sheet(), AppSheet::badges());
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::everything());
}

TEST_F(SidebarTest, ChoosingCruisesAgainReframesAndKeepsTheFocus) {
    model->setFocus(CollectionID::zoos());
    const sitemere::Cruise cruise = saveCruise(QStringLiteral("Fjords"), sitemere::CruiseStatus::sailed);
    click(SidebarItem::cruises());
    EXPECT_TRUE(model->cruisesShown());
    click(SidebarItem::cruise(cruise.id));
    // Clicking the group again drops the selected cruise but does not switch the cruises off, and
    // the zoo focus set at the start survives all three clicks.
    click(SidebarItem::cruises());
    EXPECT_EQ(model->selectedCruiseID(), std::nullopt);
    EXPECT_TRUE(model->cruisesShown());
    EXPECT_EQ(model->focus(), CollectionID::zoos());
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::cruises());
}

TEST_F(SidebarTest, CruiseRowsReadTheirNameAndStatusAndTheHighlightFollowsTheModel) {
    const sitemere::Cruise booked = saveCruise(QStringLiteral("Alaska"), sitemere::CruiseStatus::booked);
    const sitemere::Cruise unnamed = saveCruise(QString(), sitemere::CruiseStatus::wishlist);
    EXPECT_EQ(data(SidebarItem::cruise(booked.id), Qt::AccessibleTextRole), "Alaska, Booked");
    EXPECT_EQ(data(SidebarItem::cruise(unnamed.id), Qt::DisplayRole), "Untitled cruise");
    EXPECT_EQ(data(SidebarItem::cruise(unnamed.id), SidebarModel::CaptionRole), "Start not set \u2192 End not set");

    // Changed elsewhere (the globe, the cruise list): the highlight follows.
    model->setCruisesShown(true);
    model->selectCruise(booked, false);
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::cruise(booked.id));
    // The highlight follows an order: a selected cruise first, then the cruises group while
    // cruises are shown, then the focus. The league set here therefore shows only after the other
    // two are cleared.
    model->setFocus(CollectionID::league(sitemere::League::nba));
    model->setSelectedCruiseID(std::nullopt);
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::cruises());
    model->setCruisesShown(false);
    EXPECT_EQ(sidebar->highlighted(), SidebarItem::of(CollectionID::league(sitemere::League::nba)));
}

TEST_F(SidebarTest, AReloadKeepsWhichGroupsAreOpen) {
    const QModelIndex baseball = sidebar->indexOf(SidebarItem::of(CollectionID::sport(sitemere::Sport::baseball)));
    sidebar->collapse(baseball);
    sidebar->collapse(sidebar->indexOf(SidebarItem::cruises()));
    saveCruise(QStringLiteral("Fjords"), sitemere::CruiseStatus::sailed);
    model->reload(context());
    apptest::settle();
    // Indexes are looked up afresh because a reload may invalidate those taken before it. Soccer
    // was never collapsed, so it shows that open groups stay open too.
    EXPECT_FALSE(
        sidebar->isExpanded(sidebar->indexOf(SidebarItem::of(CollectionID::sport(sitemere::Sport::baseball)))));
    EXPECT_FALSE(sidebar->isExpanded(sidebar->indexOf(SidebarItem::cruises())));
    EXPECT_TRUE(sidebar->isExpanded(sidebar->indexOf(SidebarItem::of(CollectionID::sport(sitemere::Sport::soccer)))));
    // The closed group still has to receive the new cruise, which proves that the rows were
    // updated and not merely left alone.
    EXPECT_EQ(sidebar->model()->rowCount(sidebar->indexOf(SidebarItem::cruises())), 1);

    // A section header cannot be closed.
    const QModelIndex nature = sidebar->model()->index(1, 0);
    sidebar->collapse(nature);
    apptest::settle();
    EXPECT_TRUE(sidebar->isExpanded(nature));
}
