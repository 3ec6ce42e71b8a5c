/*
 * Checks badges from the pure helpers up to the open sheet. The first tests feed hand-built
 * statuses to the ordering, colour and text functions and to single cards, so they need no store.
 * The sheet tests add a visit, reload the model, then read the cards of a view built on the
 * model's progress. That order matters: the counts are read from the model after the reload, and
 * an open view has to follow later reloads by itself.
 */
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/badges/BadgeCard.h"
#include "Wayvista/screens/badges/BadgeOrder.h"
#include "Wayvista/screens/badges/BadgesView.h"
#include "Wayvista/screens/kit/AdaptiveGrid.h"
#include "Wayvista/screens/kit/Colors.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace wayvista;
using sitemere::BadgeStatus;
using sitemere::CollectionID;

namespace {

// Current and target go in exactly as given, so a test can build states such as 12 of 10 or 2 of
// 0. The title is derived from the id: "over" becomes "Title over", which the label checks rely
// on.
BadgeStatus status(const char* id, int current, int target, std::optional<CollectionID> collection = std::nullopt) {
    sitemere::Badge badge;
    badge.id = QString::fromLatin1(id);
    badge.title = QStringLiteral("Title ") + badge.id;
    badge.detail = QStringLiteral("Detail");
    // The rule decides the tint later: a count rule carries its collection, an any rule has none.
    badge.rule = collection ? sitemere::Badge::Rule::count(*collection, target) : sitemere::Badge::Rule::any(target);
    return BadgeStatus{badge, current, target, std::nullopt};
}

QStringList ids(const std::vector<BadgeStatus>& statuses) {
    QStringList result;
    for (const BadgeStatus& entry : statuses)
        result << entry.badge.id;
    return result;
}

} // namespace

TEST(BadgeOrder, EarnedFirstThenByFractionWithTiesInTableOrder) {
    EXPECT_EQ(ids(badges::ordered({status("a", 1, 4), status("b", 5, 5), status("c", 3, 4)})),
              QStringList({"b", "c", "a"}));
    // Two ties at once: 1/2 equals 2/4, and 0 of 0 equals 0 of 3. A zero target therefore has to
    // give fraction 0 and stay unearned; otherwise "c" would move to the front.
    EXPECT_EQ(ids(badges::ordered({status("a", 1, 2), status("b", 2, 4), status("c", 0, 0), status("d", 0, 3)})),
              QStringList({"a", "b", "c", "d"}));
    // The ids run against the dates: "late" is earned at 100 and "early" at 50. The input order
    // survives, so neither the date nor the surplus of 9 over 3 sorts earned badges.
    BadgeStatus early = status("late", 3, 3);
    early.earnedOn = sitemere::Date{100};
    BadgeStatus later = status("early", 9, 3);
    later.earnedOn = sitemere::Date{50};
    EXPECT_EQ(ids(badges::ordered({early, later})), QStringList({"late", "early"}));
    EXPECT_TRUE(badges::ordered({}).empty());
}

TEST(BadgeOrder, TintTextsAndAccessibleLabels) {
    // Going past the target still counts as earned, and the fraction is capped: 12 of 10 gives 1,
    // not 1.2.
    const BadgeStatus over = status("over", 12, 10, CollectionID::zoos());
    EXPECT_TRUE(over.earned());
    EXPECT_DOUBLE_EQ(over.fraction(), 1);
    EXPECT_EQ(badges::tint(over.badge), kit::collectionColor(CollectionID::zoos()));
    // Without a collection there is no collection colour to borrow, so a fixed blue is used.
    EXPECT_EQ(badges::tint(status("any", 1, 5).badge), QColor(96, 165, 250));
    EXPECT_EQ(badges::accessibleLabel(over), "Title over, Detail, earned");
    EXPECT_EQ(badges::accessibleLabel(status("half", 5, 10)), "Title half, Detail, 5 of 10");
    // Although 2 is more than 0, a zero target does not read as earned; the label falls back to
    // the plain count.
    EXPECT_EQ(badges::accessibleLabel(status("none", 2, 0)), "Title none, Detail, 2 of 0");

    BadgeStatus dated = over;
    // Noon UTC is formatted in UTC, so the expected day does not depend on the time zone of the
    // machine running the test.
    dated.earnedOn = sitemere::Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(badges::earnedText(dated, QTimeZone::utc()), "Earned Mar 5, 2026");
    EXPECT_EQ(badges::earnedText(over), "Earned");
    EXPECT_EQ(badges::headerText({over, status("x", 1, 2)}), "1 of 2 earned");
    EXPECT_EQ(badges::headerText({}), "0 of 0 earned");
}

TEST(BadgeCardView, EarnedAndUnearnedCardsLineUpAndReadAsOneElement) {
    BadgeCard earned(status("e", 12, 10, CollectionID::zoos()));
    BadgeCard half(status("h", 5, 10));
    // One card shows an earned badge and the other a half-finished one, yet both must ask for the
    // same height or a grid row would look ragged.
    EXPECT_EQ(earned.sizeHint().height(), half.sizeHint().height());
    EXPECT_EQ(half.accessibleName(), "Title h, Detail, 5 of 10");
    // A picture of the badge, not a blank stretch of the window.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&half)->role(), QAccessible::Graphic);
    // The card has no child widgets, so a screen reader meets one element with the whole text
    // instead of separate fragments.
    EXPECT_TRUE(half.findChildren<QWidget*>().isEmpty());
    half.resize(180, half.sizeHint().height());
    EXPECT_FALSE(half.grab().isNull());
}

TEST(BadgeCardView, ACardWithTheKeyboardLooksIt) {
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::TabFocus);
    auto* card = new BadgeCard(status("h", 5, 10), &window);
    card->setGeometry(0, 0, 180, card->sizeHint().height());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is parked on another widget first. If the card already had it when the window became
    // active, both pictures would show the focused look and the comparison would fail.
    before->setFocus(Qt::TabFocusReason);
    const QImage unfocused = card->grab().toImage();
    card->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(card->hasFocus());
    EXPECT_NE(card->grab().toImage(), unfocused);
}

class BadgesViewTest : public apptest::AppTest {};

TEST_F(BadgesViewTest, TheSheetCountsEarnedBadgesAndRelaysItsGridOnResize) {
    addVisit("z1", std::nullopt);
    model->reload(context());
    BadgesView view(model->progress());
    // Expected numbers come from the model rather than from literals, so adding a badge to the
    // table does not break this test.
    const std::size_t total = model->badgeStatus().size();
    const auto earned = std::count_if(model->badgeStatus().begin(), model->badgeStatus().end(),
                                      [](const BadgeStatus& entry) { return entry.earned(); });
    // The check on the front card below only makes sense if the single visit earned something.
    ASSERT_GT(earned, 0);
    EXPECT_EQ(view.headerText(), QStringLiteral("%1 of %2 earned").arg(earned).arg(total));
    ASSERT_EQ(view.cards().size(), total);
    EXPECT_TRUE(view.cards().front()->status().earned());

    view.resize(700, 600);
    view.show();
    apptest::settle();
    // 700 - 36 leaves 664. Four columns of 158 with three gaps of 12 would need 668, so three fit.
    // At width 400 there are 364 left: two columns need 328 and three need 498.
    EXPECT_EQ(view.grid()->currentColumnCount(), kit::AdaptiveGridLayout::columnCount(700 - 36, 158, 12));
    EXPECT_EQ(view.grid()->currentColumnCount(), 3);
    view.resize(400, 600);
    apptest::settle();
    EXPECT_EQ(view.grid()->currentColumnCount(), 2);

    // A new visit elsewhere re-orders the open sheet.
    addVisit("z2", std::nullopt);
    model->reload(context());
    EXPECT_EQ(view.cards().size(), total);
}

// "World Wanderer" counts what its words say: national parks outside the US,
// never a US national park, wherever that one lies (American Samoa).
TEST_F(BadgesViewTest, TheWorldWandererCountsOnlyParksOutsideTheUS) {
    const auto park = [](const char* id, const char* country, bool usNationalPark) {
        sitemere::Place place = apptest::place(id, id);
        place.country = QString::fromLatin1(country);
        place.kinds = {sitemere::PlaceKind::nationalPark};
        // The flag is separate from the country, because American Samoa's park has country "AS"
        // and would pass a test on "US" alone.
        place.isUSNationalPark = usNationalPark;
        return place;
    };
    sitemere::Place torontoZoo = apptest::place("zoo:toronto", "Toronto Zoo");
    torontoZoo.country = QStringLiteral("CA");
    model = makeModel(StartupCatalogs::of(sitemere::PlaceCatalog(
        {park("nps:yell", "US", true), park("nps:yose", "US", true), park("nps:npsa", "AS", true),
         park("park:banff", "CA", false), park("park:kruger", "ZA", false), torontoZoo},
        QStringLiteral("1"), QStringLiteral("today"))));
    model->reload(context());
    BadgesView view(model->progress());

    const struct {
        const char* visited;
        int count;
    } steps[] = {{"nps:yell", 0},   {"nps:yose", 0},    {"nps:npsa", 0},
                 {"park:banff", 1}, {"park:kruger", 2}, {"zoo:toronto", 2}};
    // Visits pile up from step to step, so the counts are running totals: the three US parks leave
    // 0, Banff makes 1, Kruger 2, and the zoo in Toronto adds nothing.
    for (const auto& step : steps) {
        addVisit(step.visited, std::nullopt);
        model->reload(context());
        // The cards are fetched again after each reload and the badge is found by id, since
        // progress can change its place in the order.
        const auto cards = view.cards();
        const auto card = std::find_if(cards.begin(), cards.end(), [](const BadgeCard* entry) {
            return entry->status().badge.id == QLatin1String("worldparks25");
        });
        ASSERT_NE(card, cards.end());
        EXPECT_EQ((*card)->status().current, step.count) << step.visited;
        EXPECT_EQ((*card)->accessibleName(),
                  QStringLiteral("World Wanderer, 25 national parks outside the US, %1 of 25").arg(step.count))
            << step.visited;
    }
}
