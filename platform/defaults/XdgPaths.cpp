#include "platform/defaults/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::defaults::xdg {
namespace {

bool isUsableHome(const QString& path) {
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) != QLatin1String("/");
}

// The home folder the password database gives this account; empty when it
// gives none.
QString accountHome() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

QString baseFolder(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    // The XDG base-directory rules call relative values invalid: ignore them.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    const QString home = homeFolder();
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + QLatin1Char('/') + fallbackUnderHome);
}

} // namespace

QString homeFolder() {
    // Unset under some service managers and in stripped environments; the
    // root or a relative path there would put the user's files elsewhere
    // than their home.
    const QString variable = qEnvironmentVariable("HOME");
    if (isUsableHome(variable))
        return QDir::cleanPath(variable);
    const QString account = accountHome();
    return isUsableHome(account) ? QDir::cleanPath(account) : QString();
}

QString configHome() {
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}
QString dataHome() {
    return baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

} // namespace platform::defaults::xdg
