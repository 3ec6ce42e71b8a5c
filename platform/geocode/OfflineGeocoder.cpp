/*
 * Answers place lookups from the in-memory gazetteer, the caller's region lookup and the caller's
 * own search items. The three public calls start a pool task that first takes the gazetteer from
 * the shared source, which may block while it loads, and then computes the answer; a failed load
 * becomes the answer's error. Typed text and names are folded the same way before they are
 * compared. The search items are folded once at construction and never change afterwards, so tasks
 * read them without a lock.
 */
#include "platform/geocode/OfflineGeocoder.h"

#include "platform/geocode/SeaNames.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace platform::geocode {

namespace {

constexpr double earthRadiusKm = 6371.0088;
constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
// Degrees of latitude a city may differ by and still be within nearbyCityKm.
constexpr double nearbyLatitudeBand = OfflineGeocoder::nearbyCityKm / 110.0 + 0.05;

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double dLat = (lat2 - lat1) * radiansPerDegree;
    const double dLon = (lon2 - lon1) * radiansPerDegree;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1 * radiansPerDegree) *
                                                                   std::cos(lat2 * radiansPerDegree) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

// Brings a finite longitude into [-180, 180). fmod keeps the sign of its first argument, hence the
// correction: -190 gives -10, then 350, then 170. Exactly 180 becomes -180.
double normalizedLongitude(double longitude) {
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

Placemark placemarkOf(const Gazetteer& gazetteer, const City& city) {
    return {city.name,
            city.name,
            gazetteer.areaName(city.areaCode),
            gazetteer.countryName(city.countryCode),
            city.countryCode,
            city.latitude,
            city.longitude};
}

// Empty parts are left out and a repeated one is kept once, so an area that shares its country's
// name does not show twice.
QString cityDetail(const Gazetteer& gazetteer, const City& city) {
    QStringList parts;
    for (const QString& part : {gazetteer.areaName(city.areaCode), gazetteer.countryName(city.countryCode)}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// A typed query, folded: the name, the qualifier after its first comma and,
// when there is a comma, the whole query, since a name may hold a comma itself
// ("Washington, D.C.", "Road Town, Tortola").
struct TypedQuery {
    QString name;
    QString qualifier;
    QString wholeName;

    // Whether `foldedName` is exactly the name typed, read either way.
    bool isTypedName(const QString& foldedName) const {
        // The emptiness checks matter because wholeName is empty for a query without a comma, and
        // name is empty for one that starts with a comma; an empty field must not count as a
        // match.
        return (!name.isEmpty() && foldedName == name) || (!wholeName.isEmpty() && foldedName == wholeName);
    }
};

// "Portland, OR, US" gives the name "portland", the qualifier "or, us" and the whole name
// "portland, or, us": only the first comma splits. Without a comma only the name is filled.
TypedQuery splitQuery(const QString& query) {
    const qsizetype comma = query.indexOf(',');
    if (comma < 0)
        return {foldForSearch(query.trimmed()).simplified(), {}, {}};
    return {foldForSearch(query.left(comma).trimmed()).simplified(),
            foldForSearch(query.mid(comma + 1).trimmed()).simplified(), foldForSearch(query.trimmed()).simplified()};
}

// How well a folded name matches a typed one: 0 the whole name, 1 its start,
// 2 a word's start, 3 anywhere, -1 not at all.
int matchRank(const QString& folded, const QString& typed) {
    // An empty string is found at position 0 of every text, so without this check it would rank as
    // the start of each name.
    if (typed.isEmpty())
        return -1;
    const qsizetype at = folded.indexOf(typed);
    if (at < 0)
        return -1;
    // For "port", the name "port" ranks 0, "port louis" 1, "new port" 2 and "newport" 3. Only the
    // first occurrence is judged, so "newport port" ranks 3 as well.
    return folded == typed ? 0 : at == 0 ? 1 : !folded[at - 1].isLetterOrNumber() ? 2 : 3;
}

// The future is already finished when returned, so this path starts no worker task.
template <class Answer>
QFuture<Answer> failed(const QString& error) {
    Answer answer;
    answer.error = error;
    return QtFuture::makeReadyFuture(answer);
}

} // namespace

// Parallel arrays: position i in each belongs to the same item, so they must be filled together
// and in the same order.
struct OfflineGeocoder::SearchIndex {
    std::vector<MapItem> items;
    std::vector<QString> foldedNames;
    std::vector<QString> foldedDetails;
};

OfflineGeocoder::OfflineGeocoder(std::shared_ptr<GazetteerSource> source, RegionLookup regions,
                                 std::vector<MapItem> searchItems)
    : m_source(std::move(source)), m_regions(std::move(regions)) {
    auto index = std::make_shared<SearchIndex>();
    index->items = std::move(searchItems);
    for (const MapItem& item : index->items) {
        // Simplified just as splitQuery does with typed text; otherwise a name with doubled spaces
        // could never equal the query.
        index->foldedNames.push_back(foldForSearch(item.name).simplified());
        index->foldedDetails.push_back(foldForSearch(item.detail));
    }
    m_index = std::move(index);
}

OfflineGeocoder::~OfflineGeocoder() = default;

GeocodeAnswer OfflineGeocoder::forwardIn(const Gazetteer& gazetteer, const QString& query, int limit) {
    GeocodeAnswer answer;
    const std::vector<City> cities = gazetteer.find(query, limit);
    for (const City& city : cities)
        answer.placemarks.push_back(placemarkOf(gazetteer, city));

    // Two places of the very name typed, of like size: ask rather than guess.
    const TypedQuery typed = splitQuery(query);
    // The gazetteer lists whole-name matches first and the most populous of them first, so
    // comparing the leading two is enough. With 600,000 and 200,000 people the threshold is
    // 150,000 and the answer is ambiguous; with 100,000 in second place it is not. Two places
    // without a population figure compare 0 with 0 and count as ambiguous.
    if (cities.size() >= 2 && typed.isTypedName(foldForSearch(cities[0].name)) &&
        typed.isTypedName(foldForSearch(cities[1].name)))
        answer.ambiguous = double(cities[1].population) >= ambiguityShare * double(cities[0].population);
    return answer;
}

GeocodeAnswer OfflineGeocoder::reverseIn(const Gazetteer& gazetteer, const RegionLookup& regions, double latitude,
                                         double longitude) {
    GeocodeAnswer answer;
    // Only latitude has a range to check here, since any finite longitude can be wrapped. NaN must
    // stop here, as it would slip through the comparisons below.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90) {
        answer.error = QStringLiteral("that point is not on the map");
        return answer;
    }
    // The region lookup, the sea boxes and the returned placemark all receive the wrapped value.
    longitude = normalizedLongitude(longitude);

    std::optional<City> nearest;
    std::optional<std::size_t> nearestIndex;
    double nearestKm = nearbyCityKm;
    for (std::size_t index = 0; index < gazetteer.size(); ++index) {
        const double cityLatitude = gazetteer.latitude(index);
        // A cheap test that spares most cities the trigonometry. One degree of latitude is about
        // 111 km, so 50 km is about 0.45 degrees, while the band is about 0.50; no city within
        // reach is skipped. If nearbyCityKm changes, the band follows.
        if (std::abs(cityLatitude - latitude) > nearbyLatitudeBand)
            continue;
        const double km = distanceKm(latitude, longitude, cityLatitude, gazetteer.longitude(index));
        // nearestKm starts at the limit and shrinks with each hit, so a city at exactly 50 km
        // still counts. At equal distances the later index wins.
        if (km <= nearestKm) {
            nearestIndex = index;
            nearestKm = km;
        }
    }
    if (nearestIndex)
        nearest = gazetteer.city(*nearestIndex);
    const std::optional<Region> region = regions ? regions(latitude, longitude) : std::nullopt;

    Placemark mark;
    mark.latitude = latitude;
    mark.longitude = longitude;
    // The region decides the country when there is one, because the nearest city may lie across a
    // border.
    if (region) {
        mark.country = region->countryName;
        mark.isoCountryCode = region->countryCode;
        mark.administrativeArea = region->areaName;
    } else if (nearest) {
        mark.country = gazetteer.countryName(nearest->countryCode);
        mark.isoCountryCode = nearest->countryCode;
    }
    if (nearest) {
        mark.name = mark.locality = nearest->name;
        // The city's area fills a gap only if both agree on the country; otherwise a point near a
        // border could get one country with another's state.
        if (mark.administrativeArea.isEmpty() && nearest->countryCode == mark.isoCountryCode)
            mark.administrativeArea = gazetteer.areaName(nearest->areaCode);
    } else if (region) {
        // Inland and far from any town: the state, else the country.
        mark.name = !region->areaName.isEmpty() ? region->areaName : region->countryName;
    } else {
        mark.name = seaName(latitude, longitude);
    }
    answer.placemarks.push_back(mark);
    return answer;
}

QFuture<GeocodeAnswer> OfflineGeocoder::forward(const QString& query, int limit) {
    if (!m_source)
        return failed<GeocodeAnswer>(QStringLiteral("no gazetteer"));
    // The task captures the shared pointer, not `this`, so it may outlive the geocoder.
    return QtConcurrent::run([source = m_source, query, limit] {
        const LoadedGazetteer loaded = source->loaded();
        if (!loaded.gazetteer) {
            GeocodeAnswer answer;
            answer.error = loaded.error;
            return answer;
        }
        return forwardIn(*loaded.gazetteer, query, limit);
    });
}

QFuture<GeocodeAnswer> OfflineGeocoder::reverse(double latitude, double longitude) {
    if (!m_source)
        return failed<GeocodeAnswer>(QStringLiteral("no gazetteer"));
    // The region lookup is copied into the task, but anything it holds by pointer or reference
    // must itself last until the task ends.
    return QtConcurrent::run([source = m_source, regions = m_regions, latitude, longitude] {
        const LoadedGazetteer loaded = source->loaded();
        if (!loaded.gazetteer) {
            GeocodeAnswer answer;
            answer.error = loaded.error;
            return answer;
        }
        return reverseIn(*loaded.gazetteer, regions, latitude, longitude);
    });
}

QFuture<MapSearchAnswer> OfflineGeocoder::search(const QString& query, int limit) {
    if (!m_source)
        return failed<MapSearchAnswer>(QStringLiteral("no gazetteer"));
    return QtConcurrent::run([source = m_source, index = m_index, query, limit] {
        const LoadedGazetteer loaded = source->loaded();
        MapSearchAnswer answer;
        if (!loaded.gazetteer) {
            answer.error = loaded.error;
            return answer;
        }
        const TypedQuery typed = splitQuery(query);
        if ((typed.name.isEmpty() && typed.wholeName.isEmpty()) || limit <= 0)
            return answer;

        // The caller's places and ports by how well their name matches: the
        // name before a comma (its qualifier narrowing by the second line), or
        // the whole query as the whole name or its start, whichever is better.
        std::vector<const MapItem*> byRank[4];
        for (size_t i = 0; i < index->items.size(); ++i) {
            const QString& folded = index->foldedNames[i];
            // The qualifier may stand anywhere in the folded detail, so "or" accepts "Oregon,
            // United States".
            const bool qualified = typed.qualifier.isEmpty() || index->foldedDetails[i].contains(typed.qualifier);
            const int byName = qualified ? matchRank(folded, typed.name) : -1;
            const int wholeRank = matchRank(folded, typed.wholeName);
            const int byWholeName = wholeRank <= 1 ? wholeRank : -1;
            // The lower rank is the better one, and -1 means no match, so std::min is used only
            // when both are matches. An item named "Road Town, Tortola" that is typed in full gets
            // 0 from the whole name, even if its detail does not contain "tortola".
            const int rank = byName < 0 ? byWholeName : byWholeName < 0 ? byName : std::min(byName, byWholeName);
            if (rank >= 0)
                byRank[rank].push_back(&index->items[i]);
        }
        std::vector<MapItem> exactCities, otherCities;
        // The full limit is asked for, since the caller's items may fill none of the places.
        for (const City& city : loaded.gazetteer->find(query, limit)) {
            MapItem item{MapItem::Kind::city, {},
                         city.name,           cityDetail(*loaded.gazetteer, city),
                         city.countryCode,    city.latitude,
                         city.longitude};
            (typed.isTypedName(foldForSearch(city.name)) ? exactCities : otherCities).push_back(std::move(item));
        }

        auto add = [&](const MapItem& item) {
            if (static_cast<int>(answer.items.size()) < limit)
                answer.items.push_back(item);
        };
        // The order of these loops is the ranking: whole-name matches come first, the caller's
        // before the cities, then names that start with the query, then the weaker matches. Since
        // add stops at the limit, moving a loop also changes which hits are dropped. Within a rank
        // the caller's items keep the order given to the constructor.
        for (const MapItem* item : byRank[0])
            add(*item);
        for (const MapItem& item : exactCities)
            add(item);
        for (const MapItem* item : byRank[1])
            add(*item);
        for (const MapItem& item : otherCities)
            add(item);
        for (const MapItem* item : byRank[2])
            add(*item);
        for (const MapItem* item : byRank[3])
            add(*item);
        return answer;
    });
}

} // namespace platform::geocode
