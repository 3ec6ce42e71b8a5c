/*
 * Checks the list of places that share one spot on the globe, built from ids of which some may not
 * be in the catalog. Unknown ids drop out of the title, the rows and the map button alike. Picking
 * a row dismisses the sheet and then leaves the place selected in the model, while the map button
 * puts another sheet in the model instead.
 */
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/lists/ClusterListView.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/screens/HostileScreens.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace wayvista;

namespace {

// Runs while the program loads, before the tests start. The made-up id next to a real one covers
// the mixed case.
const bool registered = screenstest::registerHostileScreen("cluster sheet", [](screenstest::HostileWorld& world) {
    return screens::sheet(AppSheet::cluster({world.place().id, QStringLiteral("gone")}), world.environment(), {},
                          nullptr);
});

class ClusterListTest : public apptest::AppTest {};

} // namespace

TEST_F(ClusterListTest, UnknownIdsAreSkippedAndARowClosesTheSheetAndSelects) {
    model->reload(context());
    const std::vector<QString> ids{QStringLiteral("z2"), QStringLiteral("gone"), QStringLiteral("z1")};
    EXPECT_EQ(ClusterListView::title(ids, *model), "2 places here");
    EXPECT_EQ(screens::sheetTitle(AppSheet::cluster(ids), *model), "2 places here");

    int dismissed = 0;
    ClusterListView view(ids, ScreenEnvironment{*model, context(), globe()}, [&] { ++dismissed; });
    view.resize(500, 400);
    view.show();
    apptest::settle();
    ASSERT_EQ(view.list()->model()->rowCount(), 2);
    // The missing id takes no row, so row 1 is z1, the third id given.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {},
                      view.list()->visualRect(view.list()->model()->index(1, 0)).center());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(model->selectedPlaceID(), QStringLiteral("z1"));

    view.mapButton()->click();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, AppSheet::Kind::localMap);
    EXPECT_EQ(model->sheet()->title, "Nearby");
    // Still 1 from the row click: opening the map does not call the dismiss callback.
    EXPECT_EQ(dismissed, 1);
}

TEST_F(ClusterListTest, AClusterOfUnknownPlacesOffersNoMap) {
    ClusterListView view({QStringLiteral("gone")}, ScreenEnvironment{*model, context(), globe()}, {});
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    // The view is never shown, so isVisible() would be false anyway. isVisibleTo tells whether the
    // button itself was hidden.
    EXPECT_FALSE(view.mapButton()->isVisibleTo(&view));
}
