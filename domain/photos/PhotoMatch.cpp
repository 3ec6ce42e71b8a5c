/*
 * Groups usable photos into small position bins, then tests each bin against the places in nearby
 * latitude bands and looks up its country and state. Matches add up in tables keyed by id, which
 * are copied into hit lists and sorted at the end. Until that copy the tallies hold plain pointers
 * to the caller's places and the atlas's regions, so both must stay unchanged during the run.
 */
#include "domain/photos/PhotoMatch.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace sitemere {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;
constexpr std::size_t checkEveryBins = 256;
// These serve the quick rejections in match(). The sphere used by distanceKm has about 111.195 km
// to a degree, so the latitude figure errs low and keeps borderline places for the exact test.
constexpr double kmPerDegreeLatitude = 110.57;
constexpr double kmPerDegreeLongitude = 111.32;

// Places are banded by ⌊latitude⌋. A usable photo lies in bands -90..90 and
// looks one band either side, so places in other bands can never match.
constexpr int lowestBand = -91;
constexpr int highestBand = 91;

// With 1000 cells per degree, 12.3456 becomes cell 12346. At 180 degrees the value is 180000, well
// within 32 bits.
PhotoMatch::Cell cellOf(const GeoPoint& point, double perDegree) {
    // std::round takes halves away from zero.
    return {static_cast<std::int32_t>(std::round(point.latitude * perDegree)),
            static_cast<std::int32_t>(std::round(point.longitude * perDegree))};
}

// Going through uint32 first keeps a negative longitude in the low half; widened directly, its
// sign bits would overwrite the latitude.
std::uint64_t keyOf(const PhotoMatch::Cell& cell) {
    return (std::uint64_t(std::uint32_t(cell.lat)) << 32) | std::uint32_t(cell.lon);
}

struct PlaceTally {
    const Place* place = nullptr;
    std::optional<Date> first;
    int count = 0;
    double nearestKm = 0;
};

struct RegionTally {
    const GeoRegion* region = nullptr;
    std::optional<Date> first;
    int count = 0;
};

// Tallies keyed by id, in order of first appearance.
template <class Tally>
struct TallyTable {
    QHash<QString, std::size_t> index;
    std::vector<Tally> tallies;

    // The pointer leads into the vector and is invalid after the next add().
    Tally* find(const QString& id) {
        const auto it = index.constFind(id);
        return it == index.constEnd() ? nullptr : &tallies[*it];
    }
    // The id must not be in the table yet, or its earlier tally would become unreachable. The size
    // before the append is the new entry's index.
    Tally& add(const QString& id) {
        index.insert(id, tallies.size());
        return tallies.emplace_back();
    }
};

void tallyRegion(TallyTable<RegionTally>& table, const GeoRegion* region, const PhotoMatch::Bin& bin) {
    if (!region)
        return;
    RegionTally* tally = table.find(region->id);
    if (!tally)
        tally = &table.add(region->id);
    tally->region = region;
    tally->first = PhotoMatch::earliest(tally->first, bin.first);
    tally->count += bin.count;
}

// Plain string order: Unicode scalars of the canonically composed form, which
// UTF-8 bytes compare in.
QByteArray nameKey(const QString& name) {
    return name.normalized(QString::NormalizationForm_C).toUtf8();
}

// Sorts small keys rather than the hits, so a name is normalised once instead of at each
// comparison. The hits stay in place while the comparator reads their counts and are moved
// afterwards.
template <class Hit>
void sortHits(std::vector<Hit>& hits, const std::function<const QString&(const Hit&)>& name) {
    std::vector<std::pair<QByteArray, std::size_t>> keys;
    keys.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        keys.emplace_back(nameKey(name(hits[i])), i);
    // Stable, so hits with equal counts and names keep their order of first appearance.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int countA = hits[a.second].photoCount, countB = hits[b.second].photoCount;
        if (countA != countB)
            return countA > countB;
        return a.first < b.first;
    });
    std::vector<Hit> sorted;
    sorted.reserve(hits.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(hits[key.second]));
    hits = std::move(sorted);
}

std::vector<PhotoMatch::RegionHit> regionHits(const TallyTable<RegionTally>& table) {
    std::vector<PhotoMatch::RegionHit> hits;
    hits.reserve(table.tallies.size());
    for (const RegionTally& tally : table.tallies)
        hits.push_back({*tally.region, tally.first, tally.count});
    // The explicit return type matters: without it the lambda would return a copy, and the
    // reference passed on by std::function would dangle.
    sortHits<PhotoMatch::RegionHit>(hits,
                                    [](const PhotoMatch::RegionHit& hit) -> const QString& { return hit.region.name; });
    return hits;
}

} // namespace

// The first matching test wins, so the order decides for places of several kinds: a zoo that is
// also an aquarium gets 1.2 km, not 0.6.
double PhotoMatch::radiusKm(const Place& place) {
    if (place.isUSNationalPark)
        return 25;
    if (place.is(PlaceKind::nationalPark))
        return 12;
    if (place.isWildlifePark)
        return 3;
    if (place.is(PlaceKind::zoo))
        return 1.2;
    if (place.is(PlaceKind::aquarium))
        return 0.6;
    return 0.8;
}

std::optional<Date> PhotoMatch::earliest(const std::optional<Date>& a, const std::optional<Date>& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return *b < *a ? b : a;
}

PhotoMatch::Result PhotoMatch::match(const std::vector<PhotoPoint>& points, const std::vector<Place>& places,
                                     const RegionAtlas* atlas, const Progress& progress, std::stop_token stop) {
    Result result;
    result.photosRead = static_cast<int>(points.size());

    // Photos taken at one spot collapse into one bin of 0.001°.
    std::vector<Bin> bins;
    std::unordered_map<std::uint64_t, std::size_t> binOfCell;
    for (const PhotoPoint& photo : points) {
        // Such a photo still counts in photosRead, which was set from the full list.
        if (!photo.isUsable())
            continue;
        ++result.photosWithLocation;
        const GeoPoint point = photo.coordinate();
        // One call both looks up and inserts. bins.size() is read before the push below, so it is
        // the index the new bin will get.
        const auto [it, isNew] = binOfCell.try_emplace(keyOf(cellOf(point, 1000)), bins.size());
        if (isNew) {
            bins.push_back({point, 1, photo.date});
        } else {
            Bin& bin = bins[it->second];
            ++bin.count;
            bin.first = earliest(bin.first, photo.date);
        }
    }

    // Places by 1° latitude band, in catalog order. A place without a finite
    // position cannot be near any photo.
    std::vector<std::vector<const Place*>> bands(highestBand - lowestBand + 1);
    for (const Place& place : places) {
        if (!std::isfinite(place.latitude) || !std::isfinite(place.longitude))
            continue;
        // The band is compared as a double before any conversion, since converting a huge value to
        // an integer is undefined. floor puts -0.5 in band -1, not 0.
        const double band = std::floor(place.latitude);
        if (band >= lowestBand && band <= highestBand)
            bands[std::size_t(band - lowestBand)].push_back(&place);
    }

    TallyTable<PlaceTally> placeTallies;
    TallyTable<RegionTally> countryTallies;
    TallyTable<RegionTally> stateTallies;
    std::unordered_map<std::uint64_t, std::pair<const GeoRegion*, const GeoRegion*>> regionCache;

    const std::size_t binCount = bins.size();
    for (std::size_t k = 0; k < binCount; ++k) {
        if (k % checkEveryBins == 0) {
            if (stop.stop_requested()) {
                Result cancelled;
                cancelled.photosRead = result.photosRead;
                cancelled.photosWithLocation = result.photosWithLocation;
                cancelled.cancelled = true;
                return cancelled;
            }
            // Division by zero cannot occur, as the loop body does not run without bins.
            if (progress)
                progress(double(k) / double(binCount));
        }

        const Bin& bin = bins[k];
        const double binLat = bin.point.latitude;
        const double binLon = bin.point.longitude;
        // The widest radius, 25 km, is about 0.23° of latitude, so one band either side is enough.
        // A bin at 90 looks up to band 91, index 182, the last one.
        const int centreBand = static_cast<int>(std::floor(binLat));
        const double cosLat = std::cos(binLat * degrees);
        for (int band = centreBand - 1; band <= centreBand + 1; ++band) {
            for (const Place* place : bands[std::size_t(band - lowestBand)]) {
                const double radius = radiusKm(*place);
                // At a radius of 0.8 km this drops places more than about 0.0072° of latitude
                // away, without any trigonometry.
                if (radius < std::fabs(place->latitude - binLat) * kmPerDegreeLatitude)
                    continue;
                double dLon = std::fabs(place->longitude - binLon);
                // Takes the short way round: 179.9 and -179.9 differ by 359.8, which becomes 0.2.
                if (dLon > 180)
                    dLon = 360 - dLon;
                // The 1% of slack makes up for 111.32 lying slightly above the sphere's own
                // figure; the haversine below decides.
                if (radius * 1.01 < dLon * kmPerDegreeLongitude * std::max(0.05, cosLat))
                    continue;
                const double distance = distanceKm(place->latitude, place->longitude, binLat, binLon);
                if (distance > radius)
                    continue;
                if (PlaceTally* tally = placeTallies.find(place->id)) {
                    tally->place = place;
                    tally->first = earliest(tally->first, bin.first);
                    tally->count += bin.count;
                    tally->nearestKm = std::min(distance, tally->nearestKm);
                } else {
                    placeTallies.add(place->id) = {place, bin.first, bin.count, distance};
                }
            }
        }

        if (atlas) {
            // Regions change slowly: one lookup per 0.01° cell.
            const auto [it, isNew] = regionCache.try_emplace(keyOf(cellOf(bin.point, 100)));
            // Empty answers are stored too, so a cell without a country is looked up once. Later
            // bins of the cell reuse the answer found for the first.
            if (isNew) {
                // Near a border the nearest state may be another country's:
                // only a state of the photo's own country counts.
                const GeoRegion* country = atlas->country(bin.point);
                const GeoRegion* state = atlas->state(bin.point);
                it->second = {country, country && state && state->country() == country->id ? state : nullptr};
            }
            tallyRegion(countryTallies, it->second.first, bin);
            tallyRegion(stateTallies, it->second.second, bin);
        }
    }

    // A cancelled run returns earlier and does not report 1.0. Without bins this is the sole
    // report.
    if (progress)
        progress(1.0);

    result.places.reserve(placeTallies.tallies.size());
    for (const PlaceTally& tally : placeTallies.tallies)
        result.places.push_back({*tally.place, tally.first, tally.count, tally.nearestKm});
    sortHits<PlaceHit>(result.places, [](const PlaceHit& hit) -> const QString& { return hit.place.name; });
    result.countries = regionHits(countryTallies);
    result.states = regionHits(stateTallies);
    return result;
}

} // namespace sitemere
