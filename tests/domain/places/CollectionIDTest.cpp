/*
 * Checks the identifiers of collections: their text and JSON forms, their fixed properties, and
 * which places belong to them. A collection is a single league, a whole sport, a kind of place or
 * all stadiums. Membership is tested from both sides, from a place to its collections and from a
 * collection to its places, the latter against the lists of a PlaceCatalog.
 */
#include "domain/places/CollectionID.h"

#include "domain/places/Place.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/support/Json.h"

#include <gtest/gtest.h>
#include <set>

using namespace sitemere;

namespace {

// Every place made here has the id "p", so a test that tells places apart by id must assign new
// ones.
Place placeWith(std::vector<PlaceKind> kinds, std::vector<Tenant> tenants = {}, bool usPark = false) {
    Place place{QStringLiteral("p"), QStringLiteral("P")};
    place.kinds = std::move(kinds);
    place.tenants = std::move(tenants);
    place.isUSNationalPark = usPark;
    return place;
}

} // namespace

TEST(CollectionIDTest, AllTwentyFourIdsParseBackAndRoundTripThroughJson) {
    // The list holds 13 leagues, 6 sports and 5 others. A new collection needs its id here and a
    // higher count below.
    const QStringList ids = {
        "league.mlb",       "league.nfl",      "league.fbs",   "league.nba",        "league.wnba",
        "league.nhl",       "league.mls",      "league.epl",   "league.bundesliga", "league.laliga",
        "league.seriea",    "league.ligue1",   "league.f1",    "sport.baseball",    "sport.americanFootball",
        "sport.basketball", "sport.iceHockey", "sport.soccer", "sport.motorsport",  "zoos",
        "aquariums",        "usparks",         "worldparks",   "stadiums"};
    std::set<CollectionID> distinct;
    for (const QString& id : ids) {
        const auto collection = CollectionID::fromId(id);
        // The optional is dereferenced next, so an unknown id has to end the test here.
        ASSERT_TRUE(collection) << id.toStdString();
        EXPECT_EQ(collection->id(), id);
        EXPECT_EQ(CollectionID::fromJson(collection->toJson()), *collection);
        distinct.insert(*collection);
    }
    // A set drops equal values, so 24 entries prove that no two ids parse to the same collection.
    EXPECT_EQ(distinct.size(), 24u);
}

TEST(CollectionIDTest, UnknownIdsGiveNothingAndFailToDecode) {
    // Ids must match exactly: other case, a trailing space or a prefix without a name gives
    // nothing. The id of allStadiums() is "stadiums", not its method name.
    for (const char* id :
         {"sport.football", "allStadiums", "league.", "league.MLB", "Zoos", "", "sport.", "league.mlb "})
        EXPECT_EQ(CollectionID::fromId(QString::fromLatin1(id)), std::nullopt) << id;
    // The exception is caught by hand because its path and message are checked too. ADD_FAILURE
    // covers the case that nothing is thrown.
    try {
        CollectionID::fromJson(QJsonValue(QStringLiteral("sport.football")), QStringLiteral("focus"));
        ADD_FAILURE();
    } catch (const json::DecodeFailure& failure) {
        EXPECT_EQ(failure.error().path, "focus");
        EXPECT_EQ(failure.error().message, "unknown collection sport.football");
    }
}

TEST(CollectionIDTest, PropertiesFollowTheTable) {
    const auto mlb = CollectionID::league(League::mlb);
    const auto baseball = CollectionID::sport(Sport::baseball);
    // The league and its sport share colour and glyph but must stay different values.
    EXPECT_NE(mlb, baseball);
    EXPECT_EQ(mlb.title(), "MLB");
    EXPECT_EQ(baseball.title(), "Baseball");
    EXPECT_EQ(mlb.colorHex(), 0xF43F5Eu);
    EXPECT_EQ(baseball.colorHex(), 0xF43F5Eu);
    EXPECT_EQ(mlb.glyph(), Glyph::baseball);
    EXPECT_EQ(CollectionID::league(League::f1).colorHex(), 0xE2E8F0u);
    EXPECT_EQ(CollectionID::league(League::f1).glyph(), Glyph::flag);
    EXPECT_EQ(CollectionID::usNationalParks().title(), "US National Parks");
    EXPECT_EQ(CollectionID::worldNationalParks().colorHex(), 0xA3E635u);
    EXPECT_EQ(CollectionID::allStadiums().glyph(), Glyph::stadium);
    EXPECT_EQ(CollectionID::sport(Sport::soccer).leagues(), sport::leagues(Sport::soccer));
    EXPECT_EQ(CollectionID::allStadiums().leagues().size(), 13u);
    EXPECT_TRUE(CollectionID::zoos().leagues().empty());
    EXPECT_TRUE(CollectionID::sport(Sport::soccer).isGroup());
    EXPECT_TRUE(CollectionID::allStadiums().isGroup());
    EXPECT_FALSE(mlb.isGroup());
    // Equal values have to hash alike, or lookups in unordered containers would miss them.
    EXPECT_EQ(std::hash<CollectionID>{}(mlb), std::hash<CollectionID>{}(*CollectionID::fromId("league.mlb")));
}

TEST(CollectionIDTest, ChecklistsAreTheLeaguesThenTheFourOthers) {
    const auto& lists = CollectionID::checklists();
    // The fixed indexes below need all 17 entries: 0 to 12 are the leagues in table order, 13 to
    // 16 the others.
    ASSERT_EQ(lists.size(), 17u);
    for (std::size_t i = 0; i < league::allCases.size(); ++i)
        EXPECT_EQ(lists[i], CollectionID::league(league::allCases[i]));
    EXPECT_EQ(lists[13], CollectionID::zoos());
    EXPECT_EQ(lists[14], CollectionID::aquariums());
    EXPECT_EQ(lists[15], CollectionID::usNationalParks());
    EXPECT_EQ(lists[16], CollectionID::worldNationalParks());
}

TEST(CollectionIDTest, StyleAndMembershipOfOnePlace) {
    using C = CollectionID;
    // Style is one collection, chosen in order: US park first, then the sport of a team, then the
    // kind of place, with zoos as the fallback even for a place in no collection. Leagues follow
    // table order, not tenant order: with NHL listed before NBA, the style is still basketball and
    // NBA comes first.
    const struct {
        Place place;
        CollectionID style;
        std::vector<CollectionID> collections;
    } cases[] = {
        {placeWith({PlaceKind::nationalPark}, {}, true),
         C::usNationalParks(),
         {C::usNationalParks(), C::worldNationalParks()}},
        {placeWith({}, {}, true), C::usNationalParks(), {C::usNationalParks()}},
        {placeWith({PlaceKind::zoo, PlaceKind::aquarium}), C::zoos(), {C::zoos(), C::aquariums()}},
        {placeWith({PlaceKind::aquarium}), C::aquariums(), {C::aquariums()}},
        {placeWith({}), C::zoos(), {}},
        {placeWith({PlaceKind::venue}, {{"Ice", League::nhl}, {"Hoops", League::nba}}),
         C::sport(Sport::basketball),
         {C::league(League::nba), C::league(League::nhl)}},
        {placeWith({PlaceKind::venue}, {{"B", League::mls}, {"A", League::nfl}}),
         C::sport(Sport::americanFootball),
         {C::league(League::nfl), C::league(League::mls)}},
        // Teams decide league membership even without the venue kind.
        {placeWith({PlaceKind::zoo}, {{"A", League::f1}}),
         C::sport(Sport::motorsport),
         {C::league(League::f1), C::zoos()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::style(c.place), c.style) << c.style.id().toStdString();
        EXPECT_EQ(C::collections(c.place), c.collections) << c.style.id().toStdString();
    }
}

TEST(CollectionIDTest, ContainsAgreesWithTheCatalogsMembers) {
    std::vector<Place> places = {
        placeWith({PlaceKind::nationalPark}, {}, true),
        placeWith({PlaceKind::zoo, PlaceKind::aquarium}),
        placeWith({PlaceKind::aquarium}),
        placeWith({PlaceKind::venue}, {{"Ice", League::nhl}, {"Hoops", League::nba}}),
        placeWith({PlaceKind::venue}, {{"B", League::mls}, {"A", League::f1}}),
        // A team at a place that is no venue puts it in no league.
        placeWith({PlaceKind::zoo}, {{"A", League::f1}}),
    };
    // The catalog returns ids, so each place needs its own, p0 to p5, before the catalog is built
    // from them.
    for (size_t i = 0; i < places.size(); ++i)
        places[i].id = QStringLiteral("p%1").arg(i);
    const PlaceCatalog catalog(places, QStringLiteral("1"), QStringLiteral("today"));
    // This is a copy, so the shared checklist stays unchanged while the sports and all stadiums,
    // which it leaves out, are added.
    std::vector<CollectionID> all = CollectionID::checklists();
    for (Sport sport : sport::allCases)
        all.push_back(CollectionID::sport(sport));
    all.push_back(CollectionID::allStadiums());
    for (const CollectionID& collection : all) {
        const std::vector<QString> members = catalog.ids(collection);
        for (const Place& place : places) {
            const bool member = std::find(members.begin(), members.end(), place.id) != members.end();
            // Only agreement is checked: contains() must say yes exactly when the catalog lists
            // the place's id. A rule for membership changed on one side alone fails here.
            EXPECT_EQ(collection.contains(place), member)
                << collection.id().toStdString() << " " << place.id.toStdString();
        }
    }
}
