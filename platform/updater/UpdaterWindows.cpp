#include "platform/updater/UpdaterWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace platform::updater {

void markUpdaterWindow(QWidget* window) {
    if (window)
        window->setProperty(updaterWindowProperty, true);
}

bool isUpdaterWindow(const QWidget* window) {
    return window && window->property(updaterWindowProperty).toBool();
}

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

bool launchDetached(const QString& program) {
    return launchDetachedAfter(program, QCoreApplication::applicationPid());
}

bool launchDetachedAfter(const QString& program, qint64 waitedFor) {
    if (!QFileInfo(program).isExecutable())
        return false;
    // The new program starts once the old process has gone, so it never meets
    // the old one still holding the store or the single-instance socket. The
    // path and the process id are arguments of the script, never part of it.
    const QString script = QStringLiteral("while kill -0 \"$0\" 2>/dev/null; do sleep 0.2; done; exec \"$1\"");
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), script, QString::number(waitedFor), program});
}

} // namespace platform::updater
