/*
 * Reduces language identifiers to bare codes so that the program's declared languages and the
 * user's preferred ones can be compared, then picks a supported interface language.
 */
#include "platform/i18n/UiLanguage.h"

#include "platform/bundle/BundleInfo.h"

#include <QLocale>

namespace platform::i18n {

QString languageCode(const QString& identifier) {
    const QLocale locale(identifier);
    // QLocale falls back to "C" for what it cannot place; then the identifier
    // itself is the best answer there is.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return identifier;
    return QLocale::languageToCode(locale.language());
}

QString preferredUILanguage(const QStringList& declared, const QStringList& preferred) {
    QStringList declaredCodes;
    for (const QString& language : declared) {
        // A list holding only "Base" ends up empty here and so counts as declaring nothing.
        if (language != QLatin1String("Base"))
            declaredCodes.append(languageCode(language));
    }

    for (const QString& language : preferred) {
        const QString code = languageCode(language);
        if (declaredCodes.isEmpty()) {
            if (supportedLanguages.contains(code))
                return code;
            continue;
        }
        // Declared "de" and "es" with preferred "de-DE", "es-MX" gives "en": "de" matches first
        // but is not supported, and "es" is never reached.
        if (declaredCodes.contains(code))
            return supportedLanguages.contains(code) ? code : fallbackLanguage;
    }
    return fallbackLanguage;
}

QString preferredUILanguage() {
    return preferredUILanguage(platform::bundle::BundleInfo::main().localizations(), QLocale::system().uiLanguages());
}

} // namespace platform::i18n
