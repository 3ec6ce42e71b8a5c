// The program's one share service and the folder its hand-off files live in.
#pragma once

#include "platform/share/ShareService.h"

namespace wayvista {

// "$XDG_CACHE_HOME/Wayvista/share": files given to other programs to open
// or attach, cleared at each start.
QString shareHandOffFolder();

// The desktop's share service, made on first use; a test may put its own in
// place (and back with nullptr).
platform::share::ShareService& shareService();
void setShareServiceForTesting(platform::share::ShareService* service);

} // namespace wayvista
