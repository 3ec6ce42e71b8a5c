/*
 * Builds the main window from the root view and the menus, makes it the updater's parent window,
 * and then sizes it to the primary screen through fitTo(). The check-for-updates action keeps a
 * reference to the updater, which must live as long as that action can be called.
 */
#include "Wayvista/app/MainWindow.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/app/AppCommands.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/root/RootView.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace wayvista {

MainWindow::MainWindow(AppModel& model, platform::store::Context& context, GlobeController& globe,
                       const records::ContainerReport& store, Updater& updater, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(wayvista::appDisplayName());
    ScreenActions actions;
    actions.checkForUpdates = [&updater] { updater.checkForUpdates(); };
    m_root = new RootView(ScreenEnvironment{model, context, globe, actions}, store, this);
    setCentralWidget(m_root);
    m_commands = new AppCommands(menuBar(), model, updater, this);
    updater.setParentWindow(this);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const Fit fit = fitTo(screen ? screen->availableGeometry().size() : defaultSize);
    m_root->setMinimumSize(fit.minimumContent);
    m_root->setRoomWidth(fit.room.width());
    resize(fit.size);
}

MainWindow::Fit MainWindow::fitTo(QSize available) {
    // Room for the window frame and the menu bar, which the available area
    // still has to hold.
    constexpr QSize frameAllowance{16, 64};
    // The floor of 320 x 240 keeps the sizes positive on a tiny screen. An available 1366 x 768
    // leaves room for 1350 x 704, which becomes the first size; the minimum is 980 x 634, its
    // height held to nine tenths of the room.
    const QSize room = (available - frameAllowance).expandedTo(QSize(320, 240));
    return {defaultSize.boundedTo(room), minimumContentSize.boundedTo(room * 0.9), room};
}

void MainWindow::bringToFront() {
    show();
    // Clears only the minimised flag, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

} // namespace wayvista
