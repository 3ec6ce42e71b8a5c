#include "platform/updater/UpdaterWindows.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace platform::updater {

void markUpdaterWindow(QWidget* window) {
    if (window)
        window->setProperty(updaterWindowProperty, true);
}

bool isUpdaterWindow(const QWidget* window) { return window && window->property(updaterWindowProperty).toBool(); }

bool closeProgramWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !isUpdaterWindow(widget))
            windows.append(widget);
    }
    for (const QPointer<QWidget>& window : windows) {
        // A window closed by another's close handler has gone already.
        if (window && window->isVisible() && !window->close())
            return false;
    }
    return true;
}

bool launchDetached(const QString& program) { return QProcess::startDetached(program, {}); }

} // namespace platform::updater
