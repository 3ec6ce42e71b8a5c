// Spoken announcements: an alert that screen readers read out once.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::access {

// Shows the text once to screen readers: an alert in the target's window,
// named by the text and never painted, shows anew (AT-SPI readers speak an
// alert as it shows) and raises an alert event (for readers that listen to
// those). The target's accessible description holds the text too. A few
// seconds on the alert hides and the target gets its description back.
void postAccessibilityAlert(QWidget* target, const QString& text);

// The alert postAccessibilityAlert shows in `window`; none before the first.
QWidget* announcementSpot(const QWidget* window);

// Announces through the current announcer, postAccessibilityAlert unless
// replaced. Qt delivers accessibility events only while a screen reader
// listens, so tests put a recorder in its place.
using Announcer = std::function<void(QWidget* target, const QString& text)>;
void announce(QWidget* target, const QString& text);
// Returns the announcer it replaces; none restores the alert.
Announcer setAnnouncer(Announcer announcer);

} // namespace platform::access
