// Feeds arbitrary bytes, as a downloaded update archive, to the unpacking
// that runs once the archive's signature holds. Whatever the bytes, it is
// unpacked whole inside its folder or refused leaving nothing behind: no
// entry lands outside, no link leads outside, and nothing passes the limit.
#include "fuzz/FuzzSupport.h"
#include "platform/updater/UpdateArchive.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// Small, so that a run is not spent writing large files.
constexpr qint64 limit = 4 * 1024 * 1024;

// Every link below `top` names a place below it, read link by link as the
// system would.
bool linksStayInside(const QString& top) {
    const QString root = QFileInfo(top).canonicalFilePath();
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            continue;
        // A link that leads nowhere yet might once something is made there:
        // its target is then read as text.
        const QString canonical = info.canonicalFilePath();
        const QString target = canonical.isEmpty() ? QDir::cleanPath(info.symLinkTarget()) : canonical;
        if (target != root && !target.startsWith(root + QLatin1Char('/')))
            return false;
    }
    return true;
}

qint64 bytesBelow(const QString& top) {
    qint64 total = 0;
    QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QDir scratch(fuzzsupport::scratch().path());
    const QString archive = scratch.filePath(QStringLiteral("update.archive"));
    // The version folder sits in a folder of its own, beside a sibling that
    // nothing may reach.
    const QString versions = scratch.filePath(QStringLiteral("versions"));
    const QString destination = versions + QStringLiteral("/2.0");
    const QString sibling = versions + QStringLiteral("/1.0");
    QDir(versions).removeRecursively();
    fuzzsupport::check(QDir().mkpath(sibling));
    fuzzsupport::writeFile(archive, fuzzsupport::bytes(data, size));

    const auto error = platform::updater::extractSafely(archive, destination, limit);
    if (error) {
        fuzzsupport::check(!QFileInfo::exists(destination) && !QFileInfo(destination).isSymLink());
    } else {
        fuzzsupport::check(QFileInfo(destination).isDir() && !QFileInfo(destination).isSymLink());
        fuzzsupport::check(linksStayInside(destination));
        fuzzsupport::check(bytesBelow(destination) <= limit);
    }
    // Nothing landed beside the version folder.
    fuzzsupport::check(QDir(sibling).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    fuzzsupport::check(
        QDir(versions).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() ==
        (error ? 1 : 2));
    return 0;
}
