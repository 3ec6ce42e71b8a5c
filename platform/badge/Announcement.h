// Spoken announcements: an accessibility alert that screen readers read out.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::badge {

// Puts the text in the widget's accessible description and raises an alert
// on it, which a running screen reader speaks at once.
void postAccessibilityAlert(QWidget* target, const QString& text);

// Announces through the current announcer, postAccessibilityAlert unless
// replaced. Qt delivers accessibility events only while a screen reader
// listens, so tests put a recorder in its place.
using Announcer = std::function<void(QWidget* target, const QString& text)>;
void announce(QWidget* target, const QString& text);
// Returns the announcer it replaces; none restores the alert.
Announcer setAnnouncer(Announcer announcer);

} // namespace platform::badge
