// Picks the interface language ("en" or "es") of the modules with their own string tables.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::i18n {

// The languages a module's string tables exist for, and the one used when
// nothing else fits.
inline const QStringList supportedLanguages{QStringLiteral("en"), QStringLiteral("es")};
inline const QString fallbackLanguage = QStringLiteral("en");

// The two-letter code of a language identifier: "es-MX" and "es_MX" give "es",
// "zh-Hans-CN" gives "zh". An identifier Qt cannot place is returned as it is.
QString languageCode(const QString& identifier);

// The rule behind the interface language. `declared` are the languages the
// program says it is translated into (Info.json); `preferred` are the user's
// languages, most wanted first. When the program declares languages, the
// first preferred language it declares decides, and only that one: it is the
// answer when supported, else English. A program that declares nothing takes
// the first preferred language that is supported. English when nothing fits.
QString preferredUILanguage(const QStringList& declared, const QStringList& preferred);

// The rule applied to the running program's Info.json and the desktop's
// languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads them).
QString preferredUILanguage();

} // namespace platform::i18n
