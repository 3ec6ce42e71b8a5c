#include "platform/updater/UpdateArchive.h"

#include "platform/updater/Ed25519.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace platform::updater {

namespace {

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using ArchiveWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

ArchiveReader openReader(const QString& path) {
    ArchiveReader reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return ArchiveReader(nullptr, &archive_read_free);
    return reader;
}

// A relative path whose every step stays below the top.
bool staysInside(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    int depth = 0;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".."))
            --depth;
        else if (step != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

bool isSafeEntry(archive_entry* entry) {
    const QString path = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                              : archive_entry_pathname(entry));
    if (!staysInside(path) || path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return false;
    if (archive_entry_hardlink(entry))
        return false;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return true;
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        if (!target)
            return false;
        // The link's target, read from the folder that holds the link.
        const QString folder = QFileInfo(path).path();
        const QString resolved = folder == QLatin1String(".") ? QString::fromUtf8(target)
                                                              : folder + QLatin1Char('/') + QString::fromUtf8(target);
        return !QString::fromUtf8(target).startsWith(QLatin1Char('/')) && staysInside(resolved);
    }
    default:
        return false;
    }
}

} // namespace

std::optional<ArchiveError> verifyArchive(const QString& archivePath, const UpdateItem& item,
                                          const QByteArray& publicKey) {
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return ArchiveError::unreadable;
    if (file.size() != item.length)
        return ArchiveError::wrongLength;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return ArchiveError::unreadable;
    const QByteArray digest = hash.result();
    if (digest.toHex() != item.sha256)
        return ArchiveError::wrongHash;
    if (!ed25519::verify(digest, item.archiveSignature, publicKey))
        return ArchiveError::badSignature;
    return std::nullopt;
}

std::optional<ArchiveError> extractSafely(const QString& archivePath, const QString& destination,
                                          [[maybe_unused]] qint64 maxUnpackedBytes) {
    // First pass: every entry is looked at before anything is written.
    {
        ArchiveReader reader = openReader(archivePath);
        if (!reader)
            return ArchiveError::unreadable;
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            if (!isSafeEntry(entry))
                return ArchiveError::unsafeEntry;
            archive_read_data_skip(reader.get());
        }
        if (status != ARCHIVE_EOF)
            return ArchiveError::unreadable;
    }

    if (!QDir().mkpath(destination))
        return ArchiveError::extractionFailed;
    ArchiveReader reader = openReader(archivePath);
    ArchiveWriter writer(archive_write_disk_new(), &archive_write_free);
    if (!reader || !writer)
        return ArchiveError::unreadable;
    // libarchive's own guards as a second line behind the checks above.
    // Entries are written under an absolute destination made here, so
    // absolute paths cannot be refused at this step; the first pass did.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME);
    const QString top = QDir(destination).absolutePath() + QLatin1Char('/');
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    bool failed = false;
    while (!failed && (status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const QByteArray target = QFile::encodeName(top + QString::fromUtf8(archive_entry_pathname(entry)));
        archive_entry_set_pathname(entry, target.constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            failed = true;
            break;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int read = ARCHIVE_OK;
        while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
                failed = true;
                break;
            }
        }
        if (read != ARCHIVE_EOF && !failed)
            failed = true;
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            failed = true;
    }
    if (failed || (status != ARCHIVE_EOF && status != ARCHIVE_OK)) {
        QDir(destination).removeRecursively();
        return ArchiveError::extractionFailed;
    }
    return std::nullopt;
}

namespace {

bool isVersionName(const QString& version) {
    return !version.isEmpty() && !version.contains(QLatin1Char('/')) && !version.startsWith(QLatin1Char('.'));
}

QString versionsFolder(const QString& root) { return QDir(root).filePath(QStringLiteral("versions")); }

QString stagingFolder(const QString& root, const QString& version) {
    return QDir(versionsFolder(root)).filePath(QStringLiteral(".incoming-") + version);
}

} // namespace

std::optional<ArchiveError> stageVersion(const QString& root, const QString& version, const QString& archivePath) {
    if (!isVersionName(version))
        return ArchiveError::installFailed;
    if (!QDir().mkpath(versionsFolder(root)))
        return ArchiveError::installFailed;
    const QString staging = stagingFolder(root, version);
    QDir(staging).removeRecursively();
    if (auto error = extractSafely(archivePath, staging)) {
        QDir(staging).removeRecursively();
        return error;
    }
    return std::nullopt;
}

void discardStagedVersion(const QString& root, const QString& version) {
    if (isVersionName(version))
        QDir(stagingFolder(root, version)).removeRecursively();
}

std::optional<ArchiveError> activateVersion(const QString& root, const QString& version) {
    if (!isVersionName(version))
        return ArchiveError::installFailed;
    const QString staging = stagingFolder(root, version);
    if (!QFileInfo(staging).isDir())
        return ArchiveError::installFailed;
    const QString finalFolder = QDir(versionsFolder(root)).filePath(version);
    QDir(finalFolder).removeRecursively();
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(finalFolder).constData()) != 0) {
        QDir(staging).removeRecursively();
        return ArchiveError::installFailed;
    }
    // The new link is made beside the old one and renamed over it: at every
    // moment "current" names one whole version.
    const QString current = QDir(root).filePath(QStringLiteral("current"));
    const QString next = QDir(root).filePath(QStringLiteral("current.next"));
    QFile::remove(next);
    if (!QFile::link(QStringLiteral("versions/") + version, next))
        return ArchiveError::installFailed;
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(current).constData()) != 0) {
        QFile::remove(next);
        return ArchiveError::installFailed;
    }
    return std::nullopt;
}

std::optional<ArchiveError> installVersion(const QString& root, const QString& version, const QString& archivePath) {
    if (auto error = stageVersion(root, version, archivePath))
        return error;
    return activateVersion(root, version);
}

} // namespace platform::updater
