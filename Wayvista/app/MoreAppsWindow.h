#pragma once

#include <QString>

namespace wayvista {

// The window that lists the maker's other programs. Until that list exists
// the window says where it will be.
namespace moreApps {

inline const QString menuTitle = QStringLiteral("More Mac Apps\u2026");
inline const QString title = QStringLiteral("More Mac Apps");

// Makes the one window on first use (440 x 400, centred), then raises and
// activates it. Closing only hides it; later calls show the same window.
void showWindow();

} // namespace moreApps

} // namespace wayvista
