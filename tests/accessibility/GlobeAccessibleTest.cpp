// The globe as a screen reader meets it in the window: its name, its value and description, which follow the selection and are announced when they change, the cards over it as its children, and the focus, which it takes itself and shows with a ring.
#include "tests/accessibility/AccessibilityEvents.h"
#include "tests/accessibility/WindowFocusFixture.h"

#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "platform/access/Announcement.h"

#include <QAccessible>
#include <QStringList>

using namespace accessibilitytest;

namespace {

QStringList childNames(QAccessibleInterface* element) {
    QStringList names;
    for (int index = 0; index < element->childCount(); ++index)
        names << element->child(index)->text(QAccessible::Name);
    return names;
}

// The names of everything under `element`, depth first.
QStringList allNames(QAccessibleInterface* element) {
    QStringList names;
    for (int index = 0; index < element->childCount(); ++index) {
        QAccessibleInterface* child = element->child(index);
        names << child->text(QAccessible::Name) << allNames(child);
    }
    return names;
}

} // namespace

TEST_F(WindowFocusTest, TheGlobeOffersItsValueAsTextAndItsCardsAsChildrenTopFirst) {
    QAccessibleInterface* globe = QAccessible::queryAccessibleInterface(globeView());
    ASSERT_TRUE(globe);
    EXPECT_EQ(globe->text(QAccessible::Name), "Globe");
    const QString value = globe->text(QAccessible::Value);
    EXPECT_EQ(value, "Everything: 0 of 3 visited. Use the list to browse places.");
    ASSERT_TRUE(globe->textInterface());
    EXPECT_EQ(globe->textInterface()->text(0, -1), value);
    EXPECT_EQ(globe->textInterface()->characterCount(), value.size());
    EXPECT_EQ(globe->text(QAccessible::Description), value + " " + wayvista::GlobeView::accessibleHint);

    EXPECT_EQ(childNames(globe), (QStringList{"Everything, 0 of 3 visited", "Legend: Zoos"}));
    for (int index = 0; index < globe->childCount(); ++index) {
        EXPECT_EQ(globe->indexOfChild(globe->child(index)), index);
        EXPECT_EQ(globe->child(index)->parent()->object(), globeView());
    }

    // A cruise's card takes the chip's place, its close button inside it.
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Fjords");
    cruise.ship = QStringLiteral("Aurora");
    model->saveCruise(cruise, context());
    model->setSelectedCruiseID(cruise.id);
    apptest::settle();
    EXPECT_EQ(childNames(globe).value(0), "Cruise Fjords");
    EXPECT_TRUE(allNames(globe).contains("Close the cruise"));
}

TEST_F(WindowFocusTest, TheGlobesValueLeadsWithTheSelectedPlaceAndItsChangeIsAnnouncedOnce) {
    QAccessibleInterface* globe = QAccessible::queryAccessibleInterface(globeView());
    ASSERT_TRUE(globe);
    ASSERT_TRUE(accessibilityOn());
    AccessibilityEvents heard;
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    apptest::settle();
    const QString value = globe->text(QAccessible::Value);
    EXPECT_EQ(value,
              "Denver Zoo, United States, not visited. Everything: 0 of 3 visited. Use the list to browse places.");
    EXPECT_EQ(globe->textInterface()->text(0, -1), value);
    EXPECT_TRUE(globe->text(QAccessible::Description).startsWith(value));

    const auto fromGlobe = [this, &heard](QAccessible::Event type) {
        int count = 0;
        for (const auto& event : heard.of(type))
            count += event.object.data() == globeView();
        return count;
    };
    EXPECT_EQ(fromGlobe(QAccessible::DescriptionChanged), 1);
    EXPECT_EQ(fromGlobe(QAccessible::TextUpdated), 1);

    // Picked again, nothing changed, and nothing is said.
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    apptest::settle();
    EXPECT_EQ(fromGlobe(QAccessible::DescriptionChanged), 1);
}

TEST_F(WindowFocusTest, TabBringsTheFocusToTheGlobeItselfWhichShowsARing) {
    ASSERT_TRUE(accessibilityOn());
    AccessibilityEvents heard;
    globeScreen()->searchField()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    heard.clear();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), globeView());
    const auto focused = heard.of(QAccessible::Focus);
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back().object.data(), globeView()) << "the focus was announced from another element";
    auto* ring = globeView()->findChild<QWidget*>(QStringLiteral("globeFocusRing"));
    ASSERT_TRUE(ring) << "the globe draws no focus ring";
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), globeView()->rect());

    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), globeView());
    EXPECT_FALSE(ring->isVisible());
}

// Page Down on the globe picks a place: what was picked is said first and
// short, and Escape's closing of its details too, after which the globe no
// longer speaks of the place.
TEST_F(WindowFocusTest, APlacePickedOnTheGlobeAndItsClosingAreReadOutShort) {
    std::vector<QString> heard;
    const platform::access::Announcer before =
        platform::access::setAnnouncer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    globeView()->setFocus(Qt::TabFocusReason);
    apptest::settle();
    press(Qt::Key_PageDown);
    ASSERT_TRUE(model->selectedPlaceID());
    const sitemere::Place picked = *model->catalog().place(*model->selectedPlaceID());
    const QString line = picked.name + QStringLiteral(", United States, not visited");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), line);
    QAccessibleInterface* globe = QAccessible::queryAccessibleInterface(globeView());
    EXPECT_TRUE(globe->text(QAccessible::Value).startsWith(line + QStringLiteral(". ")));

    heard.clear();
    press(Qt::Key_Escape);
    platform::access::setAnnouncer(before);
    ASSERT_FALSE(model->showDetail());
    EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("Details closed")});
    EXPECT_FALSE(globe->text(QAccessible::Value).contains(picked.name));
    EXPECT_FALSE(globe->text(QAccessible::Description).contains(picked.name));
}
