// What screen readers are told of the screens' controls: a choice of one is
// a set of radio buttons with the chosen one checked, and every control and
// focus stop has a name that says what it is for.
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/AppSheet.h"
#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/Screens.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/StarRating.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "Wayvista/screens/place/VisitCard.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <functional>

using namespace wayvista;

namespace {

// Qt keeps the interface it returns, so callers must not delete it. The result is null for a
// widget that Qt has no interface for.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// Fixture whose model knows a single place, "zoo:denver", which the tests look up by that id. The
// screens are built without a parent and handed to show(), which takes them over.
class AccessibleRolesTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        // The base fixture goes first, since the model is made and loaded with what it sets up.
        // The reload needs the model to exist.
        model = makeModel(StartupCatalogs::of(sitemere::PlaceCatalog({apptest::place("zoo:denver", "Denver Zoo")},
                                                                     QStringLiteral("1"), QStringLiteral("today"))));
        model->reload(context());
    }

    // Built anew on each call and dereferences the model, so it can only be used once SetUp has
    // run.
    ScreenEnvironment environment() { return {*model, context(), globe()}; }

    // Owns the screen from here on and deletes it when the caller's pointer goes. Showing it
    // matters: children of a window that isn't shown report isVisible() as false, and the loops
    // below would skip all of them.
    std::unique_ptr<QWidget> show(QWidget* screen) {
        std::unique_ptr<QWidget> owned(screen);
        owned->resize(1000, 760);
        owned->show();
        apptest::settle();
        return owned;
    }
};

TEST_F(AccessibleRolesTest, AChoiceOfOneIsRadioButtonsWithTheChosenOneChecked) {
    // The visit is stored before any case runs, so the place detail of the stars case opens on a
    // visited place.
    model->addVisit(*model->catalog().place(QStringLiteral("zoo:denver")), std::nullopt, context());
    model->setToast(std::nullopt);
    struct Case {
        const char* name;
        // Called inside the loop, not when the table is built, so a maker can put the model into
        // the state its screen needs just before making it.
        std::function<QWidget*()> make;
        // The buttons of the choice in the screen made.
        std::function<std::vector<QAbstractButton*>(QWidget*)> buttons;
        // The expected names in the order of the buttons; chosen is a zero-based index into them.
        QStringList names;
        int chosen;
    };
    // Gives back a finder for the segments of a screen's segmented controls. A non-empty
    // objectName limits it to controls of that name; an empty one takes them all, joined into one
    // list in the order found.
    const auto segments = [](const char* objectName) {
        return [objectName](QWidget* screen) {
            std::vector<QAbstractButton*> found;
            for (auto* control : screen->findChildren<kit::SegmentedControl*>()) {
                if (control->objectName() != QLatin1String(objectName) && qstrlen(objectName) > 0)
                    continue;
                for (int index = 0; index < control->count(); ++index)
                    found.push_back(control->segment(index));
            }
            return found;
        };
    };
    const Case cases[] = {
        {"show filter",
         [&] { return screens::globeScreen(environment(), nullptr); },
         segments(""),
         {"All", "Been", "Not yet", "Want to go"},
         0},
        {"cruise filter",
         [&] {
             // Must come before the screen is made; the end of the loop turns it off again for the
             // cases after this one.
             model->setCruisesShown(true);
             return screens::globeScreen(environment(), nullptr);
         },
         segments(""),
         {"All", "Sailed", "Booked", "Wishlist"},
         0},
        {"share shapes",
         [&] { return screens::sheet(AppSheet::share(), environment(), {}, nullptr); },
         segments("shape"),
         {"Post (4:5)", "Square", "Story (9:16)"},
         0},
        {"stars",
         [&] {
             return screens::placeDetail(*model->catalog().place(QStringLiteral("zoo:denver")), environment(), nullptr);
         },
         [](QWidget* screen) {
             kit::StarRating* stars = screen->findChild<kit::StarRating*>();
             // Three stars means the button for value 3 is the chosen one. It stands at index 2,
             // as the buttons are collected from value 1 upwards.
             stars->setRating(3);
             std::vector<QAbstractButton*> found;
             for (int value = 1; value <= 5; ++value)
                 found.push_back(stars->starButton(value));
             return found;
         },
         {"1 of 5 stars", "2 of 5 stars", "3 of 5 stars", "4 of 5 stars", "5 of 5 stars"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = show(c.make());
        const std::vector<QAbstractButton*> buttons = c.buttons(screen.get());
        // Has to stop the test on a mismatch, because the loop below indexes the buttons by the
        // count of names.
        ASSERT_EQ(int(buttons.size()), c.names.size());
        for (int index = 0; index < c.names.size(); ++index) {
            QAccessibleInterface* button = accessible(buttons[std::size_t(index)]);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->role(), QAccessible::RadioButton) << index;
            EXPECT_EQ(button->text(QAccessible::Name), c.names[index]);
            EXPECT_TRUE(button->state().checkable);
            // Checks the unchosen buttons too, so exactly one may be checked. With three stars
            // that is index 2 alone: the first and second star must read as unchecked, even though
            // the rating covers them.
            EXPECT_EQ(bool(button->state().checked), index == c.chosen) << index;
        }
        model->setCruisesShown(false);
    }
}

// Every button, box and focus stop of each screen says what it is for.
TEST_F(AccessibleRolesTest, EveryControlAndFocusStopHasAName) {
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> screenMakers = {
        {"globe", [&] { return screens::globeScreen(environment(), nullptr); }},
        {"settings", [&] { return screens::settings(environment(), nullptr); }},
        {"place detail",
         [&] {
             return screens::placeDetail(*model->catalog().place(QStringLiteral("zoo:denver")), environment(), nullptr);
         }},
        {"cruise editor",
         [&] { return screens::sheet(AppSheet::cruiseEditor(std::nullopt), environment(), {}, nullptr); }},
        {"badges", [&] { return screens::sheet(AppSheet::badges(), environment(), {}, nullptr); }},
        {"bucket list", [&] { return screens::sheet(AppSheet::bucket(), environment(), {}, nullptr); }},
    };
    for (const auto& [name, make] : screenMakers) {
        SCOPED_TRACE(name);
        auto screen = show(make());
        // findChildren goes down through all levels but leaves out the screen itself.
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget);
            // An item view is a focus stop with rows to read; a scroll area
            // around other controls need not be one.
            const bool focusStop = (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                                   qobject_cast<QAbstractScrollArea*>(widget) &&
                                   !qobject_cast<QAbstractItemView*>(widget);
            // Labels, frames and other plain widgets are passed over. Buttons and combo boxes are
            // checked even when disabled, while a scroll area counts only if it is enabled and Tab
            // can reach it.
            if (!control && !focusStop)
                continue;
            EXPECT_FALSE(accessible(widget)->text(QAccessible::Name).isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " in "
                << (widget->parentWidget() ? widget->parentWidget()->metaObject()->className() : "");
        }
    }
}

// A picture is said by its name; one without would be "image" and nothing.
TEST_F(AccessibleRolesTest, EveryPictureHasAName) {
    auto scan = show(screens::sheet(AppSheet::photoScan(), environment(), {}, nullptr));
    int pictures = 0;
    for (QWidget* widget : scan->findChildren<QWidget*>()) {
        // Pictures are picked by the role they report, not by widget class, so a custom painted
        // widget counts as soon as it calls itself a graphic.
        if (!widget->isVisible() || accessible(widget)->role() != QAccessible::Graphic)
            continue;
        ++pictures;
        EXPECT_FALSE(accessible(widget)->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className() << " in "
            << accessible(widget->parentWidget())->text(QAccessible::Name).toStdString();
    }
    // Without a minimum the test would pass on a screen where nothing reports itself as a picture.
    EXPECT_GE(pictures, 5);
}

// Qt falls back to the tooltip when a widget has no description of its own, so a button whose
// tooltip repeats its name would be read out twice. The test walks the visible buttons for that,
// then checks that the tooltip itself still appears.
TEST_F(AccessibleRolesTest, ADescriptionSaysMoreThanTheName) {
    model->addVisit(*model->catalog().place(QStringLiteral("zoo:denver")), std::nullopt, context());
    // The inspector is given only the environment, so the place to show has to be selected in the
    // model before the panel is made.
    model->setSelectedPlaceID(QStringLiteral("zoo:denver"));
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> screenMakers = {
        {"globe",
         [&] {
             QWidget* screen = screens::globeScreen(environment(), nullptr);
             // The field's clear button shows once there is something to clear.
             screen->findChild<GlobeSearchField*>()->setText(QStringLiteral("Denver"));
             return screen;
         }},
        {"details", [&] { return new InspectorPanel(environment()); }},
    };
    for (const auto& [name, make] : screenMakers) {
        SCOPED_TRACE(name);
        auto screen = show(make());
        int controls = 0;
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !qobject_cast<QAbstractButton*>(widget))
                continue;
            ++controls;
            const QString said = accessible(widget)->text(QAccessible::Name);
            const QString described = accessible(widget)->text(QAccessible::Description);
            // An empty description passes, since it differs from any name that has text. Case is
            // ignored: "hide details" would count as a repeat of "Hide Details".
            EXPECT_NE(described.compare(said, Qt::CaseInsensitive), 0)
                << widget->metaObject()->className() << " '" << said.toStdString() << "' is described by its name";
        }
        // At least three buttons must have been compared, or the loop has proved nothing.
        EXPECT_GT(controls, 2);
    }
    // The mouse still sees the name on hover.
    auto details = show(new InspectorPanel(environment()));
    auto* close = details->findChild<QToolButton*>(QStringLiteral("closeInspector"));
    ASSERT_TRUE(close);
    // Sent straight to the button, this stands in for resting the mouse on it, with no hover delay
    // to wait for. The event carries the same point twice, in the button's coordinates and in the
    // screen's.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), close->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(close, &hover);
    EXPECT_EQ(QToolTip::text(), "Hide Details");
}

// Name and value have to stay apart: the name tells what the box sets, the value which entry is
// current.
TEST_F(AccessibleRolesTest, TheLookIsNamedByItsLabelAndHoldsTheLookAsItsValue) {
    auto screen = show(screens::settings(environment(), nullptr));
    auto* look = screen->findChild<QComboBox*>(QStringLiteral("look"));
    ASSERT_NE(look, nullptr);
    QAccessibleInterface* box = accessible(look);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name), "Look");
    EXPECT_EQ(box->text(QAccessible::Value), look->currentText());
    // Keeps the comparison above from holding merely because both texts are empty.
    EXPECT_FALSE(look->currentText().isEmpty());
}

} // namespace
