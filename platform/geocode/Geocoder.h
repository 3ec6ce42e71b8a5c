// The geocoding service the screens call: typed names to places, places to
// names, and searching the map. Every answer comes later, as a future.
#pragma once

#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

namespace platform::geocode {

// One answer of a forward or reverse lookup.
struct Placemark {
    QString name;               // the city, or a sea's name
    QString locality;           // the city; empty at sea
    QString administrativeArea; // state or province; may be empty
    QString country;            // display name; empty at sea
    QString isoCountryCode;     // ISO 3166-1 alpha-2; empty at sea
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Placemark&) const = default;
};

struct GeocodeAnswer {
    // Best first.
    std::vector<Placemark> placemarks;
    // Several places share the typed name and none clearly leads, so the
    // caller should offer a choice rather than take the first.
    bool ambiguous = false;
    // Set when the lookup could not run at all (the gazetteer is unreadable).
    std::optional<QString> error;
};

// One hit of a map search.
struct MapItem {
    enum class Kind { city, place, port };

    Kind kind = Kind::city;
    QString id; // the caller's id for places and ports; empty for cities
    QString name;
    QString detail; // a second line: area and country, or what the caller gave
    QString isoCountryCode;
    double latitude = 0;
    double longitude = 0;
    bool operator==(const MapItem&) const = default;
};

struct MapSearchAnswer {
    std::vector<MapItem> items;
    std::optional<QString> error;
};

// Futures finish on a worker thread; callers continue with
// QFuture::then(context, …) so that the answer is handled on the GUI thread
// and dropped when the context is gone.
class Geocoder {
  public:
    virtual ~Geocoder() = default;

    // Places for a typed city or address, best first, at most `limit`.
    // "Portland, OR", "Paris, France" and "London, GB" narrow by area or country.
    virtual QFuture<GeocodeAnswer> forward(const QString& query, int limit) = 0;
    // What is at a coordinate: the nearest city close by, else the sea's name.
    virtual QFuture<GeocodeAnswer> reverse(double latitude, double longitude) = 0;
    // Cities, and the caller's own places and ports, matching a query.
    virtual QFuture<MapSearchAnswer> search(const QString& query, int limit) = 0;
};

} // namespace platform::geocode
