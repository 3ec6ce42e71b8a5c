// The geocoder over the shipped gazetteer: no network, answers off the GUI thread.
#pragma once

#include "platform/geocode/GazetteerSource.h"
#include "platform/geocode/Geocoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::geocode {

class OfflineGeocoder : public Geocoder {
  public:
    // What the caller's own outlines say lies at a coordinate.
    struct Region {
        QString countryCode;
        QString countryName;
        QString areaName; // state or province; may be empty
    };
    // Called on a worker thread; must be safe to call from any thread.
    using RegionLookup = std::function<std::optional<Region>(double latitude, double longitude)>;

    // A reverse lookup names the nearest city within this distance.
    static constexpr double nearbyCityKm = 50.0;
    // A name is ambiguous when the second place of that exact name has at
    // least this share of the first one's population.
    static constexpr double ambiguityShare = 0.25;

    // `searchItems` are the caller's places and ports that map search also
    // finds, in the order that breaks ties.
    OfflineGeocoder(std::shared_ptr<GazetteerSource> source, RegionLookup regions = {},
                    std::vector<MapItem> searchItems = {});
    ~OfflineGeocoder() override;

    QFuture<GeocodeAnswer> forward(const QString& query, int limit) override;
    QFuture<GeocodeAnswer> reverse(double latitude, double longitude) override;
    QFuture<MapSearchAnswer> search(const QString& query, int limit) override;

    // The same answers at once, for work that already runs off the GUI thread.
    static GeocodeAnswer forwardIn(const Gazetteer& gazetteer, const QString& query, int limit);
    static GeocodeAnswer reverseIn(const Gazetteer& gazetteer, const RegionLookup& regions, double latitude,
                                   double longitude);

    struct SearchIndex;

  private:
    std::shared_ptr<GazetteerSource> m_source;
    RegionLookup m_regions;
    std::shared_ptr<const SearchIndex> m_index;
};

} // namespace platform::geocode
