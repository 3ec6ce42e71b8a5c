#include "platform/geocode/Gazetteer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::geocode {

namespace {

const QStringList expectedColumns{"name", "country", "area", "latitude", "longitude", "population"};

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

bool readNames(const QJsonObject& root, const QString& key, QHash<QString, QString>& names,
               QString* error) {
    const QJsonValue value = root.value(key);
    if (!value.isObject())
        return fail(error, QStringLiteral("\"%1\" must be an object").arg(key));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return fail(error, QStringLiteral("%1.%2 must be a string").arg(key, it.key()));
        names.insert(it.key(), it.value().toString());
    }
    return true;
}

bool readCity(const QJsonValue& value, qsizetype index, City& city, QString* error) {
    const QString where = QStringLiteral("cities[%1]").arg(index);
    const QJsonArray row = value.toArray();
    if (!value.isArray() || row.size() != expectedColumns.size())
        return fail(error, where + QStringLiteral(" must be an array of %1 values").arg(expectedColumns.size()));
    if (!row[0].isString() || !row[1].isString() || !row[2].isString())
        return fail(error, where + QStringLiteral(": name, country and area must be strings"));
    if (!row[3].isDouble() || !row[4].isDouble() || !row[5].isDouble())
        return fail(error, where + QStringLiteral(": latitude, longitude and population must be numbers"));
    city.name = row[0].toString();
    city.countryCode = row[1].toString();
    city.areaCode = row[2].toString();
    city.latitude = row[3].toDouble();
    city.longitude = row[4].toDouble();
    const double population = row[5].toDouble();
    if (city.name.isEmpty() || city.countryCode.size() != 2)
        return fail(error, where + QStringLiteral(": a name and a two-letter country code are required"));
    if (!(std::abs(city.latitude) <= 90) || !(std::abs(city.longitude) <= 180))
        return fail(error, where + QStringLiteral(": coordinate out of range"));
    if (!(population >= 0) || population > 1e12 || population != std::floor(population))
        return fail(error, where + QStringLiteral(": population must be a whole number of at least 0"));
    city.population = static_cast<qint64>(population);
    return true;
}

} // namespace

QString foldForSearch(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

std::optional<Gazetteer> Gazetteer::fromJson(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull()) {
        fail(error, QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(error, QStringLiteral("the gazetteer must be a JSON object"));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    if (root.value("format").toInt(-1) != supportedFormat || !root.value("format").isDouble()) {
        fail(error, QStringLiteral("unsupported gazetteer format"));
        return std::nullopt;
    }
    if (root.value("columns").toVariant().toStringList() != expectedColumns) {
        fail(error, QStringLiteral("unexpected \"columns\""));
        return std::nullopt;
    }
    Gazetteer gazetteer;
    gazetteer.m_version = root.value("version").toString();
    if (!readNames(root, "countries", gazetteer.m_countryNames, error)
        || !readNames(root, "areas", gazetteer.m_areaNames, error))
        return std::nullopt;
    const QJsonValue citiesValue = root.value("cities");
    if (!citiesValue.isArray()) {
        fail(error, QStringLiteral("\"cities\" must be an array"));
        return std::nullopt;
    }
    const QJsonArray cities = citiesValue.toArray();
    gazetteer.m_cities.resize(cities.size());
    gazetteer.m_foldedNames.reserve(cities.size());
    // A hundred thousand cities name a few thousand countries and areas:
    // they share one copy of each code instead of holding two strings apiece.
    QSet<QString> codes;
    auto shared = [&codes](QString& code) {
        const auto known = codes.constFind(code);
        if (known != codes.cend())
            code = *known;
        else
            codes.insert(code);
    };
    for (qsizetype i = 0; i < cities.size(); ++i) {
        City& city = gazetteer.m_cities[i];
        if (!readCity(cities[i], i, city, error))
            return std::nullopt;
        shared(city.countryCode);
        shared(city.areaCode);
        gazetteer.m_foldedNames.push_back(foldForSearch(city.name));
    }
    return gazetteer;
}

std::optional<Gazetteer> Gazetteer::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

bool Gazetteer::matchesQualifier(const City& city, const QString& qualifier) const {
    if (qualifier == foldForSearch(city.countryCode) || qualifier == foldForSearch(city.areaCode))
        return true;
    // "OR" for "US-OR".
    if (!city.areaCode.isEmpty() && qualifier == foldForSearch(city.areaCode.section('-', 1)))
        return true;
    const QString country = foldForSearch(countryName(city.countryCode));
    const QString area = foldForSearch(areaName(city.areaCode));
    return (!country.isEmpty() && country.startsWith(qualifier))
        || (!area.isEmpty() && area.startsWith(qualifier));
}

bool Gazetteer::matchesQualifiers(const City& city, const QStringList& qualifiers) const {
    return std::all_of(qualifiers.begin(), qualifiers.end(),
                       [&](const QString& qualifier) { return matchesQualifier(city, qualifier); });
}

std::vector<const City*> Gazetteer::find(const QString& query, int limit) const {
    std::vector<const City*> result;
    if (limit <= 0)
        return result;
    // "Name, qualifier, …": each qualifier must name the city's area or country.
    const QStringList parts = query.split(QLatin1Char(','));
    const QString name = foldForSearch(parts.first().trimmed()).simplified();
    QStringList qualifiers;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (const QString qualifier = foldForSearch(parts[i].trimmed()).simplified(); !qualifier.isEmpty())
            qualifiers << qualifier;
    }
    // Some names hold a comma themselves ("Washington, D.C."): typed whole,
    // such a name finds its city even though no qualifier follows it.
    const QString wholeName = parts.size() < 2 ? QString() : foldForSearch(query.trimmed()).simplified();
    if (name.isEmpty() && wholeName.isEmpty())
        return result;

    std::vector<const City*> prefixMatches;
    for (size_t i = 0; i < m_cities.size() && static_cast<int>(result.size()) < limit; ++i) {
        const QString& folded = m_foldedNames[i];
        const bool byName = !name.isEmpty() && folded.startsWith(name) && matchesQualifiers(m_cities[i], qualifiers);
        const bool byWholeName = !wholeName.isEmpty() && folded.startsWith(wholeName);
        if (!byName && !byWholeName)
            continue;
        if ((byName && folded.size() == name.size()) || (byWholeName && folded.size() == wholeName.size()))
            result.push_back(&m_cities[i]);
        else if (static_cast<int>(prefixMatches.size()) < limit)
            prefixMatches.push_back(&m_cities[i]);
    }
    // No city has the whole name: its last words may name the area or
    // country without a comma ("Portland Oregon", "Lyon France"). The
    // longest name that fits wins.
    if (result.empty()) {
        const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype split = words.size() - 1; split >= 1 && static_cast<int>(result.size()) < limit; --split) {
            const QString head = words.first(split).join(QLatin1Char(' '));
            const QStringList tail = QStringList{words.sliced(split).join(QLatin1Char(' '))} + qualifiers;
            for (size_t i = 0; i < m_cities.size() && static_cast<int>(result.size()) < limit; ++i) {
                if (m_foldedNames[i] == head && matchesQualifiers(m_cities[i], tail))
                    result.push_back(&m_cities[i]);
            }
        }
    }
    for (const City* city : prefixMatches) {
        if (static_cast<int>(result.size()) >= limit)
            break;
        result.push_back(city);
    }
    return result;
}

} // namespace platform::geocode
