#include "domain/places/PlaceCatalog.h"

#include "domain/places/DecodePath.h"
#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace sitemere {

struct PlaceCatalog::Data {
    QString version;
    QString built;
    std::vector<Place> places;
    QHash<QString, int> index;
    // Positions in ascending order; a collection without members has no entry.
    std::unordered_map<CollectionID, std::vector<int>> members;
};

namespace {

std::vector<Place> decodePlaces(const QJsonArray& array) {
    std::vector<Place> places;
    places.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            places.push_back(Place::fromJson(array.at(i)));
        } catch (const json::DecodeFailure& failure) {
            decodepath::rethrowUnder(json::indexPath(QStringLiteral("places"), i), failure.error());
        }
    }
    return places;
}

struct Header {
    qint64 format;
    QString version;
    QString built;
    QJsonArray places;
};

Header readHeader(const QJsonValue& value) {
    const json::ObjectReader reader(value, QString());
    return {reader.requiredInteger(QStringLiteral("format")), reader.requiredString(QStringLiteral("version")),
            reader.requiredString(QStringLiteral("built")), reader.requiredArray(QStringLiteral("places"))};
}

// CharacterSet.whitespaces of the original search: space separators and tab,
// not line breaks.
bool isSearchSpace(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString trimmedForSearch(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSearchSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSearchSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// text::fold, with a shortcut for plain ASCII (where folding is lower-casing)
// so that one keystroke over thousands of names stays cheap.
QString foldForSearch(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return text::fold(text);
    }
    return text.toLower();
}

bool matchesOutsideName(const Place& place, const QString& query) {
    if (foldForSearch(place.area).contains(query))
        return true;
    return std::any_of(place.tenants.begin(), place.tenants.end(),
                       [&](const Tenant& tenant) { return foldForSearch(tenant.team).contains(query); });
}

} // namespace

QString PlaceCatalog::LoadError::describe() const {
    if (const auto* decode = decodeError())
        return decode->describe();
    return std::get<CatalogError>(reason).describe();
}

QJsonObject PlaceCatalog::File::toJson() const {
    QJsonArray records;
    for (const Place& place : places)
        records.append(place.toJson());
    return QJsonObject{{QStringLiteral("format"), format},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("built"), built},
                       {QStringLiteral("places"), records}};
}

PlaceCatalog::File PlaceCatalog::File::fromJson(const QJsonValue& value) {
    Header header = readHeader(value);
    return {header.format, std::move(header.version), std::move(header.built), decodePlaces(header.places)};
}

PlaceCatalog::PlaceCatalog() : PlaceCatalog({}, QString(), QString()) {}

PlaceCatalog::PlaceCatalog(std::vector<Place> places, QString version, QString built) {
    auto data = std::make_shared<Data>();
    data->version = std::move(version);
    data->built = std::move(built);
    data->places = std::move(places);
    data->index.reserve(static_cast<qsizetype>(data->places.size()));

    auto add = [&](const CollectionID& collection, int position) { data->members[collection].push_back(position); };
    for (std::size_t i = 0; i < data->places.size(); ++i) {
        const Place& place = data->places[i];
        const int position = static_cast<int>(i);
        data->index.insert(place.id, position); // a repeated id: the later place wins
        if (place.is(PlaceKind::zoo))
            add(CollectionID::zoos(), position);
        if (place.is(PlaceKind::aquarium))
            add(CollectionID::aquariums(), position);
        if (place.isUSNationalPark)
            add(CollectionID::usNationalParks(), position);
        if (place.is(PlaceKind::nationalPark))
            add(CollectionID::worldNationalParks(), position);
        // Only venues count towards leagues and sports: a team listed at a
        // place of another kind does not make it a stadium.
        if (place.is(PlaceKind::venue)) {
            add(CollectionID::allStadiums(), position);
            for (League league : place.leagues())
                add(CollectionID::league(league), position);
            for (Sport sport : place.sports())
                add(CollectionID::sport(sport), position);
        }
    }
    m_data = std::move(data);
}

Result<PlaceCatalog, PlaceCatalog::LoadError> PlaceCatalog::fromData(const QByteArray& data) {
    try {
        Header header = readHeader(json::parse(data));
        if (header.format != 1)
            return LoadError{CatalogError::unsupportedFormat(header.format)};
        return PlaceCatalog(decodePlaces(header.places), std::move(header.version), std::move(header.built));
    } catch (const json::DecodeFailure& failure) {
        return LoadError{failure.error()};
    } catch (const std::bad_alloc&) {
        return LoadError{json::DecodeError{QString(), QStringLiteral("the file is too large to load")}};
    }
}

const QString& PlaceCatalog::version() const { return m_data->version; }
const QString& PlaceCatalog::built() const { return m_data->built; }
const std::vector<Place>& PlaceCatalog::places() const { return m_data->places; }

const Place* PlaceCatalog::place(const QString& id) const {
    const auto it = m_data->index.constFind(id);
    return it == m_data->index.constEnd() ? nullptr : &m_data->places[static_cast<std::size_t>(*it)];
}

const std::vector<int>* PlaceCatalog::memberPositions(const CollectionID& collection) const {
    const auto it = m_data->members.find(collection);
    return it == m_data->members.end() ? nullptr : &it->second;
}

int PlaceCatalog::count(const CollectionID& collection) const {
    const auto* positions = memberPositions(collection);
    return positions ? static_cast<int>(positions->size()) : 0;
}

std::vector<Place> PlaceCatalog::places(const CollectionID& collection) const {
    std::vector<Place> result;
    if (const auto* positions = memberPositions(collection)) {
        result.reserve(positions->size());
        for (int position : *positions)
            result.push_back(m_data->places[static_cast<std::size_t>(position)]);
    }
    return result;
}

std::vector<QString> PlaceCatalog::ids(const CollectionID& collection) const {
    std::vector<QString> result;
    if (const auto* positions = memberPositions(collection)) {
        result.reserve(positions->size());
        for (int position : *positions)
            result.push_back(m_data->places[static_cast<std::size_t>(position)].id);
    }
    return result;
}

std::vector<PlaceCatalog::TeamPlace> PlaceCatalog::teams(League league) const {
    std::vector<TeamPlace> result;
    if (const auto* positions = memberPositions(CollectionID::league(league))) {
        for (int position : *positions) {
            const Place& place = m_data->places[static_cast<std::size_t>(position)];
            for (const Tenant& tenant : place.tenants) {
                if (tenant.league == league)
                    result.push_back({tenant.team, place});
            }
        }
    }
    return stableSorted(std::move(result), [](const TeamPlace& a, const TeamPlace& b) {
        return text::localizedStandardLess(a.team, b.team);
    });
}

std::vector<CollectionID> PlaceCatalog::collections(const Place& place) const {
    return CollectionID::collections(place);
}

std::vector<Place> PlaceCatalog::search(const QString& query, int limit) const {
    return search(query, m_data->places, limit);
}

std::vector<Place> PlaceCatalog::search(const QString& query, const std::vector<Place>& candidates, int limit) const {
    const QString folded = foldForSearch(trimmedForSearch(query));
    if (folded.isEmpty() || limit <= 0)
        return {};
    const auto wanted = static_cast<std::size_t>(limit);
    std::vector<const Place*> prefixMatches;
    std::vector<const Place*> otherMatches;
    for (const Place& candidate : candidates) {
        const QString name = foldForSearch(candidate.name);
        if (name.startsWith(folded))
            prefixMatches.push_back(&candidate);
        else if (name.contains(folded) || matchesOutsideName(candidate, folded))
            otherMatches.push_back(&candidate);
        // Enough prefix matches: nothing later can come before them.
        if (prefixMatches.size() >= wanted)
            break;
    }
    std::vector<Place> result;
    result.reserve(std::min(wanted, prefixMatches.size() + otherMatches.size()));
    for (const auto* group : {&prefixMatches, &otherMatches}) {
        for (const Place* place : *group) {
            if (result.size() == wanted)
                return result;
            result.push_back(*place);
        }
    }
    return result;
}

} // namespace sitemere
