// What assistive technology would hear: the accessibility events Qt sends while a recorder lives, kept in order.
//
//   ASSERT_TRUE(accessibilityOn());     // Qt sends nothing until its bridge is on
//   AccessibilityEvents heard;
//   ... drive the widgets ...
//   heard.of(QAccessible::Focus);       // the focus events sent meanwhile
#pragma once

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace accessibilitytest {

// Whether Qt's AT-SPI bridge has come on, waiting up to ten seconds for it:
// it asks the accessibility bus whether to, and hears back later.
inline bool accessibilityOn() {
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QAccessible::isActive();
}

struct HeardEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    int child = -1;
    // Whether the widget the event came from was on screen when it came.
    bool shown = false;
};

class AccessibilityEvents {
  public:
    AccessibilityEvents() {
        current() = this;
        m_previous = QAccessible::installUpdateHandler(&record);
    }
    ~AccessibilityEvents() {
        QAccessible::installUpdateHandler(m_previous);
        current() = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    std::vector<HeardEvent> of(QAccessible::Event type) const {
        std::vector<HeardEvent> found;
        for (const HeardEvent& event : m_events) {
            if (event.type == type)
                found.push_back(event);
        }
        return found;
    }
    void clear() { m_events.clear(); }

  private:
    static AccessibilityEvents*& current() {
        static AccessibilityEvents* recorder = nullptr;
        return recorder;
    }
    static void record(QAccessibleEvent* event) {
        if (!current())
            return;
        const auto* widget = qobject_cast<const QWidget*>(event->object());
        current()->m_events.push_back({event->type(), event->object(), event->child(), widget && widget->isVisible()});
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<HeardEvent> m_events;
};

} // namespace accessibilitytest
