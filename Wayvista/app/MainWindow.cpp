#include "Wayvista/app/MainWindow.h"

namespace wayvista {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Wayvista"));
    setMinimumSize(980, 640);
    resize(1440, 900);
}

} // namespace wayvista
