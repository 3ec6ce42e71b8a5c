// A module's string table, loaded in the interface language on first use and shared by every thread.
#pragma once

#include "platform/i18n/StringTable.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::i18n {

// Resolved once, with the language, and kept for every text of the module:
//
//   ModuleStrings& strings() {
//       static ModuleStrings shared(QStringLiteral(":/module/i18n"));
//       return shared;
//   }
class ModuleStrings {
  public:
    // `folder` holds "<language>.json" for each language the module speaks.
    explicit ModuleStrings(QString folder);

    QString language() const;
    QString text(const QString& key, const QStringList& arguments = {}) const;
    // Tests switch the language; the tables themselves are the shipped ones.
    void setLanguage(const QString& language);

  private:
    StringTable table() const;

    const QString m_folder;
    mutable QMutex m_mutex;
    mutable std::optional<StringTable> m_table;
};

} // namespace platform::i18n
