#pragma once

#include <QMainWindow>

namespace wayvista {

// The one main window of the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace wayvista
