// Checks of the shipped place file, read through the real loaders: what the
// collections promise (league sizes, the US parks) and what the badges need.
#include "PlacesData/PlacesData.h"
#include "domain/geo/Continent.h"
#include "domain/places/CollectionID.h"
#include "domain/places/PlaceCatalog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace sitemere;

namespace {

// Reads the place file on the first call and hands every test the same object, so the file is
// parsed once per process. A failed load is reported in whichever test calls first; later tests
// get the cached empty catalog without a second message.
const PlaceCatalog& catalog() {
    static const PlaceCatalog loaded = [] {
        auto result = placesdata::loadPlaceCatalog();
        if (!result) {
            // A non-fatal failure, because the fatal macros return without a value and this lambda
            // has to return a catalog.
            ADD_FAILURE() << result.error().describe().toStdString();
            return PlaceCatalog();
        }
        return *result;
    }();
    return loaded;
}

std::string text(const QString& s) {
    return s.toStdString();
}

// Ids of places whose outline check the source tables waive, with a reason.
QSet<QString> listedOutlineExceptions() {
    QFile file(QStringLiteral(WAYVISTA_SOURCE_DIR "/tools/data/places/exceptions.json"));
    // A file that cannot be opened waives nothing, so each place that disagrees with the outlines
    // is then reported.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> ids;
    // Malformed JSON or a missing "outline" list falls through to an empty array, which again
    // waives nothing.
    const auto entries = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("outline")).toArray();
    for (const auto& entry : entries) {
        // An entry without a written reason is skipped, and its place stays subject to the check.
        if (!entry.toObject().value(QLatin1String("reason")).toString().isEmpty())
            ids.insert(entry.toObject().value(QLatin1String("id")).toString());
    }
    return ids;
}

TEST(ShippedCatalog, LoadsWithAVersionAndUniqueIds) {
    ASSERT_FALSE(catalog().places().empty());
    EXPECT_FALSE(catalog().version().isEmpty());
    QSet<QString> ids;
    for (const Place& place : catalog().places()) {
        EXPECT_FALSE(ids.contains(place.id)) << "repeated id " << text(place.id);
        ids.insert(place.id);
    }
}

TEST(ShippedCatalog, EveryLeagueHasItsTeamsAndVenues) {
    for (League league : league::allCases) {
        SCOPED_TRACE(text(league::rawValue(league)));
        // A set counts a team once, even when it has entries at two venues.
        QSet<QString> teams;
        for (const auto& entry : catalog().teams(league))
            teams.insert(entry.team);
        EXPECT_EQ(teams.size(), league::expectedTeams(league));
        // The optional is empty for a league with no stated venue number; such a league has only
        // its teams checked.
        if (const auto venues = league::expectedVenues(league)) {
            EXPECT_EQ(catalog().count(CollectionID::league(league)), *venues);
        }
    }
}

TEST(ShippedCatalog, HoldsTheSixtyThreeUSNationalParks) {
    const auto parks = catalog().places(CollectionID::usNationalParks());
    EXPECT_EQ(parks.size(), 63u);
    // Anchored at both ends and lower case only: "nps:yell" fits, "nps:YELL" and "nps:yello" do
    // not.
    const QRegularExpression parkServiceId(QStringLiteral("^nps:[a-z]{4}$"));
    for (const Place& park : parks) {
        EXPECT_TRUE(parkServiceId.match(park.id).hasMatch()) << text(park.id);
        EXPECT_TRUE(park.is(PlaceKind::nationalPark)) << text(park.id);
    }
}

TEST(ShippedCatalog, ZoosCoverEveryInhabitedContinent) {
    const auto zoos = catalog().places(CollectionID::zoos());
    EXPECT_GE(zoos.size(), 300u);
    QSet<Continent> continents;
    for (const Place& zoo : zoos) {
        // A country without a continent adds nothing here; EveryCountryHasAContinent is the test
        // that names it.
        if (const auto continent = continent::ofCountry(zoo.country))
            continents.insert(*continent);
    }
    for (Continent continent : continent::allCases) {
        if (continent != Continent::antarctica) {
            EXPECT_TRUE(continents.contains(continent)) << text(continent::rawValue(continent));
        }
    }
}

TEST(ShippedCatalog, EveryCountryHasAContinent) {
    for (const Place& place : catalog().places())
        EXPECT_TRUE(continent::ofCountry(place.country).has_value())
            << text(place.id) << " has country '" << text(place.country) << "'";
}

TEST(ShippedCatalog, OutlinesAgreeWithTheStatedCountries) {
    auto atlas = placesdata::loadRegionAtlas();
    ASSERT_TRUE(atlas) << text(atlas.error().describe());
    const QSet<QString> listed = listedOutlineExceptions();
    int agreeing = 0;
    for (const Place& place : catalog().places()) {
        const GeoRegion* region = atlas->country(place.coordinate());
        // The pointer is null where no outline holds the point. A listed exception passes the
        // check below but still counts against the share at the end.
        if (region && region->id == place.country)
            ++agreeing;
        else
            EXPECT_TRUE(listed.contains(place.id))
                << text(place.id) << " lies in " << (region ? text(region->id) : "no country")
                << " by the outlines and is not listed with a reason";
    }
    // A double, since dividing two integers would give 0 for any share below one. With 1000
    // places, 990 agreeing pass and 989 fail. An empty catalog gives 0/0, which is not a number
    // and fails the comparison too.
    const auto total = static_cast<double>(catalog().places().size());
    EXPECT_GE(agreeing / total, 0.99) << agreeing << " of " << total;
}

TEST(ShippedCatalog, EveryBadgeCanBeEarned) {
    EXPECT_GE(catalog().places().size(), 100u);
    EXPECT_GE(catalog().count(CollectionID::zoos()), 50);
    EXPECT_GE(catalog().count(CollectionID::league(League::fbs)), 25);
    // One place per sport is enough here, and the same goes for the five leagues below; the exact
    // league sizes are held by EveryLeagueHasItsTeamsAndVenues.
    for (Sport sport : sport::allCases)
        EXPECT_GT(catalog().count(CollectionID::sport(sport)), 0) << text(sport::rawValue(sport));
    for (League league : {League::epl, League::bundesliga, League::laliga, League::seriea, League::ligue1})
        EXPECT_GT(catalog().count(CollectionID::league(league)), 0) << text(league::rawValue(league));

    // Distinct countries and continents over the whole catalog, whatever collection a place
    // belongs to.
    QSet<QString> countries;
    QSet<Continent> continents;
    for (const Place& place : catalog().places()) {
        countries.insert(place.country);
        if (const auto continent = continent::ofCountry(place.country))
            continents.insert(*continent);
    }
    EXPECT_GE(countries.size(), 10);
    EXPECT_GE(continents.size(), 5);
}

} // namespace
