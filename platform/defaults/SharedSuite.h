// The defaults the application shares with its widget, and the reload notice.
#pragma once

#include "platform/defaults/Suite.h"

#include <QString>

#include <optional>

namespace platform::defaults {

// The defaults the application shares with its widget, kept in the
// application group's folder: $XDG_DATA_HOME/<group>/shared-defaults.json.
// After every write, and whenever a reload is asked for, a stamp file beside
// it is rewritten in place; the widget host watches that file (its inode never
// changes, so a file watcher keeps working) and reloads its timelines.
class SharedSuite {
  public:
    // None when the group name cannot name one folder (empty, ".", "..", or
    // holding a slash), or when there is no data folder (no home folder is
    // known): the program then simply has no shared defaults.
    static std::optional<SharedSuite> open(const QString& group);

    static bool isValidGroupName(const QString& group);

    const QString& group() const { return m_group; }
    const Suite& suite() const { return m_suite; }
    const QString& filePath() const { return m_suite.filePath(); }
    // The file a widget host watches for changes.
    const QString& stampFilePath() const { return m_stampFilePath; }

    std::optional<QJsonValue> value(const QString& key) const { return m_suite.value(key); }
    std::optional<QString> stringValue(const QString& key) const { return m_suite.stringValue(key); }
    std::optional<QJsonObject> objectValue(const QString& key) const { return m_suite.objectValue(key); }

    // Writes and then touches the stamp.
    WriteResult set(const QString& key, const QJsonValue& value);
    WriteResult remove(const QString& key);

    // Touches the stamp without writing a value: "reload the widget now".
    WriteResult notifyChange();

  private:
    SharedSuite(QString group, QString folder);

    QString m_group;
    Suite m_suite;
    QString m_stampFilePath;
};

} // namespace platform::defaults
