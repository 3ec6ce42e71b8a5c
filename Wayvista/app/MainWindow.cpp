#include "Wayvista/app/MainWindow.h"

#include "Wayvista/app/AppCommands.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/root/RootView.h"
#include "domain/cruises/AppGlobals.h"

#include <QMenuBar>

namespace wayvista {

MainWindow::MainWindow(AppModel& model, platform::store::Context& context,
                       const records::ContainerReport& store, Updater& updater, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(sitemere::appDisplayName());
    m_root = new RootView(ScreenEnvironment{model, context}, store, this);
    m_root->setMinimumSize(minimumContentSize);
    setCentralWidget(m_root);
    m_commands = new AppCommands(menuBar(), model, updater, this);
    updater.setParentWindow(this);
    resize(defaultSize);
}

} // namespace wayvista
