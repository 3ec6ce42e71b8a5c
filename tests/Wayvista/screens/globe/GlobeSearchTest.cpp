// The globe screen's search field through its widgets: the suggestion list's width, "No matches", Escape and Ctrl+F.
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace wayvista;

namespace {

sitemere::Place located(const char* id, const char* name, const char* area) {
    sitemere::Place place = apptest::place(id, name);
    place.area = QString::fromUtf8(area);
    return place;
}

// The catalog is small so that each query has a known result: "Zoo" finds two places, "Shedd" one
// and "qqzz" none. One name is far longer than the narrow window can show, which puts the popup's
// width to the test.
class GlobeSearchTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model = makeModel(StartupCatalogs::of(sitemere::PlaceCatalog(
            {located("z1", "Smithsonian's National Zoo and Conservation Biology Institute", "District of Columbia"),
             located("z2", "San Diego Zoo", "California"), located("a1", "Shedd Aquarium", "Illinois")},
            QStringLiteral("1"), QStringLiteral("today"))));
        model->reload(context());
        screen = std::make_unique<GlobeScreen>(ScreenEnvironment{*model, context(), globe()});
        // As narrow as the screen gets beside the sidebar and the details.
        screen->resize(390, 600);
        screen->show();
        screen->activateWindow();
        // Keyboard focus and shortcuts need an active window. If activation fails, this assertion
        // ends SetUp and GoogleTest skips the test body, so the unset field is not used.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        field = screen->searchField();
    }
    void TearDown() override {
        screen.reset();
        apptest::AppTest::TearDown();
    }

    QAbstractItemView* popup() const { return field->completer()->popup(); }

    // Adds to what the field already holds. A test that types twice has to empty the field in
    // between.
    void type(const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, text);
        apptest::settle();
    }

    std::unique_ptr<GlobeScreen> screen;
    // Belongs to the screen, so it is valid only until TearDown resets that.
    GlobeSearchField* field = nullptr;
};

} // namespace

TEST_F(GlobeSearchTest, SuggestionsAreWideEnoughForNameAndPlace) {
    type(QStringLiteral("Zoo"));
    ASSERT_TRUE(popup()->isVisible());
    ASSERT_EQ(popup()->model()->rowCount(), 2);
    // The popup has to outgrow the field, as the long zoo name does not fit into a window 390
    // wide.
    EXPECT_GT(popup()->width(), field->width());
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = popup()->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(popup());
        // Asks the delegate how wide it wants each row, with the popup's own font and style, and
        // compares that with the viewport, which leaves out frame and scroll bar.
        const int wanted = popup()->itemDelegate()->sizeHint(option, index).width();
        EXPECT_GE(popup()->viewport()->width(), wanted) << index.data().toString().toStdString();
    }
    // It stays on the screen, under the field.
    const QRect screenArea = field->screen()->availableGeometry();
    EXPECT_TRUE(screenArea.contains(popup()->geometry()));
    // The popup may overlap the lower edge of the field by two pixels.
    EXPECT_GE(popup()->geometry().top(), field->mapToGlobal(QPoint(0, field->height())).y() - 2);
}

TEST_F(GlobeSearchTest, AQueryWithNoMatchSaysSoAndOffersNothingToChoose) {
    type(QStringLiteral("qqzz"));
    ASSERT_TRUE(popup()->isVisible());
    ASSERT_EQ(popup()->model()->rowCount(), 1);
    const QModelIndex only = popup()->model()->index(0, 0);
    EXPECT_EQ(only.data().toString(), "No matches");
    EXPECT_FALSE(only.flags() & Qt::ItemIsSelectable);
    // The message is a row of the popup but not a hit, so the model has one row while hits is
    // empty.
    EXPECT_TRUE(field->suggestions()->hits().empty());
    // Tries to choose the message with the keys that would choose a suggestion. The selection in
    // the model must stay empty.
    QTest::keyClick(popup(), Qt::Key_Down);
    QTest::keyClick(popup(), Qt::Key_Return);
    apptest::settle();
    EXPECT_EQ(model->selectedPlaceID(), std::nullopt);

    // A blank query is no query.
    field->clear();
    type(QStringLiteral("   "));
    EXPECT_FALSE(popup()->isVisible());
}

TEST_F(GlobeSearchTest, EscapeClearsTheFieldWithOrWithoutSuggestionsShown) {
    // With suggestions open the popup gets the Escape key, otherwise the field does, and both ways
    // have to clear the text. The second pass types into a field the first has emptied.
    for (const bool suggestionsShown : {true, false}) {
        SCOPED_TRACE(suggestionsShown);
        type(QStringLiteral("Shedd"));
        ASSERT_TRUE(popup()->isVisible());
        if (!suggestionsShown) {
            popup()->hide();
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            QTest::keyClick(popup(), Qt::Key_Escape);
        }
        apptest::settle();
        EXPECT_EQ(field->text(), "");
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_EQ(model->selectedPlaceID(), std::nullopt);
    }
}

TEST_F(GlobeSearchTest, CtrlFPutsTheCursorInTheField) {
    screen->listButton()->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(field->hasFocus());
    // The key goes to the list button, so the shortcut has to work while another widget has the
    // focus.
    QTest::keyClick(screen->listButton(), Qt::Key_F, Qt::ControlModifier);
    apptest::settle();
    EXPECT_TRUE(field->hasFocus());
}
