// Turns the locations and dates of the user's photos into suggested visits.
#pragma once

#include "domain/photos/PhotoPoint.h"
#include "domain/places/Place.h"
#include "domain/regions/RegionAtlas.h"
#include "domain/support/Date.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace sitemere {

// Turns the locations and dates of the user's photos into suggestions: the
// catalog places photographed nearby, and the countries and states the photos
// were taken in. A pure function of its inputs, run on a worker thread.
struct PhotoMatch {
    // A catalog place seen in the photos.
    struct PlaceHit {
        Place place;
        std::optional<Date> firstSeen; // earliest dated matching photo
        int photoCount = 0;
        double nearestKm = 0;

        const QString& id() const { return place.id; }
        bool operator==(const PlaceHit&) const = default;
    };

    // A country or state the photos were taken in.
    struct RegionHit {
        GeoRegion region;
        std::optional<Date> firstSeen;
        int photoCount = 0;

        const QString& id() const { return region.id; }
        bool operator==(const RegionHit&) const = default;
    };

    struct Result {
        std::vector<PlaceHit> places;     // most photos first, then by name
        std::vector<RegionHit> countries; // likewise
        std::vector<RegionHit> states;    // likewise
        int photosRead = 0;
        int photosWithLocation = 0;
        bool cancelled = false; // the lists are empty when set
    };

    // A 0.001° grid cell of photo positions (0.01° for region lookups).
    struct Cell {
        std::int32_t lat = 0;
        std::int32_t lon = 0;
        bool operator==(const Cell&) const = default;
    };

    // The photos of one cell, positioned at its first photo.
    struct Bin {
        GeoPoint point;
        int count = 0;
        std::optional<Date> first;
    };

    // Called with the fraction done, on the matching thread.
    using Progress = std::function<void(double)>;

    // Matches the photos against the places and, with an atlas, the regions.
    // Cancellation is checked, and progress reported, once every 256 cells; a
    // cancelled run returns its two counts, empty lists and `cancelled`.
    static Result match(const std::vector<PhotoPoint>& points, const std::vector<Place>& places,
                        const RegionAtlas* atlas, const Progress& progress = {}, std::stop_token stop = {});

    // How close a photo must be to count for the place.
    static double radiusKm(const Place& place);

    // The earlier of two dates; a date always wins over none.
    static std::optional<Date> earliest(const std::optional<Date>& a, const std::optional<Date>& b);
};

} // namespace sitemere
