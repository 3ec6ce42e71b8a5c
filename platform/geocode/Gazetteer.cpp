/*
 * Turns a JSON list of cities into compact tables held in memory, and answers typed place searches
 * from them. Loading goes from load to fromJson to decode, which checks the header first and then
 * packs the rows run by run; a failure at any step gives no gazetteer at all. The rows hold
 * numbers into a shared list of codes, while the names lie end to end in two long texts, one as
 * written and one folded for searching. A search folds the query with the same foldForSearch that
 * made the stored text, scans the rows in file order, and builds full City values for the matches
 * alone.
 */
#include "platform/geocode/Gazetteer.h"

#include "base/JsonArrayChunks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::geocode {

namespace {

// The order matters as much as the names: readCity takes its values by position, so a file with
// the same columns in another order has to be refused.
const QStringList expectedColumns{"name", "country", "area", "latitude", "longitude", "population"};

// Returns false so that a check can report and leave in one statement. The error may be null, as
// it is when fromJson makes its first attempt in pieces.
bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

bool readNames(const QJsonObject& root, const QString& key, QHash<QString, QString>& names, QString* error) {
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

// Fills the caller's city as it goes, so on failure it may hold a mix of this row and the one
// before; decode then drops the whole gazetteer. On success every field has been overwritten,
// which lets one City serve for all rows.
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
    // Written as "not within" rather than "beyond", so that a NaN, which fails every comparison,
    // would be refused too.
    if (!(std::abs(city.latitude) <= 90) || !(std::abs(city.longitude) <= 180))
        return fail(error, where + QStringLiteral(": coordinate out of range"));
    // The upper bound keeps the cast to qint64 in range, and below it a double still holds every
    // whole number exactly. 1200.5 differs from its floor and is refused.
    if (!(population >= 0) || population > 1e12 || population != std::floor(population))
        return fail(error, where + QStringLiteral(": population must be a whole number of at least 0"));
    city.population = static_cast<qint64>(population);
    return true;
}

} // namespace

// Decomposing splits an accented letter into its base letter and a combining mark, and dropping
// the marks leaves the base: "Zürich" becomes "zurich". Text to be compared with folded names must
// pass through here as well, or accents and capitals would keep it from matching.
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
    // The cities a few hundred kilobytes at a time, so that the parsed file
    // is never in memory whole next to the gazetteer made from it. When that
    // fails, the whole file is read again, which names the fault.
    constexpr qsizetype chunkBytes = 256 * 1024;
    if (const auto chunks = base::json::chunkTopLevelArray(bytes, "cities", chunkBytes)) {
        // The outer document must carry everything but the cities. If its array still held some,
        // they would not be covered by the runs, so the whole file is parsed instead.
        const QJsonDocument outer = QJsonDocument::fromJson(chunks->outer);
        if (outer.isObject() && outer.object().value("cities").toArray().isEmpty()) {
            std::size_t cityCount = 0;
            for (const base::json::ArrayChunks::Chunk& chunk : chunks->chunks)
                cityCount += std::size_t(chunk.count);
            const auto run = [&](std::size_t k) -> std::optional<QJsonArray> {
                const QJsonValue cities =
                    QJsonDocument::fromJson(chunks->documentOf(bytes, k)).object().value("cities");
                // A piece that parses to another number of cities than the chunker counted was cut
                // wrongly; giving up here leads to the whole parse rather than to lost cities.
                if (!cities.isArray() || cities.toArray().size() != chunks->chunks[k].count)
                    return std::nullopt;
                return cities.toArray();
            };
            // No error is passed on, since a failure here is not final: the parse below decides,
            // and its message is the one the caller gets.
            if (auto gazetteer = decode(outer.object(), cityCount, chunks->chunks.size(), run, nullptr))
                return gazetteer;
        }
    }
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
    const QJsonValue cities = root.value("cities");
    // The whole array goes through as a single run. If "cities" is no array, toArray() gives an
    // empty one and decode reports the fault from the root.
    return decode(
        root, std::size_t(cities.toArray().size()), 1,
        [&](std::size_t) -> std::optional<QJsonArray> { return cities.toArray(); }, error);
}

// Expects cityRun to give the runs in file order, for k from 0 to runCount - 1. cityCount only
// sizes the tables, and an empty optional from cityRun ends the decoding without a message.
std::optional<Gazetteer> Gazetteer::decode(const QJsonObject& root, std::size_t cityCount, std::size_t runCount,
                                           const CityRun& cityRun, QString* error) {
    // toInt(-1) gives -1 for a format that is absent, text or fractional.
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
    if (!readNames(root, "countries", gazetteer.m_countryNames, error) ||
        !readNames(root, "areas", gazetteer.m_areaNames, error))
        return std::nullopt;
    const QJsonValue citiesValue = root.value("cities");
    if (!citiesValue.isArray()) {
        fail(error, QStringLiteral("\"cities\" must be an array"));
        return std::nullopt;
    }
    const auto count = cityCount;
    gazetteer.m_rows.reserve(count);
    gazetteer.m_nameStart.reserve(count + 1);
    gazetteer.m_foldedStart.reserve(count + 1);
    // A hundred thousand cities name a few thousand countries and areas:
    // each code is kept once, and the cities hold its number.
    QHash<QString, std::uint32_t> codeNumbers;
    // Number 0 is the empty code, so a city without an area needs no special case. If the first
    // two cities are in US, US-OR and US, US-WA, the codes become "", "US", "US-OR", "US-WA" and
    // the rows hold 1, 2 and 1, 3.
    gazetteer.m_codes.push_back(QString());
    codeNumbers.insert(QString(), 0);
    auto number = [&](const QString& code) {
        const auto known = codeNumbers.constFind(code);
        if (known != codeNumbers.cend())
            return *known;
        const auto added = std::uint32_t(gazetteer.m_codes.size());
        gazetteer.m_codes.push_back(code);
        codeNumbers.insert(code, added);
        return added;
    };
    City city;
    // Counts on across the runs, so that an error names the city's place in the whole file and not
    // within its run.
    qsizetype index = 0;
    for (std::size_t k = 0; k < runCount; ++k) {
        const std::optional<QJsonArray> cities = cityRun(k);
        if (!cities)
            return std::nullopt;
        for (qsizetype i = 0; i < cities->size(); ++i, ++index) {
            if (!readCity((*cities)[i], index, city, error))
                return std::nullopt;
            gazetteer.m_rows.push_back(
                {number(city.countryCode), number(city.areaCode), city.latitude, city.longitude, city.population});
            gazetteer.m_nameStart.push_back(std::uint32_t(gazetteer.m_nameText.size()));
            gazetteer.m_nameText.append(city.name);
            // The folded text needs starts of its own, because folding can change a name's length.
            gazetteer.m_foldedStart.push_back(std::uint32_t(gazetteer.m_foldedText.size()));
            gazetteer.m_foldedText.append(foldForSearch(city.name));
        }
    }
    // One more start than there are cities, marking the end of the last name. "Rome" and "Lyon"
    // give 0, 4, 8: name i runs from entry i up to entry i + 1.
    gazetteer.m_nameStart.push_back(std::uint32_t(gazetteer.m_nameText.size()));
    gazetteer.m_foldedStart.push_back(std::uint32_t(gazetteer.m_foldedText.size()));
    // Kept for as long as maps are open: no spare room.
    gazetteer.m_nameText.squeeze();
    gazetteer.m_foldedText.squeeze();
    gazetteer.m_codes.shrink_to_fit();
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

// The index is not checked and must be below size(). The result is put together anew on each call
// from the packed tables.
City Gazetteer::city(std::size_t index) const {
    const Row& row = m_rows[index];
    return {name(index).toString(), m_codes[row.country], m_codes[row.area],
            row.latitude,           row.longitude,        row.population};
}

std::vector<City> Gazetteer::cities() const {
    std::vector<City> all;
    all.reserve(size());
    for (std::size_t index = 0; index < size(); ++index)
        all.push_back(city(index));
    return all;
}

// The qualifier must already be folded and must not be empty, since an empty one would match a
// city without an area. Codes have to match whole, but names match from their start: "ore" finds
// Oregon.
bool Gazetteer::matchesQualifier(std::size_t index, const QString& qualifier) const {
    const QString& countryCode = m_codes[m_rows[index].country];
    const QString& areaCode = m_codes[m_rows[index].area];
    if (qualifier == foldForSearch(countryCode) || qualifier == foldForSearch(areaCode))
        return true;
    // "OR" for "US-OR".
    if (!areaCode.isEmpty() && qualifier == foldForSearch(areaCode.section('-', 1)))
        return true;
    const QString country = foldForSearch(countryName(countryCode));
    const QString area = foldForSearch(areaName(areaCode));
    return (!country.isEmpty() && country.startsWith(qualifier)) || (!area.isEmpty() && area.startsWith(qualifier));
}

// An empty list matches every city, which is how a name typed without qualifiers passes.
bool Gazetteer::matchesQualifiers(std::size_t index, const QStringList& qualifiers) const {
    return std::all_of(qualifiers.begin(), qualifiers.end(),
                       [&](const QString& qualifier) { return matchesQualifier(index, qualifier); });
}

// Exact names come before names that merely begin with the query, each group in file order, and at
// most limit cities are returned.
std::vector<City> Gazetteer::find(const QString& query, int limit) const {
    std::vector<City> result;
    if (limit <= 0)
        return result;
    // "Name, qualifier, …": each qualifier must name the city's area or country.
    const QStringList parts = query.split(QLatin1Char(','));
    // split gives at least one part even for an empty query, so first() is always valid.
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

    std::vector<std::size_t> found;
    std::vector<std::size_t> prefixMatches;
    for (size_t i = 0; i < size() && static_cast<int>(found.size()) < limit; ++i) {
        const QStringView folded = foldedName(i);
        const bool byName = !name.isEmpty() && folded.startsWith(name) && matchesQualifiers(i, qualifiers);
        const bool byWholeName = !wholeName.isEmpty() && folded.startsWith(wholeName);
        if (!byName && !byWholeName)
            continue;
        // Both names are known to be prefixes here, so equal length means equal text. Prefix
        // matches beyond the limit could never be returned, but the scan goes on because an exact
        // name may still follow.
        if ((byName && folded.size() == name.size()) || (byWholeName && folded.size() == wholeName.size()))
            found.push_back(i);
        else if (static_cast<int>(prefixMatches.size()) < limit)
            prefixMatches.push_back(i);
    }
    // No city has the whole name: its last words may name the area or
    // country without a comma ("Portland Oregon", "Lyon France"). The
    // longest name that fits wins.
    if (found.empty()) {
        const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // For "portland oregon" the split at 1 looks for the name "portland" with the qualifier
        // "oregon"; qualifiers typed after a comma must match as well. The bounds leave at least
        // one word on each side, so a single word skips the loop.
        for (qsizetype split = words.size() - 1; split >= 1 && static_cast<int>(found.size()) < limit; --split) {
            const QString head = words.first(split).join(QLatin1Char(' '));
            const QStringList tail = QStringList{words.sliced(split).join(QLatin1Char(' '))} + qualifiers;
            for (size_t i = 0; i < size() && static_cast<int>(found.size()) < limit; ++i) {
                if (foldedName(i) == head && matchesQualifiers(i, tail))
                    found.push_back(i);
            }
        }
    }
    // Fills the places that are left. No city comes up twice: a name found by splitting is shorter
    // than the typed name, while a prefix match is at least as long.
    for (const std::size_t index : prefixMatches) {
        if (static_cast<int>(found.size()) >= limit)
            break;
        found.push_back(index);
    }
    result.reserve(found.size());
    for (const std::size_t index : found)
        result.push_back(city(index));
    return result;
}

} // namespace platform::geocode
