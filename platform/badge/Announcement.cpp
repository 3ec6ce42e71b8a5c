#include "platform/badge/Announcement.h"

#include <QAccessible>
#include <QWidget>

namespace platform::badge {

namespace {

Announcer& announcerSlot() {
    static Announcer announcer = postAccessibilityAlert;
    return announcer;
}

} // namespace

void postAccessibilityAlert(QWidget* target, const QString& text) {
    if (!target)
        return;
    target->setAccessibleDescription(text);
    QAccessibleEvent event(target, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget* target, const QString& text) {
    announcerSlot()(target, text);
}

Announcer setAnnouncer(Announcer announcer) {
    Announcer previous = std::move(announcerSlot());
    announcerSlot() = announcer ? std::move(announcer) : Announcer(postAccessibilityAlert);
    return previous;
}

} // namespace platform::badge
