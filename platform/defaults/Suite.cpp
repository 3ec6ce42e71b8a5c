#include "platform/defaults/Suite.h"

#include "platform/defaults/JsonMembers.h"
#include "platform/defaults/PrivateFolder.h"
#include "platform/defaults/RegularFile.h"
#include "platform/defaults/SideFile.h"
#include "platform/defaults/XdgPaths.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::defaults {
namespace {

constexpr int lockTimeoutMs = 5000;

bool isEncodable(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return isEncodable(v); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& v) { return isEncodable(v); });
    }
    case QJsonValue::Undefined:
        return false;
    default:
        return true;
    }
}

enum class FileState { missing, readable, damaged, unreadable };

struct FileContents {
    FileState state = FileState::missing;
    QJsonObject object; // for a damaged file, what could still be read
    QString problem;
    std::optional<FileStamp> stamp; // of the version read
};

// Says once, for each version of a file, what is wrong with it: values are
// read often, and the same file gives the same warning.
void reportOnce(const QString& path, const QByteArray& bytes, const QString& problem) {
    static QMutex mutex;
    static QHash<QString, QByteArray> reported;
    const QByteArray version = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + problem.toUtf8();
    QMutexLocker lock(&mutex);
    if (reported.value(path) == version)
        return;
    reported.insert(path, version);
    qWarning("The settings file %s %s", qPrintable(QDir::toNativeSeparators(path)), qPrintable(problem));
}

FileContents readFile(const QString& path) {
    const SideFile file = readSideFile(path);
    const auto& stamp = file.stamp;
    switch (file.state) {
    case SideFile::State::missing:
        return {};
    case SideFile::State::unreadable: {
        const QString problem =
            QStringLiteral("cannot be read (%1); settings are not saved until it can.").arg(file.problem);
        reportOnce(path, {}, problem);
        return {FileState::unreadable, {}, problem, stamp};
    }
    case SideFile::State::read:
        break;
    }
    const QByteArray& bytes = file.bytes;
    if (bytes.trimmed().isEmpty())
        return {FileState::readable, {}, {}, stamp};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return {FileState::readable, document.object(), {}, stamp};

    const auto members = readableMembers(bytes);
    const QString reason = error.error != QJsonParseError::NoError
                               ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
                               : QStringLiteral("it holds no JSON object");
    const QString problem =
        members ? QStringLiteral("could be read only in part (%1); %2 of its settings are used, and a copy is kept "
                                 "before it is next written.")
                      .arg(reason)
                      .arg(members->size())
                : QStringLiteral("cannot be read (%1); its settings are ignored, and a copy is kept before it is "
                                 "next written.")
                      .arg(reason);
    reportOnce(path, bytes, problem);
    return {FileState::damaged, members.value_or(QJsonObject()), problem, stamp};
}

// What each suite file held when last read, by path: settings are looked up
// far more often than they change, and each lookup would otherwise read and
// decode the whole file again. A version is known by its stamp, and only
// once it has settled: a change in place within the file system's clock tick
// could keep the stamp of the version before.
class DecodedFiles {
  public:
    static DecodedFiles& shared() {
        static DecodedFiles files;
        return files;
    }

    FileContents read(const QString& path) {
        FileStamp now;
        if (stampFile(path, now)) {
            QMutexLocker lock(&m_mutex);
            const auto found = m_files.constFind(path);
            if (found != m_files.constEnd() && found->stamp == now)
                return found->contents;
        }
        FileContents contents = readFile(path);
        if (contents.stamp && contents.stamp->isSettled()) {
            QMutexLocker lock(&m_mutex);
            // Many suites are opened only by tests; the program has two.
            if (m_files.size() >= maximumFiles)
                m_files.clear();
            m_files.insert(path, {*contents.stamp, contents});
        }
        return contents;
    }

    void forget(const QString& path) {
        QMutexLocker lock(&m_mutex);
        m_files.remove(path);
    }

  private:
    struct Decoded {
        FileStamp stamp;
        FileContents contents;
    };
    static constexpr qsizetype maximumFiles = 16;

    QMutex m_mutex;
    QHash<QString, Decoded> m_files;
};

// Copies a damaged file to the first free "<file>.unreadable-<n>", so that no
// earlier copy is ever replaced.
std::optional<QString> keepCopy(const QString& path) {
    for (int n = 1; n < 10000; ++n) {
        const QString copy = QStringLiteral("%1.unreadable-%2").arg(path).arg(n);
        if (QFileInfo::exists(copy))
            continue;
        if (QFile::copy(path, copy))
            return copy;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

Suite::Suite(QString filePath) : m_filePath(std::move(filePath)) {}

Suite Suite::standard() {
    const QString folder = xdg::configHome();
    return Suite(folder.isEmpty() ? QString() : folder + QStringLiteral("/Wayvista/defaults.json"));
}

QJsonObject Suite::values() const {
    return DecodedFiles::shared().read(m_filePath).object;
}

std::optional<QJsonValue> Suite::value(const QString& key) const {
    const QJsonObject object = values();
    const auto found = object.constFind(key);
    if (found == object.constEnd() || found->isNull() || found->isUndefined())
        return std::nullopt;
    return *found;
}

std::optional<bool> Suite::boolValue(const QString& key) const {
    const auto stored = value(key);
    if (!stored || !stored->isBool())
        return std::nullopt;
    return stored->toBool();
}

std::optional<double> Suite::doubleValue(const QString& key) const {
    const auto stored = value(key);
    if (!stored || !stored->isDouble())
        return std::nullopt;
    return stored->toDouble();
}

std::optional<qint64> Suite::integerValue(const QString& key) const {
    const auto number = doubleValue(key);
    // Beyond 2^53 a double no longer holds every whole number exactly.
    constexpr double exactLimit = 9007199254740992.0;
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > exactLimit)
        return std::nullopt;
    return static_cast<qint64>(*number);
}

std::optional<QString> Suite::stringValue(const QString& key) const {
    const auto stored = value(key);
    if (!stored || !stored->isString())
        return std::nullopt;
    return stored->toString();
}

std::optional<QJsonObject> Suite::objectValue(const QString& key) const {
    const auto stored = value(key);
    if (!stored || !stored->isObject())
        return std::nullopt;
    return stored->toObject();
}

WriteResult Suite::set(const QString& key, const QJsonValue& value) {
    if (value.isNull())
        return update(key, std::nullopt);
    if (!isEncodable(value))
        return WriteResult::failure(QStringLiteral("The value for \"%1\" holds a number JSON cannot store.").arg(key));
    return update(key, value);
}

WriteResult Suite::remove(const QString& key) {
    return update(key, std::nullopt);
}

namespace {

// Only a lock another process holds is "locked"; a lock file that could not
// be made is a write that failed, and says why where that is known.
QString lockFailure(QLockFile::LockError error, const QString& path) {
    switch (error) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        return QStringLiteral("%1 is locked by another writer.").arg(path);
    case QLockFile::PermissionError:
        return QStringLiteral("Cannot write %1: its folder cannot be written.").arg(path);
    case QLockFile::UnknownError:
        break;
    }
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return QStringLiteral("Cannot write %1: the disk is full.").arg(path);
    return QStringLiteral("Cannot write %1: its lock file could not be written.").arg(path);
}

} // namespace

WriteResult Suite::update(const QString& key, const std::optional<QJsonValue>& value) {
    if (m_filePath.isEmpty())
        return WriteResult::failure(QStringLiteral("There is no folder for settings: no home folder is known."));
    const QFileInfo info(m_filePath);
    if (!makePrivateFolder(info.absolutePath()))
        return WriteResult::failure(QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()));

    // The lock reads an existing lock file to see whether it is stale, and
    // would wait there on a named pipe.
    const QString lockPath = m_filePath + QStringLiteral(".lock");
    struct stat lockStatus {};
    if (::stat(QFile::encodeName(lockPath).constData(), &lockStatus) == 0 && !S_ISREG(lockStatus.st_mode))
        return WriteResult::failure(QStringLiteral("Cannot write %1: its lock file %2 is not a regular file but %3.")
                                        .arg(m_filePath, lockPath, kindOfFile(lockStatus.st_mode)));
    QLockFile lock(lockPath);
    if (!lock.tryLock(lockTimeoutMs))
        return WriteResult::failure(lockFailure(lock.error(), m_filePath));

    FileContents current = readFile(m_filePath);
    switch (current.state) {
    case FileState::unreadable:
        // Writing now would replace settings we could not even read.
        return WriteResult::failure(QStringLiteral("The settings file %1 %2").arg(m_filePath, current.problem));
    case FileState::damaged: {
        // The file is about to be replaced by what could be read of it: the
        // user keeps the original.
        const auto copy = keepCopy(m_filePath);
        if (!copy)
            return WriteResult::failure(QStringLiteral("Cannot keep a copy of the damaged %1.").arg(m_filePath));
        qWarning("The settings file %s was kept as %s before it was written again.",
                 qPrintable(QDir::toNativeSeparators(m_filePath)), qPrintable(QDir::toNativeSeparators(*copy)));
        break;
    }
    case FileState::missing:
    case FileState::readable:
        break;
    }

    QJsonObject object = current.object;
    if (value)
        object.insert(key, *value);
    else
        object.remove(key);

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::failure(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
    // Settings are the owner's alone, this version and every later one; the
    // new file would otherwise take the old one's mode, or the mask's.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    const bool committed = file.commit();
    DecodedFiles::shared().forget(m_filePath);
    if (!committed)
        return WriteResult::failure(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
    return {};
}

} // namespace platform::defaults
