// A place catalog grown to a given size from the shipped one, for measuring
// how the program keeps up as a catalog grows.
#pragma once

#include "domain/places/PlaceCatalog.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace benchsupport {

// The shipped places repeated until there are `count`: each repeat turned
// further round the globe, its ids made unique and its names given a word
// of their own, so no two places share a text or a spot.
inline sitemere::PlaceCatalog grownCatalog(const sitemere::PlaceCatalog& shipped, std::size_t count) {
    static const QStringList words{QString(),
                                   QStringLiteral("North"),
                                   QStringLiteral("East"),
                                   QStringLiteral("South"),
                                   QStringLiteral("West"),
                                   QStringLiteral("Upper"),
                                   QStringLiteral("Lower"),
                                   QStringLiteral("Old"),
                                   QStringLiteral("New"),
                                   QStringLiteral("Little"),
                                   QStringLiteral("Great"),
                                   QStringLiteral("Inner"),
                                   QStringLiteral("Outer"),
                                   QStringLiteral("Grand"),
                                   QStringLiteral("Royal"),
                                   QStringLiteral("Saint"),
                                   QStringLiteral("Fort"),
                                   QStringLiteral("Port")};
    const std::vector<sitemere::Place>& source = shipped.places();
    std::vector<sitemere::Place> places;
    places.reserve(count);
    for (std::size_t index = 0; !source.empty() && places.size() < count; ++index) {
        const std::size_t round = index / source.size();
        sitemere::Place place = source[index % source.size()];
        if (round > 0) {
            const QString word =
                round < std::size_t(words.size()) ? words[qsizetype(round)] : QStringLiteral("Copy %1").arg(round);
            place.id += QStringLiteral("~%1").arg(round);
            place.name = QStringLiteral("%1 %2").arg(word, place.name);
            place.longitude = std::remainder(place.longitude + double(round) * 23.7, 360.0);
        }
        places.push_back(std::move(place));
    }
    return sitemere::PlaceCatalog(std::move(places), shipped.version(), shipped.built());
}

} // namespace benchsupport
