// The place detail from the keyboard: Tab walks its controls in the order they stand on screen.
#include "PlaceScreenFixture.h"

#include "Wayvista/screens/kit/StarRating.h"
#include "Wayvista/screens/place/NoteEdit.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "platform/access/Announcement.h"

#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace wayvista;

namespace {

class PlaceDetailTabTest : public placetest::PlaceScreenTest {
  protected:
    // The Denver zoo's detail, shown in an active window so that it takes
    // the keyboard.
    std::unique_ptr<PlaceDetailView> openActive() {
        auto view = std::make_unique<PlaceDetailView>(place("zoo:denver"), environment());
        view->resize(370, 900);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }
};

bool inside(const QWidget* widget, const QWidget* ancestor) {
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

} // namespace

TEST_F(PlaceDetailTabTest, TabGoesFromTheStatusThroughEachVisitCardToTheMapLinks) {
    // Visits made before the view opens, and one more while it is open.
    model->addVisit(place("zoo:denver"), sitemere::Date::fromUnixSeconds(1'680'000'000), context());
    model->addVisit(place("zoo:denver"), sitemere::Date::fromUnixSeconds(1'620'000'000), context());
    const auto view = openActive();
    ASSERT_TRUE(view->isActiveWindow());
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    apptest::settle();
    const std::vector<VisitCard*> cards = view->visitCards();
    ASSERT_EQ(cards.size(), 3u);

    view->primaryButton()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> chain;
    for (int step = 0; step < 60 && QApplication::focusWidget() != view->openInMapsButton(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(chain.back(), view->openInMapsButton());
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[chain.size() - 2], view->lookCloserButton());

    // Before the map links: the cards' own controls, top card first, each card once.
    std::size_t card = 0;
    std::vector<bool> reached(cards.size(), false);
    for (std::size_t at = 0; at + 2 < chain.size(); ++at) {
        while (card < cards.size() && !inside(chain[at], cards[card]))
            ++card;
        ASSERT_LT(card, cards.size()) << "step " << at << ": " << chain[at]->metaObject()->className() << " "
                                      << chain[at]->objectName().toStdString();
        reached[card] = true;
    }
    EXPECT_EQ(reached, std::vector<bool>(cards.size(), true));
}

TEST_F(PlaceDetailTabTest, TheFocusGoesFromADateButtonToWhatTakesItsPlace) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    const auto view = openActive();
    ASSERT_TRUE(view->isActiveWindow());
    ASSERT_EQ(view->visitCards().size(), 1u);
    VisitCard* card = view->visitCards().front();

    // "Add a date" gives way to the date it added, and "Remove the date" to "Add a date".
    const struct {
        const char* name;
        std::function<QWidget*()> pressed;
        std::function<QWidget*()> focused;
    } steps[] = {{"add", [card] { return card->addDateButton(); }, [card] { return card->dateEdit(); }},
                 {"remove", [card] { return card->removeDateButton(); }, [card] { return card->addDateButton(); }}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.pressed()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(step.pressed(), Qt::Key_Space);
        apptest::settle();
        EXPECT_FALSE(step.pressed()->isVisible());
        EXPECT_TRUE(step.focused()->hasFocus())
            << "the focus is on " << QApplication::focusWidget()->accessibleName().toStdString();
    }
}

// A removed visit's card goes with the control that had the keyboard: the
// keyboard goes on to the next card, else to "Add a visit", and the removal
// is read out.
TEST_F(PlaceDetailTabTest, RemovingAVisitTakesTheKeyboardToTheNextCardElseAddAVisit) {
    model->addVisit(place("zoo:denver"), sitemere::Date::fromUnixSeconds(1'680'000'000), context());
    model->addVisit(place("zoo:denver"), sitemere::Date::fromUnixSeconds(1'620'000'000), context());
    const auto view = openActive();
    ASSERT_TRUE(view->isActiveWindow());
    std::vector<QString> heard;
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });

    const auto remove = [&view](VisitCard* card) {
        card->optionsButton()->setFocus(Qt::TabFocusReason);
        card->optionsButton()->menu()->actions().front()->trigger();
        auto* confirm = view->findChild<QMessageBox*>(QStringLiteral("removeVisitConfirmation"));
        ASSERT_TRUE(confirm);
        for (QAbstractButton* button : confirm->buttons()) {
            if (confirm->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        }
        apptest::settle();
    };
    const std::vector<VisitCard*> cards = view->visitCards();
    ASSERT_EQ(cards.size(), 2u);
    remove(cards.front());
    ASSERT_EQ(view->visitCards(), std::vector<VisitCard*>{cards.back()});
    QWidget* focused = view->focusWidget();
    EXPECT_TRUE(inside(focused, cards.back()) && focused->isVisible())
        << (focused ? focused->accessibleName().toStdString() : "nothing");
    EXPECT_TRUE(inside(focused, cards.back()->dateEdit()));

    remove(cards.back());
    ASSERT_TRUE(view->visitCards().empty());
    EXPECT_EQ(view->focusWidget(), view->primaryButton());
    platform::access::setAnnouncer(before);
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Visit removed"), QStringLiteral("Visit removed")}));
}

// "Want to go" gives way to the visit that Ctrl+Return adds: the keyboard
// goes on to the new visit's date rather than past its card.
TEST_F(PlaceDetailTabTest, CtrlReturnOnWantToGoTakesTheKeyboardToTheNewVisitsDate) {
    const auto view = openActive();
    ASSERT_TRUE(view->isActiveWindow());
    view->wantButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->wantButton(), Qt::Key_Return, Qt::ControlModifier);
    apptest::settle();
    ASSERT_EQ(view->visitCards().size(), 1u);
    EXPECT_FALSE(view->wantButton()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view->visitCards().front()->addDateButton())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
}

// Choosing a star saves and reloads: the stars keep their place among the
// card's controls, so Tab goes on from the chosen one to the note.
TEST_F(PlaceDetailTabTest, TabGoesOnFromTheChosenStarToTheNote) {
    model->addVisit(place("zoo:denver"), std::nullopt, context());
    const auto view = openActive();
    ASSERT_TRUE(view->isActiveWindow());
    VisitCard* card = view->visitCards().front();
    card->stars()->starButton(1)->setFocus(Qt::TabFocusReason);
    for (int rating = 1; rating <= 3; ++rating) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        apptest::settle();
    }
    ASSERT_EQ(card->stars()->rating(), 3);
    ASSERT_EQ(QApplication::focusWidget(), card->stars()->starButton(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), card->noteEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), card->stars()->starButton(3));
}
