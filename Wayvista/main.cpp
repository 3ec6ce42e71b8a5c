#include "Wayvista/app/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    wayvista::MainWindow window;
    window.show();
    return app.exec();
}
