// The main window on a 720 x 450-point screen (1440 x 900 pixels at twice the size): with a place's details open
// it still fits the screen, the details and their close button lie inside it, and the globe's header reads.
#include "Wayvista/root/InspectorPanel.h"
#include "Wayvista/root/RootView.h"
#include "Wayvista/screens/place/PlaceDetailView.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/app/HeaderReading.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using apptest::settle;

namespace {

class SmallScreenWindowTest : public apptest::AppTest {};

// Where a widget lies in its window.
QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

TEST_F(SmallScreenWindowTest, WithTheDetailsOpenTheWindowFitsAndEveryPieceIsInsideIt) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->size(), QSize(720, 450));
    const QRect available = screen->availableGeometry();
    model->reload(context());
    auto window = openWindow(storeReport);
    QWidget* globe = window->findChild<QWidget*>(QStringLiteral("globeScreen"));
    ASSERT_TRUE(globe);

    const struct {
        const char* name;
        bool details;
        bool cruises;
    } cases[] = {{"globe", false, false}, {"place open", true, false}, {"cruises, place open", true, true}};
    model->setSelectedPlaceID(QStringLiteral("z1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCruisesShown(c.cruises);
        model->setShowDetail(c.details);
        settle();
        EXPECT_LE(window->frameGeometry().width(), available.width());
        EXPECT_LE(window->frameGeometry().height(), available.height());
        EXPECT_LE(window->minimumSizeHint().width(), available.width());
        apptest::expectHeaderReadable(globe);
        // The collections fold away only for the details.
        EXPECT_EQ(window->rootView()->sidebarFolded(), c.details);
        if (!c.details)
            continue;
        auto* inspector = window->findChild<wayvista::InspectorPanel*>();
        ASSERT_TRUE(inspector && inspector->isVisible());
        const QRect inside = window->rect();
        EXPECT_TRUE(inside.contains(inWindow(inspector)));
        EXPECT_TRUE(inside.contains(inWindow(inspector->closeButton())));
        if (c.cruises)
            continue;
        auto* detail = window->findChild<wayvista::PlaceDetailView*>();
        ASSERT_TRUE(detail);
        EXPECT_TRUE(inWindow(inspector).contains(inWindow(detail->primaryButton())));
    }
    // Closing the details brings the collections back.
    model->setShowDetail(false);
    settle();
    EXPECT_FALSE(window->rootView()->sidebarFolded());
    EXPECT_TRUE(window->rootView()->sidebar()->isVisible());
}
