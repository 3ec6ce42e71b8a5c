// Where the toast stands in the main window: at the bottom, clear of the legends over the globe.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/root/RootView.h"
#include "Wayvista/root/ToastView.h"
#include "Wayvista/screens/globe/GlobeOverlays.h"

using apptest::AppTest;
using apptest::settle;

TEST_F(AppTest, TheToastStaysClearOfTheLegend) {
    auto window = openWindow(storeReport);
    auto* root = window->findChild<wayvista::RootView*>();
    ASSERT_TRUE(root);
    wayvista::ToastView* toast = root->toast();

    struct Case {
        const char* name;
        QSize window;
        bool details;
        bool cruises;
    };
    const Case cases[] = {{"wide", {1440, 900}, false, false},
                          {"smallest, details open", {980, 640}, true, false},
                          {"cruises", {1200, 800}, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(c.window);
        model->setCruisesShown(c.cruises);
        model->setShowDetail(c.details);
        model->setToast(QStringLiteral("Every one of the 30 Major League Baseball ballparks. Amazing."));
        settle();
        ASSERT_TRUE(toast->isVisible());
        const QRect toastRect(toast->mapTo(root, QPoint(0, 0)), toast->size());
        // The legend, or on a globe too small for it the button it folds into.
        std::vector<const QWidget*> shown;
        for (const wayvista::GlobeLegend* legend : root->findChildren<wayvista::GlobeLegend*>()) {
            if (legend->isVisible())
                shown.push_back(legend);
        }
        for (const wayvista::LegendFold* fold : root->findChildren<wayvista::LegendFold*>()) {
            if (fold->isVisible())
                shown.push_back(fold);
        }
        EXPECT_EQ(shown.size(), 1u);
        for (const QWidget* legend : shown) {
            const QRect legendRect(legend->mapTo(root, QPoint(0, 0)), legend->size());
            EXPECT_FALSE(toastRect.intersects(legendRect));
        }
        // Still at the bottom of the window, inside it.
        EXPECT_TRUE(root->rect().contains(toastRect));
        EXPECT_GT(toastRect.top(), root->height() / 2);
        model->setToast(std::nullopt);
    }
}
