#include "platform/defaults/Suite.h"

#include "platform/defaults/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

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

enum class FileState { missing, readable, malformed, unreadable };

struct FileContents {
    FileState state = FileState::missing;
    QJsonObject object;
};

FileContents readFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {FileState::unreadable, {}};
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return {FileState::readable, {}};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {FileState::malformed, {}};
    return {FileState::readable, document.object()};
}

} // namespace

Suite::Suite(QString filePath) : m_filePath(std::move(filePath)) {}

Suite Suite::standard() {
    return Suite(xdg::configHome() + QStringLiteral("/Wayvista/defaults.json"));
}

QJsonObject Suite::values() const { return readFile(m_filePath).object; }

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

WriteResult Suite::remove(const QString& key) { return update(key, std::nullopt); }

WriteResult Suite::update(const QString& key, const std::optional<QJsonValue>& value) {
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return WriteResult::failure(QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()));

    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(lockTimeoutMs))
        return WriteResult::failure(QStringLiteral("%1 is locked by another writer.").arg(m_filePath));

    FileContents current = readFile(m_filePath);
    switch (current.state) {
    case FileState::unreadable:
        // Writing now would replace settings we could not even read.
        return WriteResult::failure(QStringLiteral("Cannot read %1.").arg(m_filePath));
    case FileState::malformed: {
        // Keep the damaged file for the user instead of silently dropping it.
        const QString aside = m_filePath + QStringLiteral(".unreadable");
        QFile::remove(aside);
        if (!QFile::copy(m_filePath, aside))
            return WriteResult::failure(QStringLiteral("Cannot keep a copy of the damaged %1.").arg(m_filePath));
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
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return WriteResult::failure(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
    return {};
}

} // namespace platform::defaults
