// The menu bar's commands: their titles, shortcuts, enabled states and what each does.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace wayvista {

class AppModel;
class Updater;

// The menu bar's commands. Each sets its field of the app model, opens its
// sheet, or calls the update service or the more-apps window. The program's
// own items (About, updates, more apps, Settings…, Quit) head a first menu
// named after the program. Every action has an object name, for tests and
// accessibility.
class AppCommands : public QObject {
    Q_OBJECT
  public:
    AppCommands(QMenuBar* bar, AppModel& model, Updater& updater, QWidget* window);

    // The action with that object name, or null.
    QAction* action(const QString& name) const;

  private:
    QAction* add(QMenu* menu, const QString& name, const QString& title, const QString& shortcut = {});
    void buildApplicationMenu(QMenuBar* bar);
    void buildViewMenu(QMenuBar* bar);
    void buildPlacesMenu(QMenuBar* bar);
    void buildHelpMenu(QMenuBar* bar);
    void showAbout();

    AppModel& m_model;
    Updater& m_updater;
    QWidget* m_window;
};

} // namespace wayvista
