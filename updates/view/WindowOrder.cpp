/*
 * Keeps a list of windows by activation, newest first, fed by an event filter on the whole
 * application. windows() adds top-level widgets that were never seen active, while mainWindow()
 * considers only activated ones. The first call to shared() must come after the QApplication
 * exists, because the constructor uses it.
 */
#include "updates/view/WindowOrder.h"

#include <QApplication>
#include <QEvent>

namespace updates {

WindowOrder& WindowOrder::shared() {
    // Never deleted, so no destructor runs at exit after the application object has gone.
    static WindowOrder* const order = new WindowOrder;
    return *order;
}

WindowOrder::WindowOrder() {
    qApp->installEventFilter(this);
    if (QWidget* active = QApplication::activeWindow())
        noteActivated(active);
}

bool WindowOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            noteActivated(widget);
    }
    return false;
}

void WindowOrder::noteActivated(QWidget* window) {
    // Drops destroyed windows and this window's earlier entry, so it is listed once, at the front.
    m_activated.removeIf([window](const QPointer<QWidget>& known) { return !known || known == window; });
    m_activated.prepend(window);
}

QList<QWidget*> WindowOrder::windows() const {
    QList<QWidget*> ordered;
    for (const QPointer<QWidget>& window : m_activated) {
        if (window)
            ordered.append(window);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && !ordered.contains(widget))
            ordered.append(widget);
    }
    return ordered;
}

bool WindowOrder::canBecomeMain(const QWidget* window) {
    // Excludes popups, tool windows and tooltips, which can also be top-level.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QWidget* WindowOrder::mainWindow() const {
    for (const QPointer<QWidget>& window : m_activated) {
        if (window && window->isVisible() && !window->isMinimized() && canBecomeMain(window))
            return window;
    }
    return nullptr;
}

} // namespace updates
