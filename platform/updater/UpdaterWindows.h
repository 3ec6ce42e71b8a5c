// The updater's own windows among the program's: how they are marked, and how the program's windows are closed for a restart.
#pragma once

#include <QString>

class QWidget;

namespace platform::updater {

// Updater windows carry this property set to true: an update bar never goes
// into one, and they are the ones centred on the bar's window.
inline constexpr const char* updaterWindowProperty = "updaterWindow";

void markUpdaterWindow(QWidget* window);
bool isUpdaterWindow(const QWidget* window);

// Asks every visible top-level window that is not the updater's to close,
// through its normal close path (it may refuse). True when all of them did.
bool closeProgramWindows();
// Starts the program on its own, outside this process, as soon as this
// process has ended. False when it cannot be started.
bool launchDetached(const QString& program);
// The same, waiting for the process `waitedFor` to end instead of this one.
bool launchDetachedAfter(const QString& program, qint64 waitedFor);

} // namespace platform::updater
