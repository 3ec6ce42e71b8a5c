// Country and territory names in the user's language, from ICU's locale display names.
#pragma once

#include <QString>

#include <optional>

namespace platform::i18n {

// The name of an ISO 3166-1 alpha-2 code ("KN", "es") in the language of
// `locale` (a locale name such as "es_ES" or "en-US"): "Saint Kitts and
// Nevis", "San Cristóbal y Nieves". Where the language has no name of its
// own, ICU's English one; where ICU has none at all, Qt's English name;
// none for a code no one can name.
std::optional<QString> countryName(const QString& code, const QString& locale);

// The same in the running program's locale (QLocale(), which follows LANG).
std::optional<QString> countryName(const QString& code);

} // namespace platform::i18n
