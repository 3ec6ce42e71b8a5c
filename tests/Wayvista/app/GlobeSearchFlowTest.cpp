// The globe search in the main window, used as a person would: type, pick a suggestion with the keys, work in the details, search again.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/place/PlaceDetailView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTest>

using apptest::AppTest;
using apptest::settle;

namespace {

// Types into the field and takes the first suggestion with Down and Return.
void searchAndPick(wayvista::GlobeSearchField& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    QTest::keyClicks(&field, text);
    settle();
    QAbstractItemView* popup = field.completer()->popup();
    ASSERT_TRUE(popup->isVisible()) << text.toStdString();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    settle();
}

} // namespace

TEST_F(AppTest, SearchKeepsSelectingAfterAClickInTheDetails) {
    auto window = openWindow(storeReport);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = window->findChild<wayvista::GlobeSearchField*>();
    ASSERT_TRUE(field);

    searchAndPick(*field, QStringLiteral("Bronx"));
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));
    auto* detail = window->findChild<wayvista::PlaceDetailView*>();
    ASSERT_TRUE(detail);

    // Empty space below the last block of the details takes the focus.
    QWidget* content = detail->widget();
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 4));
    settle();
    ASSERT_FALSE(field->hasFocus());

    searchAndPick(*field, QStringLiteral("San Diego"));
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z2"));
    EXPECT_EQ(field->text(), "");
}
