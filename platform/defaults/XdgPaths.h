#pragma once

#include <QString>

namespace platform::defaults::xdg {

// The base folders of the XDG specification: the variable when it holds an
// absolute path, else the documented fallback under the home folder.
QString configHome();
QString dataHome();

} // namespace platform::defaults::xdg
