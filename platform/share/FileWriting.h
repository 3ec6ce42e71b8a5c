// Writing a whole file so that it is either all there or the old file is untouched.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::share {

// Writes `data` to `path` through a temporary file renamed into place. None
// on success; else the reason, in words a person can read, and the file that
// was there before is left as it was.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& data);

} // namespace platform::share
