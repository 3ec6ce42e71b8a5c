// The window that lists the maker's other programs, opened from the application menu.
#pragma once

#include "moreapps/list/MoreAppsConfig.h"

#include <QString>

class QWidget;

namespace wayvista::moreApps {

// Info.json key of the maker's web site host; without it the list shows no
// links and says there are no other apps yet.
inline const QString makerHostKey = QStringLiteral("WayvistaMakerHost");

// This program's settings for the list: its own entry hidden, links tagged
// "wayvista", and never the network.
fellbrook::MoreAppsConfig config();

// The menu command's title, in the list's interface language.
QString menuTitle();

// Makes the one window on first use (440 x 400, centred, neither resizable
// nor minimisable), then raises and activates it. Closing only hides it;
// later calls show the same window with the same list.
void showWindow();
// The window once made, else none.
QWidget* window();

} // namespace wayvista::moreApps
