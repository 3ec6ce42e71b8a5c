// The main window as the program opens it, the globe made once the GL driver has loaded, driven from the keyboard.
#pragma once

#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/globe/GlobeView.h"
#include "Wayvista/root/RootView.h"
#include "Wayvista/screens/globe/GlobeScreen.h"
#include "platform/gl/GlSupport.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

namespace accessibilitytest {

inline sitemere::Place place(const char* id, const char* name, double latitude, double longitude) {
    sitemere::Place made = apptest::place(id, name);
    made.latitude = latitude;
    made.longitude = longitude;
    return made;
}

class WindowFocusTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        model = makeModel(wayvista::StartupCatalogs::of(
            sitemere::PlaceCatalog(places(), QStringLiteral("1"), QStringLiteral("today"))));
        model->reload(context());
        // No seasonal scene adds its note to what the globe says.
        globe().setSeasonOverride(sitemere::SeasonOverride::off());
        // As at the program's start: the window is made while the GL driver
        // still loads, and the globe takes its place later.
        auto warmUp = std::make_unique<platform::gl::SceneContextWarmUp>();
        window = openWindow(storeReport);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return qobject_cast<wayvista::GlobeView*>(globeScreen()->globeArea()); }, 20000));
        apptest::settle();
    }

    // The catalog's places: three zoos far apart.
    virtual std::vector<sitemere::Place> places() const {
        return {place("zoo:bronx", "Bronx Zoo", 40.85, -73.88), place("zoo:denver", "Denver Zoo", 39.75, -104.95),
                place("zoo:portland", "Oregon Zoo", 45.51, -122.72)};
    }

    void TearDown() override {
        window.reset();
        apptest::AppTest::TearDown();
    }

    wayvista::GlobeScreen* globeScreen() const {
        return qobject_cast<wayvista::GlobeScreen*>(window->rootView()->globeScreen());
    }
    wayvista::GlobeView* globeView() const { return qobject_cast<wayvista::GlobeView*>(globeScreen()->globeArea()); }

    // Presses a key at the focused widget, as the keyboard would.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, Qt::Key(key), modifiers);
        apptest::settle();
    }

    // The Tab stops from the focused widget on, one press of `key` each,
    // until the focus comes back to where it began (that one last), or
    // after `limit` presses.
    static std::vector<QWidget*> round(int key, int limit = 200) {
        QWidget* start = QApplication::focusWidget();
        std::vector<QWidget*> stops;
        for (int pressed = 0; pressed < limit; ++pressed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            stops.push_back(QApplication::focusWidget());
            if (stops.back() == start)
                break;
        }
        return stops;
    }

    // Every control of the window that Tab ought to reach now.
    std::vector<QWidget*> reachable() const {
        std::vector<QWidget*> controls;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->window() == window.get() && widget->isVisible() && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
                controls.push_back(widget);
        }
        return controls;
    }

    std::unique_ptr<wayvista::MainWindow> window;
};

inline std::string describe(const QWidget* widget) {
    if (!widget)
        return "nothing";
    QString name = widget->accessibleName();
    if (name.isEmpty())
        name = widget->objectName();
    return std::string(widget->metaObject()->className()) + " '" + name.toStdString() + "'";
}

} // namespace accessibilitytest
