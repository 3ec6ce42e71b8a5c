// A geocoder for the cruise screens' tests that answers only when told: late, out of order, or never.
#pragma once

#include "platform/geocode/Geocoder.h"

#include <QPromise>

#include <memory>
#include <vector>

namespace cruisetest {

// Records reverse and map searches in call order, each with the promise behind the future it
// returned. A test picks a record by index and calls answer() on it, in whatever order it likes.
class FakeGeocoder : public platform::geocode::Geocoder {
  public:
    struct Search {
        QString query;
        int limit = 0;
        // QPromise can be moved but not copied. The shared pointer lets the record be copied and
        // keeps the promise open until the test answers.
        std::shared_ptr<QPromise<platform::geocode::MapSearchAnswer>> promise;
    };
    struct Reverse {
        double latitude = 0;
        double longitude = 0;
        std::shared_ptr<QPromise<platform::geocode::GeocodeAnswer>> promise;
    };

    QFuture<platform::geocode::GeocodeAnswer> forward(const QString&, int) override {
        // This promise is destroyed on return while unfinished, which cancels its future, so a
        // forward lookup yields no result.
        QPromise<platform::geocode::GeocodeAnswer> never;
        return never.future();
    }

    QFuture<platform::geocode::GeocodeAnswer> reverse(double latitude, double longitude) override {
        auto promise = std::make_shared<QPromise<platform::geocode::GeocodeAnswer>>();
        promise->start();
        reverses.push_back({latitude, longitude, promise});
        return promise->future();
    }

    QFuture<platform::geocode::MapSearchAnswer> search(const QString& query, int limit) override {
        auto promise = std::make_shared<QPromise<platform::geocode::MapSearchAnswer>>();
        promise->start();
        // Growing the vector can move its elements, so don't hold a reference to a record across
        // another search.
        searches.push_back({query, limit, promise});
        return promise->future();
    }

    static void answer(Search& search, platform::geocode::MapSearchAnswer answer) {
        // The result goes in before finish(), because a finished promise takes no more results.
        // Answer each record once.
        search.promise->addResult(std::move(answer));
        search.promise->finish();
    }

    static void answer(Reverse& lookup, platform::geocode::GeocodeAnswer answer) {
        lookup.promise->addResult(std::move(answer));
        lookup.promise->finish();
    }

    std::vector<Search> searches;
    std::vector<Reverse> reverses;
};

// A map item of a city.
inline platform::geocode::MapItem city(const QString& name, const QString& detail, const QString& country,
                                       double latitude, double longitude) {
    return {platform::geocode::MapItem::Kind::city, QString(), name, detail, country, latitude, longitude};
}

// A placemark as a reverse lookup gives it.
inline platform::geocode::Placemark placemark(const QString& locality, const QString& name, const QString& country) {
    // Fields not set here keep their defaults.
    platform::geocode::Placemark mark;
    mark.locality = locality;
    mark.name = name;
    mark.isoCountryCode = country;
    return mark;
}

} // namespace cruisetest
