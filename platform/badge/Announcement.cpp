/*
 * Routes announcements through one replaceable function, by default an alert raised on a
 * hidden-from-sight child of the target's window. That child is created on the first alert and
 * found again by object name afterwards, so no pointer to it is kept here. The text also stays on
 * the target as its accessible description.
 */
#include "platform/badge/Announcement.h"

#include "platform/access/AccessibleRole.h"

#include <QAccessible>
#include <QWidget>

namespace platform::badge {

namespace {

const QString spotName = QStringLiteral("accessibilityAnnouncement");

Announcer& announcerSlot() {
    static Announcer announcer = postAccessibilityAlert;
    return announcer;
}

QWidget* makeSpot(QWidget* window) {
    // The window is the parent, so it deletes the spot along with itself.
    auto* spot = new QWidget(window);
    spot->setObjectName(spotName);
    access::setAccessibleRole(spot, QAccessible::AlertMessage);
    spot->setAttribute(Qt::WA_TransparentForMouseEvents);
    spot->setFocusPolicy(Qt::NoFocus);
    // Nothing to see: the alert is for screen readers alone.
    spot->setGeometry(0, 0, 0, 0);
    spot->hide();
    return spot;
}

} // namespace

QWidget* announcementSpot(const QWidget* window) {
    return window ? window->findChild<QWidget*>(spotName, Qt::FindDirectChildrenOnly) : nullptr;
}

void postAccessibilityAlert(QWidget* target, const QString& text) {
    if (!target)
        return;
    target->setAccessibleDescription(text);
    QWidget* window = target->window();
    QWidget* spot = announcementSpot(window);
    if (!spot)
        spot = makeSpot(window);
    // Showing a widget that is already visible does nothing, so it is hidden first to make each
    // announcement a new show.
    spot->hide();
    spot->setAccessibleName(text);
    spot->show();
    QAccessibleEvent event(spot, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget* target, const QString& text) {
    announcerSlot()(target, text);
}

Announcer setAnnouncer(Announcer announcer) {
    // Moving leaves the slot's content unspecified, so the next line must refill it.
    Announcer previous = std::move(announcerSlot());
    announcerSlot() = announcer ? std::move(announcer) : Announcer(postAccessibilityAlert);
    return previous;
}

} // namespace platform::badge
