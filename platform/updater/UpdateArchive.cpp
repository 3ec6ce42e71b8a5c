#include "platform/updater/UpdateArchive.h"

#include "platform/updater/Ed25519.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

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

// An entry's path as its steps below the top, without "." steps; none when
// it is empty, absolute or steps up with "..".
std::optional<QStringList> entrySteps(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList steps;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".."))
            return std::nullopt;
        if (step != QLatin1String("."))
            steps << step;
    }
    if (steps.isEmpty())
        return std::nullopt;
    return steps;
}

QString entryPath(archive_entry* entry) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
}

// What the first pass keeps of an entry: where it goes and, for a link,
// what it names.
struct Listed {
    QStringList steps;
    bool isLink = false;
    QString target;
};

// Files, folders and links; anything else is refused whatever its path.
bool isSpecialFile(archive_entry* entry) {
    if (archive_entry_hardlink(entry))
        return false;
    const auto type = archive_entry_filetype(entry);
    return type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK;
}

std::optional<Listed> listEntry(archive_entry* entry) {
    const auto steps = entrySteps(entryPath(entry));
    if (!steps || archive_entry_hardlink(entry))
        return std::nullopt;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return Listed{*steps, false, {}};
    case AE_IFLNK: {
        const char* target =
            archive_entry_symlink_utf8(entry) ? archive_entry_symlink_utf8(entry) : archive_entry_symlink(entry);
        if (!target || !*target || *target == '/')
            return std::nullopt;
        return Listed{*steps, true, QString::fromUtf8(target)};
    }
    default:
        return std::nullopt;
    }
}

// Whether the archive as a whole stays inside its top. Links are what could
// lead out, so nothing is ever reached through one: no entry lies below a
// link, and no link's target steps through another link. Every path is then
// read as plain folders, and a link's target, read from the folder that
// holds it, must stay below the top. Links are known from the whole archive,
// so a link listed later cannot change what an earlier one names.
bool staysInside(const std::vector<Listed>& entries) {
    QSet<QString> links;
    for (const Listed& entry : entries) {
        if (entry.isLink)
            links.insert(entry.steps.join(QLatin1Char('/')));
    }
    const auto throughLink = [&links](const QStringList& steps, qsizetype count) {
        for (qsizetype i = 1; i <= count; ++i) {
            if (links.contains(steps.first(i).join(QLatin1Char('/'))))
                return true;
        }
        return false;
    };
    for (const Listed& entry : entries) {
        // Any step but the last, and the last too unless this is the link
        // itself: a file where a link stands would be written through it.
        const qsizetype folders = entry.steps.size() - 1;
        if (throughLink(entry.steps, entry.isLink ? folders : entry.steps.size()))
            return false;
        if (!entry.isLink)
            continue;
        QStringList at = entry.steps.first(folders);
        const QStringList target = entry.target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < target.size(); ++i) {
            const QString& step = target[i];
            if (step == QLatin1String("."))
                continue;
            if (step == QLatin1String("..")) {
                if (at.isEmpty())
                    return false;
                at.removeLast();
                continue;
            }
            at << step;
            // Stepping on from a link would follow it.
            if (i + 1 < target.size() && links.contains(at.join(QLatin1Char('/'))))
                return false;
        }
    }
    return true;
}

// What an entry costs on disk: its bytes, and at least a block however small.
constexpr qint64 entryCost = 4096;

// The size an entry's header gives, which the file is made to have even when
// less data follows; past `limit` it counts as just past it.
qint64 declaredSize(archive_entry* entry, qint64 limit) {
    if (!archive_entry_size_is_set(entry))
        return 0;
    return std::clamp<qint64>(archive_entry_size(entry), 0, limit + 1);
}

// The mode an unpacked file or folder gets, whatever the archive says:
// everyone may read it and only its owner may change it. The archive decides
// no more than whether a file runs, by its owner's executable bit.
mode_t unpackedMode(archive_entry* entry) {
    if (archive_entry_filetype(entry) == AE_IFDIR)
        return 0755;
    return (archive_entry_perm(entry) & S_IXUSR) ? 0755 : 0644;
}

// Folders the archive does not list but holds entries in are made with the
// process's mask, as is the top: every folder gets the listed ones' mode.
bool settleFolderModes(const QString& top) {
    bool settled = ::chmod(QFile::encodeName(top).constData(), 0755) == 0;
    QDirIterator folders(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        settled = ::chmod(QFile::encodeName(folders.next()).constData(), 0755) == 0 && settled;
    return settled;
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
                                          qint64 maxUnpackedBytes) {
    // First pass: every entry is looked at before anything is written.
    qint64 unpacked = 0;
    {
        ArchiveReader reader = openReader(archivePath);
        if (!reader)
            return ArchiveError::unreadable;
        std::vector<Listed> entries;
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            if (isSpecialFile(entry))
                return ArchiveError::specialFile;
            auto listed = listEntry(entry);
            if (!listed)
                return ArchiveError::unsafeEntry;
            // Charged as they come, before anything is written: headers alone
            // can fill memory, and a size alone can fill the disk.
            unpacked += entryCost + declaredSize(entry, maxUnpackedBytes);
            if (unpacked > maxUnpackedBytes)
                return ArchiveError::tooLarge;
            entries.push_back(std::move(*listed));
            archive_read_data_skip(reader.get());
        }
        if (status != ARCHIVE_EOF)
            return ArchiveError::unreadable;
        if (!staysInside(entries))
            return ArchiveError::unsafeEntry;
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
    bool tooLarge = false;
    while (!failed && (status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const QByteArray target = QFile::encodeName(top + entryPath(entry));
        archive_entry_set_pathname(entry, target.constData());
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFREG || type == AE_IFDIR)
            archive_entry_set_perm(entry, unpackedMode(entry));
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            failed = true;
            break;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Data past the size the header gave (a lying header, holes of a
        // sparse file) is charged as it comes.
        qint64 charged = declaredSize(entry, maxUnpackedBytes);
        int read = ARCHIVE_OK;
        while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (offset < 0) {
                failed = true;
                break;
            }
            const qint64 end = std::min<qint64>(offset, maxUnpackedBytes + 1) + qint64(size);
            if (end > charged) {
                unpacked += end - charged;
                charged = end;
            }
            if (unpacked > maxUnpackedBytes) {
                failed = tooLarge = true;
                break;
            }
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
    // Closing sets the listed folders' modes, which wait until their
    // entries are written.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        failed = true;
    if (!failed && !settleFolderModes(destination))
        failed = true;
    if (failed || (status != ARCHIVE_EOF && status != ARCHIVE_OK)) {
        QDir(destination).removeRecursively();
        return tooLarge ? ArchiveError::tooLarge : ArchiveError::extractionFailed;
    }
    return std::nullopt;
}

namespace {

bool isVersionName(const QString& version) {
    return !version.isEmpty() && !version.contains(QLatin1Char('/')) && !version.startsWith(QLatin1Char('.'));
}

QString versionsFolder(const QString& root) {
    return QDir(root).filePath(QStringLiteral("versions"));
}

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
