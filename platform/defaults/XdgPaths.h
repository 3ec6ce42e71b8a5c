// The XDG base folders for data, configuration and caches.
#pragma once

#include <QString>

namespace platform::defaults::xdg {

// The XDG base folders: the variable when it holds an
// absolute path, else the documented fallback under the home folder.
QString configHome();
QString dataHome();

} // namespace platform::defaults::xdg
