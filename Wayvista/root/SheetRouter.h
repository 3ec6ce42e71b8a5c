// Shows the app model's sheet as one window-modal dialog over the main window.
#pragma once

#include "Wayvista/root/Screens.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

namespace wayvista {

// Shows the app model's sheet as one window-modal dialog over the main
// window. A sheet with another id takes the place of the one on screen; the
// same sheet set again leaves it alone, except a cruise's sheet, which is made
// again when the cruises change. When the user closes the sheet the model's
// sheet is cleared; nothing else happens. The model's toast shows on the
// sheet too, which would otherwise hide it.
class SheetRouter : public QObject {
    Q_OBJECT
  public:
    SheetRouter(ScreenEnvironment environment, QWidget* window);
    ~SheetRouter() override;

    // The sheet on screen, if any.
    QDialog* currentSheet() const { return m_dialog; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();
    // Whether the main window is on screen where the desktop put it; until
    // it is, a sheet would open where the window first stood (the screen's
    // corner) and waits.
    bool windowPlaced();
    void cruisesChanged();
    void closeCurrent();

    ScreenEnvironment m_environment;
    QWidget* m_window;
    QPointer<QDialog> m_dialog;
    QString m_shownID;
};

} // namespace wayvista
