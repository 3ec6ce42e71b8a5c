// Checks of the shipped port file and of the aquariums and world parks in the
// place file, read through the real loaders.
#include "PlacesData/PlacesData.h"
#include "domain/geo/Continent.h"
#include "domain/places/CollectionID.h"
#include "domain/places/PlaceCatalog.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace sitemere;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// Loaded on first use and then shared, like places() below. The two are cached apart, so a run of
// the port tests alone does not read the place file. After a failed load the catalog is empty, and
// the size checks in the tests fail as well.
const PortCatalog& ports() {
    static const PortCatalog loaded = [] {
        auto result = placesdata::loadPortCatalog();
        if (!result) {
            ADD_FAILURE() << text(result.error().describe());
            return PortCatalog();
        }
        return *result;
    }();
    return loaded;
}

const PlaceCatalog& places() {
    static const PlaceCatalog loaded = [] {
        auto result = placesdata::loadPlaceCatalog();
        if (!result) {
            ADD_FAILURE() << text(result.error().describe());
            return PlaceCatalog();
        }
        return *result;
    }();
    return loaded;
}

// Gathers each continent once. Countries that map to no continent are passed over in silence, so a
// caller learns only which continents are covered.
QSet<Continent> continentsOf(const std::vector<Place>& list) {
    QSet<Continent> continents;
    for (const Place& place : list) {
        if (const auto continent = continent::ofCountry(place.country))
            continents.insert(*continent);
    }
    return continents;
}

TEST(ShippedPorts, LoadWithUniqueLocodeIds) {
    EXPECT_FALSE(ports().version().isEmpty());
    // The lower bound also keeps the loop below from passing on an empty list.
    EXPECT_GE(ports().ports().size(), 300u);
    // Two capitals, then three characters from A to Z or 2 to 9: "USSGY" fits, while a 0 or 1 in
    // the last three does not.
    const QRegularExpression locode(QStringLiteral("^[A-Z]{2}[A-Z2-9]{3}$"));
    QSet<QString> ids;
    for (const CruisePort& port : ports().ports()) {
        EXPECT_TRUE(locode.match(port.id).hasMatch()) << text(port.id);
        // The id has to open with the port's own country code, as "NOGEI" does with "NO".
        EXPECT_TRUE(port.id.startsWith(port.country)) << text(port.id) << " in " << text(port.country);
        EXPECT_FALSE(ids.contains(port.id)) << "repeated id " << text(port.id);
        ids.insert(port.id);
    }
}

TEST(ShippedPorts, NoTwoAreTheSamePort) {
    const auto& list = ports().ports();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Starting at i + 1 compares each pair once and no port with itself; 300 ports make 44,850
        // comparisons. Only one direction is asked, so the check relies on isSamePort being
        // symmetric.
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            EXPECT_FALSE(list[i].isSamePort(list[j]))
                << text(list[i].id) << " and " << text(list[j].id) << " are "
                << list[i].coordinate().distanceKm(list[j].coordinate()) << " km apart";
        }
    }
}

TEST(ShippedPorts, RegionsAreListedAndUsed) {
    const auto& regions = ports().regions();
    // The set drops repeats, so it comes out smaller than the list when a region is entered twice.
    const QSet<QString> listed(regions.begin(), regions.end());
    EXPECT_EQ(listed.size(), static_cast<qsizetype>(regions.size())) << "a region is listed twice";
    for (const CruisePort& port : ports().ports())
        EXPECT_TRUE(listed.contains(port.region))
            << text(port.id) << " in unlisted region '" << text(port.region) << "'";
    // The reverse of the loop above: a listed region that no port uses fails as well.
    for (const QString& region : regions)
        EXPECT_FALSE(ports().portsIn(region).empty()) << "no port in " << text(region);
}

TEST(ShippedPorts, LieInTheirCountryOnAContinent) {
    auto atlas = placesdata::loadRegionAtlas();
    ASSERT_TRUE(atlas) << text(atlas.error().describe());
    for (const CruisePort& port : ports().ports()) {
        EXPECT_TRUE(continent::ofCountry(port.country).has_value()) << text(port.id);
        const GeoRegion* region = atlas->country(port.coordinate());
        // Unlike the places, ports have no list of exceptions here: a point that the atlas puts in
        // another country, or in none, fails outright.
        EXPECT_TRUE(region && region->id == port.country)
            << text(port.id) << " lies in " << (region ? text(region->id) : "no country") << " by the outlines";
    }
}

// Ports whose pier lies far from any gazetteer town, listed by the pipeline's
// exception table rather than left out.
TEST(ShippedPorts, IncludeTheWellKnownPortsFarFromAGazetteerTown) {
    struct Expected {
        const char* id;
        const char* name;
        const char* region;
    };
    // Each element names its type because a loop over a braced list has nothing else to deduce it
    // from.
    for (const Expected& expected :
         {Expected{"USSGY", "Skagway", "Alaska"}, Expected{"NOGEI", "Geiranger", "Norwegian Fjords"},
          Expected{"NOFLA", "Flåm", "Norwegian Fjords"}, Expected{"AEDXB", "Dubai", "Middle East"},
          Expected{"OMMCT", "Muscat", "Middle East"}, Expected{"INBOM", "Mumbai", "Asia"},
          Expected{"JPTYO", "Tokyo", "Asia"}}) {
        const auto port = ports().port(QString::fromLatin1(expected.id));
        ASSERT_TRUE(port) << expected.id;
        // Names are decoded as UTF-8, since the "å" in "Flåm" takes two bytes and Latin-1 would
        // turn it into two characters. The ids are plain ASCII.
        EXPECT_EQ(port->name, QString::fromUtf8(expected.name));
        EXPECT_EQ(port->region, QString::fromUtf8(expected.region));
        const auto inRegion = ports().portsIn(port->region);
        EXPECT_TRUE(std::ranges::any_of(inRegion, [&](const CruisePort& p) { return p.id == port->id; }))
            << expected.id;
        const auto found = ports().search(QString::fromUtf8(expected.name), {}, 5);
        ASSERT_FALSE(found.empty()) << expected.name;
        // Being among the results is not enough: the port has to come first when its full name is
        // typed.
        EXPECT_EQ(found.front().id, port->id);
    }
}

// These counts also cover the badges' targets (10 aquariums, 25 parks outside the US).
TEST(ShippedPlaces, AquariumsCoverEveryInhabitedContinent) {
    const auto aquariums = places().places(CollectionID::aquariums());
    EXPECT_GE(aquariums.size(), 100u);
    // The continents come from the aquariums alone, so another kind of place cannot fill a gap.
    const auto continents = continentsOf(aquariums);
    for (Continent continent : continent::allCases) {
        if (continent != Continent::antarctica) {
            EXPECT_TRUE(continents.contains(continent)) << text(continent::rawValue(continent));
        }
    }
}

TEST(ShippedPlaces, ParksOutsideTheUSCoverEveryContinentWithParks) {
    auto parks = places().places(CollectionID::worldNationalParks());
    // Either sign of a US park, the flag or the country, removes it from this local list. The
    // count and the continents below therefore rest on other countries only, and the continent of
    // the US needs a park elsewhere on it.
    std::erase_if(parks, [](const Place& park) { return park.isUSNationalPark || park.country == u"US"; });
    EXPECT_GE(parks.size(), 200u);
    const auto continents = continentsOf(parks);
    for (Continent continent : continent::allCases) {
        if (continent != Continent::antarctica) {
            EXPECT_TRUE(continents.contains(continent)) << text(continent::rawValue(continent));
        }
    }
}

} // namespace
