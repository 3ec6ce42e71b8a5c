// Which way this copy of the program gets its updates, decided from how it was installed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace platform::bundle {
class BundleInfo;
}

namespace platform::updater {

// Info.json keys: the signed update feed (https) and its Ed25519 public key
// (base64). The default build sets neither.
inline const QString feedURLKey = QStringLiteral("WayvistaUpdateFeedURL");
inline const QString publicKeyKey = QStringLiteral("WayvistaUpdatePublicKey");

struct InstallFacts {
    // Running inside Flatpak ("/.flatpak-info" exists).
    bool flatpak = false;
    // The program lies under a system prefix (/usr, /opt, ...) or a folder
    // this user cannot write.
    bool systemOrReadOnly = false;
    // The program lies in the per-user install under $XDG_DATA_HOME.
    bool perUserInstall = false;
    // That install: "<installRoot>/versions/<version>/<programPath>", with
    // "<installRoot>/current" the link to the version in use.
    QString installRoot;
    QString programPath;
    std::optional<QUrl> feedURL;
    std::optional<QByteArray> publicKey;
};

struct UpdateBackend {
    enum class Kind { updater, flatpak, packageManager, notConfigured };
    Kind kind = Kind::notConfigured;
    QUrl feedURL;
    QByteArray publicKey;
    QString installRoot;
    QString programPath;
    // Not configured, though installed for this user alone: what is missing
    // is only the feed's address and key.
    bool perUserInstall = false;

    bool checksTheNetwork() const { return kind == Kind::updater; }
    // What "Check for Updates…" says when this copy does not update itself.
    QString explanation(const QString& appName) const;

    // Flatpak and the package manager own their installs, whatever is
    // configured; only a per-user install with an https feed and a 32-byte
    // key updates itself.
    static UpdateBackend choose(const InstallFacts& facts);
    // The facts of the running program.
    static InstallFacts detect(const platform::bundle::BundleInfo& info, const QString& executablePath);
    static UpdateBackend forRunningProgram();
    // "<root>/versions/<version>/bin/<program>" gives the root and
    // "bin/<program>"; any other path gives none.
    static std::optional<std::pair<QString, QString>> installOf(const QString& executablePath);
};

} // namespace platform::updater
