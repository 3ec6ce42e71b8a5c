// Where the program's resources (textures, gazetteer, data bundle) are looked for.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::bundle {

// Where the program's resources (textures, gazetteer, data bundle) are looked
// for, in order: the installed share folder, the executable's folder and its
// "resources" subfolder, and, in test and debug builds only, the build tree.
// Tests may put their own folders first.
QStringList resourceFolders();
void setResourceFoldersForTesting(const QStringList& folders);

// The path of a resource file or folder "name.ext", or nothing.
std::optional<QString> resourcePath(const QString& name, const QString& extension);

} // namespace platform::bundle
