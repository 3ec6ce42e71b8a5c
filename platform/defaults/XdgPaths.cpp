#include "platform/defaults/XdgPaths.h"

#include <QDir>
#include <QtGlobal>

namespace platform::defaults::xdg {
namespace {

QString baseFolder(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    // The XDG base-directory rules call relative values invalid: ignore them.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackUnderHome);
}

} // namespace

QString configHome() {
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}
QString dataHome() {
    return baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

} // namespace platform::defaults::xdg
