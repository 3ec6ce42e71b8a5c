// The user's home folder and the XDG base folders for data and configuration.
#pragma once

#include <QString>

namespace platform::defaults::xdg {

// The user's home: HOME when it names a folder below the root, else the
// account's home in the password database; empty when neither does (the
// root of the file system is nobody's home).
QString homeFolder();

// The XDG base folders: the variable when it holds an absolute path, else the
// documented fallback under the home folder; empty when there is no home.
QString configHome();
QString dataHome();

} // namespace platform::defaults::xdg
