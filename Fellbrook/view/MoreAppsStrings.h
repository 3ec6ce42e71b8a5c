// The more-apps texts in the interface language, from the module's own string tables.
#pragma once

#include "platform/i18n/StringTable.h"

#include <QString>
#include <QStringList>

namespace fellbrook::MoreAppsStrings {

// "en" or "es", chosen once per run.
QString uiLanguage();
// The text of an English key in the interface language, arguments filled in.
QString text(const QString& key, const QStringList& arguments = {});

// Tests switch the language; the tables themselves are the shipped ones.
void setLanguageForTesting(const QString& language);

// The keys, each the English text.
inline const QString title = QStringLiteral("More Apps");
inline const QString menuTitle = QStringLiteral("More Apps\u2026");
inline const QString madeBy = QStringLiteral("%@ is made by Pellmoor, who also make other small apps.");
inline const QString footer = QStringLiteral("Links open in your web browser.");
inline const QString opensOnSite = QStringLiteral("Opens %@ on %@");
inline const QString opensInBrowser = QStringLiteral("Opens %@ in your browser");
inline const QString seeAll = QStringLiteral("See all apps on %@");
inline const QString noApps = QStringLiteral("No other apps yet");
inline const QString copy = QStringLiteral("Copy");

} // namespace fellbrook::MoreAppsStrings
