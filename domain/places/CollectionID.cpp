/*
 * Names a group of places by a case plus a number, where the number matters for the league and
 * sport cases alone. It converts that pair to and from a text id, picks a title, glyph and colour
 * for it, and decides which groups a place belongs to. Membership in the checklists is worked out
 * as a bit mask: checklistBits sets the bits and collections reads them back by position in
 * checklists(), so the order in those two functions must agree.
 */
#include "domain/places/CollectionID.h"

#include "domain/places/Place.h"
#include "domain/support/Json.h"

#include <algorithm>

namespace sitemere {

namespace {

constexpr auto leaguePrefix = QLatin1String("league.");
constexpr auto sportPrefix = QLatin1String("sport.");

} // namespace

// The stored number is shared by leagues and sports, so the case is checked before the cast;
// otherwise a sport's number would read as some league.
std::optional<League> CollectionID::leagueValue() const {
    if (m_case != Case::league)
        return std::nullopt;
    return static_cast<League>(m_value);
}

std::optional<Sport> CollectionID::sportValue() const {
    if (m_case != Case::sport)
        return std::nullopt;
    return static_cast<Sport>(m_value);
}

// fromId() reads these strings back, so a change here needs the same change there. Leagues and
// sports carry a prefix, which keeps their raw names from clashing with each other or with the
// fixed ids.
QString CollectionID::id() const {
    switch (m_case) {
    case Case::zoos:
        return QStringLiteral("zoos");
    case Case::aquariums:
        return QStringLiteral("aquariums");
    case Case::usNationalParks:
        return QStringLiteral("usparks");
    case Case::worldNationalParks:
        return QStringLiteral("worldparks");
    case Case::league:
        return leaguePrefix + league::rawValue(static_cast<League>(m_value));
    case Case::sport:
        return sportPrefix + sport::rawValue(static_cast<Sport>(m_value));
    case Case::allStadiums:
        return QStringLiteral("stadiums");
    }
    return {};
}

std::optional<CollectionID> CollectionID::fromId(const QString& id) {
    if (id == QLatin1String("zoos"))
        return zoos();
    if (id == QLatin1String("aquariums"))
        return aquariums();
    if (id == QLatin1String("usparks"))
        return usNationalParks();
    if (id == QLatin1String("worldparks"))
        return worldNationalParks();
    if (id == QLatin1String("stadiums"))
        return allStadiums();
    if (id.startsWith(leaguePrefix)) {
        // Before "::" the name league refers to a scope, while the call below it reaches the
        // member function of the same name. An unknown raw name falls through to the nullopt at
        // the end.
        if (const auto found = league::fromRawValue(id.mid(leaguePrefix.size())))
            return league(*found);
    }
    if (id.startsWith(sportPrefix)) {
        if (const auto found = sport::fromRawValue(id.mid(sportPrefix.size())))
            return sport(*found);
    }
    return std::nullopt;
}

QString CollectionID::title() const {
    switch (m_case) {
    case Case::zoos:
        return QStringLiteral("Zoos");
    case Case::aquariums:
        return QStringLiteral("Aquariums");
    case Case::usNationalParks:
        return QStringLiteral("US National Parks");
    case Case::worldNationalParks:
        return QStringLiteral("World National Parks");
    case Case::league:
        return league::title(static_cast<League>(m_value));
    case Case::sport:
        return sport::title(static_cast<Sport>(m_value));
    case Case::allStadiums:
        return QStringLiteral("All Stadiums");
    }
    return {};
}

Glyph CollectionID::glyph() const {
    switch (m_case) {
    case Case::zoos:
        return Glyph::paw;
    case Case::aquariums:
        return Glyph::fish;
    case Case::usNationalParks:
    case Case::worldNationalParks:
        return Glyph::mountain;
    case Case::league:
        // A league is drawn with its sport's glyph, so leagues of one sport look alike; colorHex()
        // goes the same way.
        return sport::glyph(league::sport(static_cast<League>(m_value)));
    case Case::sport:
        return sport::glyph(static_cast<Sport>(m_value));
    case Case::allStadiums:
        return Glyph::stadium;
    }
    return Glyph::stadium;
}

std::uint32_t CollectionID::colorHex() const {
    switch (m_case) {
    case Case::zoos:
        return 0x4ADE80;
    case Case::aquariums:
        return 0x22D3EE;
    case Case::usNationalParks:
        return 0xFBBF24;
    case Case::worldNationalParks:
        return 0xA3E635;
    case Case::league:
        return sport::colorHex(league::sport(static_cast<League>(m_value)));
    case Case::sport:
        return sport::colorHex(static_cast<Sport>(m_value));
    case Case::allStadiums:
        return 0xF8FAFC;
    }
    // Reached just for a case value outside the switch, and equal to the colour of allStadiums, as
    // the fallback in glyph() is equal to its glyph.
    return 0xF8FAFC;
}

std::vector<League> CollectionID::leagues() const {
    switch (m_case) {
    case Case::league:
        return {static_cast<League>(m_value)};
    case Case::sport:
        return sport::leagues(static_cast<Sport>(m_value));
    case Case::allStadiums:
        return {league::allCases.begin(), league::allCases.end()};
    // The zoo, aquarium and park cases have no leagues. A new case would also land here without a
    // compiler warning.
    default:
        return {};
    }
}

// Built once on first use and kept for the life of the process, so the reference stays valid.
// Sports and allStadiums are left out: they can be collections but are not checklists. The
// position of an entry is its bit number in checklistBits(), so reordering one means reordering
// the other.
const std::vector<CollectionID>& CollectionID::checklists() {
    static const std::vector<CollectionID> lists = [] {
        std::vector<CollectionID> result;
        for (League l : league::allCases)
            result.push_back(league(l));
        result.push_back(zoos());
        result.push_back(aquariums());
        result.push_back(usNationalParks());
        result.push_back(worldNationalParks());
        return result;
    }();
    return lists;
}

// Picks a single collection to represent a place, the first match winning. The US test comes
// before the general park test, so a park that meets both is shown as a US one. A place that is
// both zoo and aquarium counts as a zoo, and so does anything that matches no test, such as a
// venue without a sport.
CollectionID CollectionID::style(const Place& place) {
    if (place.isUSNationalPark)
        return usNationalParks();
    if (place.is(PlaceKind::nationalPark))
        return worldNationalParks();
    if (const auto first = place.firstSport())
        return sport(*first);
    if (place.is(PlaceKind::aquarium) && !place.is(PlaceKind::zoo))
        return aquariums();
    return zoos();
}

bool CollectionID::contains(const Place& place) const {
    switch (m_case) {
    case Case::zoos:
        return place.is(PlaceKind::zoo);
    case Case::aquariums:
        return place.is(PlaceKind::aquarium);
    case Case::usNationalParks:
        return place.isUSNationalPark;
    case Case::worldNationalParks:
        return place.is(PlaceKind::nationalPark);
    case Case::allStadiums:
        return place.is(PlaceKind::venue);
    case Case::league: {
        // Kept in a local because std::find needs both iterators from the same container.
        const std::vector<League> leagues = place.leagues();
        return place.is(PlaceKind::venue) &&
               std::find(leagues.begin(), leagues.end(), League(m_value)) != leagues.end();
    }
    case Case::sport: {
        const std::vector<Sport> sports = place.sports();
        return place.is(PlaceKind::venue) && std::find(sports.begin(), sports.end(), Sport(m_value)) != sports.end();
    }
    }
    return false;
}

std::vector<CollectionID> CollectionID::collections(const Place& place) {
    const std::uint32_t bits = checklistBits(place);
    std::vector<CollectionID> result;
    const auto& lists = checklists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The shift binds tighter than the &, so this tests bit i. A mask of binary 101 yields the
        // first and third checklists.
        if (bits >> i & 1)
            result.push_back(lists[i]);
    }
    return result;
}

std::uint32_t CollectionID::checklistBits(const Place& place) {
    // The leagues come first in checklists(), in declaration order, then the
    // four kinds of place.
    constexpr std::size_t leagues = league::allCases.size();
    constexpr std::size_t zooBit = leagues, aquariumBit = leagues + 1, usParkBit = leagues + 2,
                          worldParkBit = leagues + 3;
    // Shifting a 32-bit value by 32 or more is undefined. The limit leaves room for 28 leagues
    // beside the four kinds; one more stops the build here.
    static_assert(worldParkBit < 32);
    std::uint32_t bits = 0;
    for (const Tenant& tenant : place.tenants) {
        // A league number out of range is skipped, as it would otherwise set the bit of a kind of
        // place or shift too far. Several tenants in one league set the same bit.
        if (const auto league = static_cast<std::size_t>(tenant.league); league < leagues)
            bits |= std::uint32_t(1) << league;
    }
    for (PlaceKind kind : place.kinds) {
        switch (kind) {
        case PlaceKind::zoo:
            bits |= std::uint32_t(1) << zooBit;
            break;
        case PlaceKind::aquarium:
            bits |= std::uint32_t(1) << aquariumBit;
            break;
        case PlaceKind::nationalPark:
            bits |= std::uint32_t(1) << worldParkBit;
            break;
        // Venues have no checklist of their own; their league bits come from the tenants above.
        case PlaceKind::venue:
            break;
        }
    }
    // This bit comes from the flag, not from the kinds, so a park can be in both the US and the
    // world list.
    if (place.isUSNationalPark)
        bits |= std::uint32_t(1) << usParkBit;
    return bits;
}

CollectionID CollectionID::fromJson(const QJsonValue& value, const QString& path) {
    const QString text = json::toString(value, path);
    if (const auto collection = fromId(text))
        return *collection;
    // json::fail must not return, since no value is returned after it.
    json::fail(path, QStringLiteral("unknown collection %1").arg(text));
}

std::size_t CollectionID::hash() const {
    // The case goes above the low eight bits: case 4 with value 3 packs to 0x403. Multiplying by
    // an odd constant spreads the bits and, in 64 bits, maps different packed values to different
    // results.
    return (static_cast<std::size_t>(m_case) << 8 | m_value) * 0x9e3779b97f4a7c15ULL;
}

} // namespace sitemere
