// Opening a file or an address with the desktop's program for it, and hearing when no program took it.
//
//   platform::share::openWithDesktop(url, this, [this] { say("Nothing on this computer opens it."); });
//
// The desktop's opener (xdg-open) is started as a program of its own, never
// through a shell. It answers late: at once on a full desktop, or only when
// the program it started ends on a bare one. An answer that it failed (its
// usual answer when no program handles that kind of file or address) calls
// `failed`, on the GUI thread, unless `context` is gone by then. Without
// xdg-open the address goes to QDesktopServices, which answers at once.
#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace platform::share {

// False when the address could not be handed to the desktop at all (then
// `failed` is not called).
bool openWithDesktop(const QUrl& url, QObject* context, std::function<void()> failed);

} // namespace platform::share
