// The main window on a 960 x 600-point screen (1920 x 1200 pixels at twice the size): it fits the screen's
// available area even at its smallest, and there the header reads in full and the place list scrolls only
// down.
#include "Wayvista/screens/lists/PlaceListView.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/app/HeaderReading.h"

#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QScrollBar>

using apptest::settle;

namespace {

// Every case relies on a screen of one exact size, so the suite has to run where the platform
// offers a 960 x 600 primary screen.
class ScaledWindowTest : public apptest::AppTest {};

} // namespace

TEST_F(ScaledWindowTest, TheWindowFitsTheScreenAndAtItsSmallestEveryPieceReads) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // On a screen of another size the limits below would prove nothing, so the test stops here.
    ASSERT_EQ(screen->size(), QSize(960, 600));
    const QRect available = screen->availableGeometry();

    auto window = openWindow(storeReport);
    // Three sizes have to fit: the frame with its title bar and borders, the minimum the layout
    // asks for, and any minimum set outright on the window.
    EXPECT_LE(window->frameGeometry().width(), available.width());
    EXPECT_LE(window->frameGeometry().height(), available.height());
    EXPECT_LE(window->minimumSizeHint().width(), available.width());
    EXPECT_LE(window->minimumSizeHint().height(), available.height());
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());

    // As small as it goes.
    window->resize(1, 1);
    // Qt holds the 1 x 1 request to the window's minimum, so what is measured from here on is the
    // smallest size a user can reach.
    settle();
    EXPECT_LE(window->width(), available.width());
    EXPECT_LE(window->height(), available.height());
    QWidget* globe = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(globe);

    struct Case {
        const char* name;
        bool details;
        bool cruises;
        bool list;
    };
    const Case cases[] = {{"places", false, false, false},
                          {"places, details open", true, false, false},
                          {"place list, details open", true, false, true},
                          {"cruises, details open", true, true, false}};
    model->setSelectedPlaceID(QStringLiteral("z1"));
    // The window is not enlarged again, so each mix of panels has to fit its header into the
    // smallest size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCruisesShown(c.cruises);
        model->setShowDetail(c.details);
        model->setShowList(c.list);
        settle();
        apptest::expectHeaderReadable(globe);
        if (!c.list)
            continue;
        auto* places = window->findChild<wayvista::PlaceListView*>();
        ASSERT_TRUE(places);
        ASSERT_TRUE(places->isVisible());
        // A hidden scroll bar alone could still leave rows cut off, so the first row's right edge
        // is also held against the viewport's.
        EXPECT_FALSE(places->list()->horizontalScrollBar()->isVisible());
        EXPECT_LE(places->list()->visualRect(places->rows()->index(0)).right(),
                  places->list()->viewport()->rect().right());
    }
}
