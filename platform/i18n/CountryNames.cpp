#include "platform/i18n/CountryNames.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform::i18n {

namespace {

bool isRegionCode(const QString& code) {
    return code.size() == 2 && code[0].isLetter() && code[1].isLetter() && code[0].unicode() < 128 &&
           code[1].unicode() < 128;
}

// The regions of ISO 3166-1 as ICU lists them; "ZZ" (unknown region) is
// not one.
bool isoRegion(const QByteArray& region) {
    for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) {
        if (region == *code)
            return true;
    }
    return false;
}

std::optional<QString> icuName(const QByteArray& region, const QString& locale) {
    const icu::Locale place("", region.constData());
    const icu::Locale language(locale.toLatin1().constData());
    icu::UnicodeString name;
    place.getDisplayCountry(language, name);
    // ICU answers with the code itself when it knows no name.
    if (name.isBogus() || name.isEmpty() || name == icu::UnicodeString(region.constData(), -1, US_INV))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

// Qt names territories after its enumeration ("Saint Kitts And Nevis");
// the little words go back to lower case.
std::optional<QString> qtName(const QString& code) {
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    if (territory == QLocale::AnyTerritory)
        return std::nullopt;
    QStringList words = QLocale::territoryToString(territory).split(QLatin1Char(' '));
    static const QStringList little{QStringLiteral("And"), QStringLiteral("Of"), QStringLiteral("The"),
                                    QStringLiteral("Da")};
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (little.contains(words[i]))
            words[i] = words[i].toLower();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

std::optional<QString> countryName(const QString& code, const QString& locale) {
    if (!isRegionCode(code))
        return std::nullopt;
    const QString upper = code.toUpper();
    // Lists ask for the same few hundred names over and over.
    static QMutex mutex;
    static QHash<QString, std::optional<QString>> known;
    const QString key = locale + QLatin1Char('/') + upper;
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    // A region outside ISO's list is named only when Qt knows it too (the
    // Canary Islands do; "ZZ" and the private-use codes do not). A language
    // ICU has no names in falls back to English, then to Qt's name.
    const QByteArray region = upper.toLatin1();
    std::optional<QString> name;
    if (isoRegion(region) || QLocale::codeToTerritory(upper) != QLocale::AnyTerritory) {
        name = icuName(region, locale);
        if (!name)
            name = icuName(region, QStringLiteral("en"));
        if (!name)
            name = qtName(upper);
    }
    const QMutexLocker lock(&mutex);
    known.insert(key, name);
    return name;
}

std::optional<QString> countryName(const QString& code) {
    return countryName(code, QLocale().name());
}

} // namespace platform::i18n
