// The shape of a module's string table: its keys as named constants beside one lookup in the interface
// language.
#pragma once

#include "platform/i18n/ModuleStrings.h"

#include <QString>
#include <QStringList>

namespace platform::i18n {

// A module's table is a struct that derives from this with itself, and names
// the folder of its "<language>.json" files and its keys, each key the
// English text:
//
//   struct UpdateStrings : platform::i18n::KeyedStrings<UpdateStrings> {
//       static constexpr char folder[] = ":/updates/i18n";
//       static inline const QString later = QStringLiteral("Later");
//   };
//
//   UpdateStrings::text(UpdateStrings::later);
//
// Every table keeps its own language and texts, loaded on first use.
template <typename Table>
class KeyedStrings {
  public:
    // "en" or "es", chosen once per run.
    static QString uiLanguage() { return strings().language(); }
    // The text of an English key in the interface language, arguments filled in.
    static QString text(const QString& key, const QStringList& arguments = {}) {
        return strings().text(key, arguments);
    }
    // Tests switch the language; the tables themselves are the shipped ones.
    static void setLanguageForTesting(const QString& language) { strings().setLanguage(language); }

  private:
    static ModuleStrings& strings() {
        static ModuleStrings shared(QString::fromUtf8(Table::folder));
        return shared;
    }
};

} // namespace platform::i18n
