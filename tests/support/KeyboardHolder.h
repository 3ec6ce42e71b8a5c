// Waits until a window really holds the keyboard. QTest's wait for an active
// window is satisfied by a dialog whose parent window is active, before the
// dialog itself has taken the keys: a key pressed then lands in the parent.
#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

inline bool waitUntilHoldsKeyboard(QWidget* widget, int timeoutMs = 10000) {
    QWidget* window = widget->window();
    return QTest::qWaitFor(
        [window] { return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle(); },
        timeoutMs);
}

} // namespace testsupport
