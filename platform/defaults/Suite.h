// A suite of typed user defaults kept in one JSON file, written atomically.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace platform::defaults {

// The outcome of a write: nothing is changed on disk when it fails.
struct WriteResult {
    bool ok = true;
    QString error;

    explicit operator bool() const { return ok; }
    static WriteResult failure(QString message) { return {false, std::move(message)}; }
};

// One defaults suite: a JSON object kept in one file. Every read looks at
// the file, so a value written by another process is seen at once; the file
// is read and decoded again only when it changed. Values keep
// their JSON type: asking for a Boolean where a string is stored gives none.
// Writes go through a temporary file that is renamed into place, under a lock
// file, so a reader never sees half a file and two writers never lose each
// other's keys. The file is written for its owner alone (0600) and the
// folders made for it are theirs alone (0700). Something else than a regular
// file in its place, or a file longer than maxSideFileBytes, is neither
// waited on, read nor replaced: it reads as unreadable.
class Suite {
  public:
    explicit Suite(QString filePath);

    // The program's own settings: $XDG_CONFIG_HOME/Wayvista/defaults.json;
    // without a home folder, a suite with no file that keeps nothing.
    static Suite standard();

    const QString& filePath() const { return m_filePath; }

    // The whole suite. A missing file is an empty suite; an unreadable one
    // reads as empty. A damaged one reads as the members that can still be
    // read (where it is valid JSON) or as empty; the problem is logged once,
    // and the next write keeps a numbered copy of the file
    // ("<file>.unreadable-<n>") before it writes what was read plus the change.
    QJsonObject values() const;

    // The stored value of any type; an absent key or a JSON null gives none.
    std::optional<QJsonValue> value(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    // A number that is whole and exactly representable.
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QJsonObject> objectValue(const QString& key) const;

    // Stores a value. Non-finite numbers anywhere in it are refused (JSON has
    // no form for them). Storing a null removes the key.
    WriteResult set(const QString& key, const QJsonValue& value);
    WriteResult remove(const QString& key);

  private:
    WriteResult update(const QString& key, const std::optional<QJsonValue>& value);

    QString m_filePath;
};

} // namespace platform::defaults
