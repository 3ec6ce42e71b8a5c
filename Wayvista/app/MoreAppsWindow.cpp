#include "Wayvista/app/MoreAppsWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace wayvista::moreApps {

namespace {

QWidget* makeWindow() {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("moreApps"));
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFixedSize(440, 400);
    auto* layout = new QVBoxLayout(window);
    auto* note = new QLabel(QStringLiteral("The list of other apps is not available yet."), window);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

} // namespace

void showWindow() {
    // Kept for the life of the program, like the window it stands for.
    static QWidget* const window = makeWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace wayvista::moreApps
