// The environment of a program that a test starts in a throw-away home.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

enum class RuntimeFolder {
    inHome, // a private folder inside the home, as a session gives one
    none,   // unset, so that the program falls back to the temporary folder
};

// The test's own environment with the XDG data, config, cache and state
// folders inside `home` (named after their variables), the runtime folder
// as asked, and Qt drawing off screen.
inline QProcessEnvironment programEnvironment(const QString& home, RuntimeFolder runtime = RuntimeFolder::inHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), QDir(home).filePath(QString::fromLatin1(name)));
    if (runtime == RuntimeFolder::inHome) {
        const QString folder = QDir(home).filePath(QStringLiteral("runtime"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    } else {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace testsupport
