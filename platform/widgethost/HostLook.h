// The dark look of the host's windows (the gallery, the widgets' menus), the same dark the application wears.
#pragma once

#include <QPalette>

class QApplication;

namespace platform::widgethost {

QPalette darkPalette();
// Fusion with the dark palette, for every window of the host.
void applyDarkLook(QApplication& application);

} // namespace platform::widgethost
