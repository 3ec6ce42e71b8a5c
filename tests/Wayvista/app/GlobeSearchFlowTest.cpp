// The globe search in the main window, used as a person would: type, pick a suggestion with the keys, work in the details, search again.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/screens/globe/GlobeSearchField.h"
#include "Wayvista/screens/lists/PlaceListView.h"
#include "Wayvista/screens/place/PlaceDetailView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QListView>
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

// In list mode the place picked in the search is the list's current row, in view.
TEST_F(AppTest, APlacePickedInTheSearchIsSelectedAndShownInTheList) {
    std::vector<sitemere::Place> places;
    for (int number = 1; number <= 60; ++number) {
        const QByteArray id = "z" + QByteArray::number(number);
        const QByteArray name = "Zoo " + QByteArray::number(number).rightJustified(2, '0');
        places.push_back(apptest::place(id.constData(), name.constData()));
    }
    model = makeModel(wayvista::StartupCatalogs::of(
        sitemere::PlaceCatalog(std::move(places), QStringLiteral("1"), QStringLiteral("today"))));
    auto window = openWindow(storeReport);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    model->setShowList(true);
    settle();
    auto* list = window->findChild<wayvista::PlaceListView*>();
    ASSERT_TRUE(list);
    auto* field = window->findChild<wayvista::GlobeSearchField*>();

    for (const char* picked : {"Zoo 55", "Zoo 03"}) {
        SCOPED_TRACE(picked);
        searchAndPick(*field, QString::fromUtf8(picked));
        const QModelIndex current = list->list()->currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(current.data().toString(), QString::fromUtf8(picked));
        EXPECT_TRUE(list->list()->selectionModel()->isSelected(current));
        EXPECT_TRUE(list->list()->viewport()->rect().contains(list->list()->visualRect(current)));
    }
}
