#include "domain/places/PlaceCatalog.h"

#include "base/JsonArrayChunks.h"
#include "domain/places/PlaceDecoding.h"
#include "domain/places/PlaceSearchIndex.h"
#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace sitemere {

struct PlaceCatalog::Data {
    QString version;
    QString built;
    std::vector<Place> places;
    QHash<QString, int> index;
    // Positions in ascending order; a collection without members has no entry.
    std::unordered_map<CollectionID, std::vector<int>> members;
    // The places' texts folded once, so that a keystroke folds only its query.
    // Made at the first search (or prepareSearch), not while the catalog is
    // loaded: a program's start has no use for it.
    mutable std::once_flag searchIndexMade;
    mutable PlaceSearchIndex searchIndex;
};

namespace {

// Country and area codes repeat across thousands of places: each is held once
// and shared, rather than once per place.
class CodeStrings {
  public:
    void share(QString& code) {
        if (code.isEmpty())
            return;
        const auto known = m_codes.constFind(code);
        if (known != m_codes.cend())
            code = *known;
        else
            m_codes.insert(code);
    }

  private:
    QSet<QString> m_codes;
};

// Appends the records of `array`, the place file's records from `firstIndex`
// on, to `places`.
void decodePlaces(const QJsonArray& array, qsizetype firstIndex, std::vector<Place>& places, CodeStrings& codes) {
    const auto records = array.constBegin();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Most records are well formed and are read in place; the strict
        // decoder reads the rest to say what is wrong.
        const QJsonValueConstRef record = records[i];
        std::optional<Place> place;
        if (record.type() == QJsonValue::Object)
            place = placedecoding::readWellFormed(record.toObject());
        if (!place) {
            try {
                place = Place::fromJson(array.at(i));
            } catch (const json::DecodeFailure& failure) {
                placedecoding::rethrowUnder(json::indexPath(QStringLiteral("places"), firstIndex + i), failure.error());
            }
        }
        codes.share(place->country);
        codes.share(place->area);
        places.push_back(std::move(*place));
    }
}

std::vector<Place> decodePlaces(const QJsonArray& array) {
    std::vector<Place> places;
    places.reserve(static_cast<std::size_t>(array.size()));
    CodeStrings codes;
    decodePlaces(array, 0, places, codes);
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

const PlaceSearchIndex& PlaceCatalog::searchIndex() const {
    std::call_once(m_data->searchIndexMade, [this] { m_data->searchIndex = PlaceSearchIndex(m_data->places); });
    return m_data->searchIndex;
}

void PlaceCatalog::prepareSearch() const {
    searchIndex();
}

namespace {

// The places of a plainly laid out file, parsed some tens of kilobytes at a
// time: a catalog of tens of thousands of places never has its whole parsed
// text in memory, nor takes fresh memory for it, beside the places made from
// it. Nothing when the file is laid out otherwise or fails anywhere: the
// whole file is then read at once, which names the fault as it always has.
std::optional<std::pair<Header, std::vector<Place>>> decodeInRuns(const QByteArray& data) {
    // A run's text and its parsed form stay under the size for which the
    // allocator maps memory of its own (128 KiB in this program), so each
    // run reuses the room of the one before instead of faulting in pages
    // that are handed back to the system at once.
    constexpr qsizetype runBytes = 48 * 1024;
    const auto runs = base::json::chunkTopLevelArray(data, "places", runBytes);
    if (!runs)
        return std::nullopt;
    try {
        Header header = readHeader(json::parse(runs->outer));
        if (!header.places.isEmpty())
            return std::nullopt;
        qsizetype count = 0;
        for (const base::json::ArrayChunks::Chunk& run : runs->chunks)
            count += run.count;
        std::vector<Place> places;
        places.reserve(static_cast<std::size_t>(count));
        CodeStrings codes;
        for (std::size_t k = 0; k < runs->chunks.size(); ++k) {
            const QJsonArray records =
                json::parse(runs->documentOf(data, k)).toObject().value(QLatin1String("places")).toArray();
            if (records.size() != runs->chunks[k].count)
                return std::nullopt;
            decodePlaces(records, runs->chunks[k].firstIndex, places, codes);
        }
        return std::pair{std::move(header), std::move(places)};
    } catch (const json::DecodeFailure&) {
        return std::nullopt;
    }
}

} // namespace

base::Result<PlaceCatalog, PlaceCatalog::LoadError> PlaceCatalog::fromData(const QByteArray& data) {
    try {
        if (auto read = decodeInRuns(data)) {
            auto& [header, places] = *read;
            if (header.format != 1)
                return LoadError{CatalogError::unsupportedFormat(header.format)};
            return PlaceCatalog(std::move(places), std::move(header.version), std::move(header.built));
        }
        Header header = readHeader(json::parse(data));
        std::vector<Place> places = decodePlaces(header.places);
        if (header.format != 1)
            return LoadError{CatalogError::unsupportedFormat(header.format)};
        return PlaceCatalog(std::move(places), std::move(header.version), std::move(header.built));
    } catch (const json::DecodeFailure& failure) {
        return LoadError{failure.error()};
    } catch (const std::bad_alloc&) {
        return LoadError{json::DecodeError{QString(), QStringLiteral("the file is too large to load")}};
    }
}

const QString& PlaceCatalog::version() const {
    return m_data->version;
}
const QString& PlaceCatalog::built() const {
    return m_data->built;
}
const std::vector<Place>& PlaceCatalog::places() const {
    return m_data->places;
}

std::shared_ptr<const std::vector<Place>> PlaceCatalog::sharedPlaces() const {
    return {m_data, &m_data->places};
}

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

} // namespace sitemere
