/*
 * Decides whether this copy may update itself, in two steps: one gathers facts from the file
 * system, the environment and the bundle's info, the other turns them into a decision without
 * touching the disk. Paths are resolved through links before they are compared. A missing or
 * malformed feed address or key raises no error; it only rules out self-updating.
 */
#include "platform/updater/UpdateBackend.h"

#include "platform/bundle/BundleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace platform::updater {

namespace {

constexpr qsizetype ed25519PublicKeyBytes = 32;

// An unset or relative XDG_DATA_HOME counts as absent, and .local/share in the home folder is used
// instead.
QString dataHome() {
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(configured) ? configured : QDir::home().filePath(QStringLiteral(".local/share"));
}

// The added slash keeps /usrlocal from passing as inside /usr; the folder itself does not count as
// inside.
bool isInside(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(cleanFolder);
}

} // namespace

QString UpdateBackend::explanation(const QString& appName) const {
    switch (kind) {
    case Kind::flatpak:
        return QStringLiteral("Updates for this copy of %1 come from Flatpak.").arg(appName);
    case Kind::packageManager:
        return QStringLiteral("Updates for this copy of %1 come from your package manager.").arg(appName);
    case Kind::notConfigured:
        return QStringLiteral("Update checks are not set up for this copy of %1.").arg(appName);
    case Kind::updater:
        return QString();
    }
    return QString();
}

UpdateBackend UpdateBackend::choose(const InstallFacts& facts) {
    if (facts.flatpak)
        return {Kind::flatpak, {}, {}, {}, {}};
    if (facts.systemOrReadOnly)
        return {Kind::packageManager, {}, {}, {}, {}};
    const bool feed = facts.feedURL && facts.feedURL->isValid() && facts.feedURL->scheme() == QLatin1String("https") &&
                      !facts.feedURL->host().isEmpty();
    const bool key = facts.publicKey && facts.publicKey->size() == ed25519PublicKeyBytes;
    if (facts.perUserInstall && feed && key && !facts.installRoot.isEmpty())
        return {Kind::updater, *facts.feedURL, *facts.publicKey, facts.installRoot, facts.programPath};
    // The sixth value is filled in only here, so perUserInstall stays false in the other results,
    // even for the updater kind.
    return {Kind::notConfigured, {}, {}, {}, {}, facts.perUserInstall && !facts.installRoot.isEmpty()};
}

InstallFacts UpdateBackend::detect(const platform::bundle::BundleInfo& info, const QString& executablePath) {
    InstallFacts facts;
    facts.flatpak = QFileInfo::exists(QStringLiteral("/.flatpak-info"));
    const QString folder = QFileInfo(executablePath).absolutePath();
    // canonicalFilePath is empty when the folder does not exist; the unresolved path then stands
    // in.
    const QString canonical =
        QFileInfo(folder).canonicalFilePath().isEmpty() ? folder : QFileInfo(folder).canonicalFilePath();
    const bool systemPrefix =
        isInside(canonical, QStringLiteral("/usr")) || isInside(canonical, QStringLiteral("/opt")) ||
        isInside(canonical, QStringLiteral("/app")) || isInside(canonical, QStringLiteral("/snap"));
    facts.systemOrReadOnly = systemPrefix || !QFileInfo(canonical).isWritable();
    // With the folder resolved, a start through <root>/current/bin/app is seen as
    // <root>/versions/1.2/bin/app, the shape installOf matches.
    const auto install = installOf(QDir(canonical).filePath(QFileInfo(executablePath).fileName()));
    // The program's folder is compared with links resolved, so the data folder
    // must be too: a home reached through a link is still this user's.
    const QString canonicalDataHome = QFileInfo(dataHome()).canonicalFilePath();
    facts.perUserInstall = install && isInside(canonical, canonicalDataHome.isEmpty() ? dataHome() : canonicalDataHome);
    if (install)
        std::tie(facts.installRoot, facts.programPath) = *install;
    // Strict parsing makes a malformed address an invalid QUrl, which choose turns down.
    if (const auto url = info.string(feedURLKey))
        facts.feedURL = QUrl(*url, QUrl::StrictMode);
    if (const auto key = info.string(publicKeyKey)) {
        // One bad base64 character leaves the key unset instead of yielding a shortened one; the
        // length is checked in choose.
        const auto decoded = QByteArray::fromBase64Encoding(key->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            facts.publicKey = *decoded;
    }
    return facts;
}

std::optional<std::pair<QString, QString>> UpdateBackend::installOf(const QString& executablePath) {
    const QStringList steps = QDir::cleanPath(executablePath).split(QLatin1Char('/'));
    const qsizetype count = steps.size();
    // The count is tested before the indexing: /data/app/versions/1.2/bin/app splits into seven
    // steps, the first empty, and its first three join to the root /data/app.
    if (!QDir::isAbsolutePath(executablePath) || count < 5 || steps[count - 2] != QLatin1String("bin") ||
        steps[count - 4] != QLatin1String("versions") || steps[count - 3].isEmpty() || steps[count - 1].isEmpty())
        return std::nullopt;
    return std::pair{steps.first(count - 4).join(QLatin1Char('/')), QStringLiteral("bin/") + steps[count - 1]};
}

UpdateBackend UpdateBackend::forRunningProgram() {
    const QString executable = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return choose(detect(platform::bundle::BundleInfo::main(), executable));
}

} // namespace platform::updater
