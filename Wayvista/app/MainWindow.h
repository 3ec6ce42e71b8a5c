// The program's one main window around the root view.
#pragma once

#include "records/SharedModelContainer.h"

#include <QMainWindow>

namespace platform::store {
class Context;
}

namespace wayvista {

class AppCommands;
class AppModel;
class GlobeController;
class RootView;
class Updater;

// The one main window of the program, "main": titled with the program's
// display name, 1440 x 900 at first and never smaller than 980 x 640 (both
// reduced to fit a smaller screen), with the root view as its content and the
// program's menus.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumContentSize{980, 640};

    // The first size and the content's minimum size for a screen whose
    // available area (in logical pixels) is `available`.
    struct Fit {
        QSize size;
        QSize minimumContent;
        // The most the window's content may take.
        QSize room;
    };
    static Fit fitTo(QSize available);

    MainWindow(AppModel& model, platform::store::Context& context, GlobeController& globe,
               const records::ContainerReport& store, Updater& updater, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    AppCommands* commands() const { return m_commands; }

    // Shows the window, restored from minimised, raised and active.
    void bringToFront();

  private:
    RootView* m_root;
    AppCommands* m_commands;
};

} // namespace wayvista
