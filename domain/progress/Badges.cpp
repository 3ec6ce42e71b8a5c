#include "domain/progress/Badges.h"

#include "domain/geo/Continent.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <unordered_map>

namespace sitemere {

namespace {

Badge badge(const char* id, const char* title, QString detail, Glyph glyph, Badge::Rule rule) {
    return {QString::fromLatin1(id), QString::fromUtf8(title), std::move(detail), glyph, std::move(rule)};
}

Badge badge(const char* id, const char* title, const char* detail, Glyph glyph, Badge::Rule rule) {
    return badge(id, title, QString::fromUtf8(detail), glyph, std::move(rule));
}

const char* leagueBadgeTitle(League league) {
    switch (league) {
    case League::mlb:
        return "Full Count";
    case League::nfl:
        return "Gridiron Grand Tour";
    case League::fbs:
        return "Saturday Pilgrim";
    case League::nba:
        return "Full Court";
    case League::wnba:
        return "Full Court Press";
    case League::nhl:
        return "Every Rink";
    case League::mls:
        return "Supporters\u2019 Tour";
    case League::epl:
        return "Top Flight: England";
    case League::bundesliga:
        return "Top Flight: Germany";
    case League::laliga:
        return "Top Flight: Spain";
    case League::seriea:
        return "Top Flight: Italy";
    case League::ligue1:
        return "Top Flight: France";
    case League::f1:
        return "Grand Tour";
    }
    return "";
}

QString leagueBadgeDetail(League league, int venues) {
    const league::VenueNoun noun = league::venueNoun(league);
    return QStringLiteral("All %1 %2 %3").arg(venues).arg(league::title(league), venues == 1 ? noun.one : noun.many);
}

// The date of the target-th first visit in dates sorted from the earliest;
// nothing when too few places carry a date.
std::optional<Date> earnedDate(const std::vector<Date>& sortedDates, int target) {
    if (target <= 0 || sortedDates.size() < static_cast<std::size_t>(target))
        return std::nullopt;
    return sortedDates[static_cast<std::size_t>(target - 1)];
}

// A number of places or groups, and the first visit dates of those that
// carry one, earliest first.
struct Tally {
    int count = 0;
    std::vector<Date> dates;

    void add(const std::optional<Date>& date) {
        ++count;
        if (date)
            dates.push_back(*date);
    }
    void sort() { std::sort(dates.begin(), dates.end()); }
    BadgeStatus status(int target) const { return {{}, count, target, earnedDate(dates, target)}; }
};

// Groups places by a key and tallies the groups, each by its earliest visit.
template <class Key, class Hash = std::hash<Key>>
class GroupTally {
  public:
    void add(const Key& key, const std::optional<Date>& date) {
        const auto [found, isNew] = m_firstDates.try_emplace(key, date);
        if (!isNew && date && (!found->second || *date < *found->second))
            found->second = date;
    }
    const std::unordered_map<Key, std::optional<Date>, Hash>& firstDates() const { return m_firstDates; }
    Tally tally() const {
        Tally tally;
        for (const auto& [key, first] : m_firstDates)
            tally.add(first);
        tally.sort();
        return tally;
    }

  private:
    std::unordered_map<Key, std::optional<Date>, Hash> m_firstDates;
};

struct StringHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

// Everything the rules count, worked out in one pass over the visited
// catalog places.
struct Tallies {
    Tally places;
    std::vector<Tally> checklists = std::vector<Tally>(CollectionID::checklists().size()); // in checklist order
    std::vector<Tally> checklistsOutsideUS = std::vector<Tally>(CollectionID::checklists().size());
    Tally countries;
    Tally continents;
    std::set<Sport> sports;
    std::set<League> leagues;

    Tallies(const PlaceCatalog& catalog, const VisitLog& log) {
        GroupTally<QString, StringHash> byCountry;
        GroupTally<Continent> byContinent;
        const auto& entries = log.entries();
        places.dates.reserve(std::size_t(entries.size()));
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            if (!it->visited())
                continue;
            const Place* place = catalog[it.key()];
            if (!place)
                continue;
            const std::optional<Date> first = it->firstDate();
            places.add(first);
            const bool outsideUS = !place->isUSNationalPark && place->country != QLatin1String("US");
            for (std::uint32_t bits = CollectionID::checklistBits(*place); bits != 0; bits &= bits - 1) {
                const auto list = std::size_t(std::countr_zero(bits));
                checklists[list].add(first);
                if (outsideUS)
                    checklistsOutsideUS[list].add(first);
            }
            if (!place->country.isEmpty())
                byCountry.add(place->country, first);
            for (const Tenant& tenant : place->tenants) {
                sports.insert(league::sport(tenant.league));
                leagues.insert(tenant.league);
            }
        }
        places.sort();
        for (Tally& tally : checklists)
            tally.sort();
        for (Tally& tally : checklistsOutsideUS)
            tally.sort();
        countries = byCountry.tally();
        // A continent follows from the country alone, so each country is
        // looked up once, with its earliest visit.
        for (const auto& [country, firstVisit] : byCountry.firstDates()) {
            if (const auto continent = continent::ofCountry(country))
                byContinent.add(*continent, firstVisit);
        }
        continents = byContinent.tally();
    }

    const Tally& in(const CollectionID& collection, bool onlyOutsideUS = false) const {
        static const Tally none;
        const auto& lists = CollectionID::checklists();
        const auto found = std::find(lists.begin(), lists.end(), collection);
        if (found == lists.end())
            return none;
        const auto index = std::size_t(found - lists.begin());
        return onlyOutsideUS ? checklistsOutsideUS[index] : checklists[index];
    }
};

BadgeStatus evaluateRule(const Badge::Rule& rule, const PlaceCatalog& catalog, const Tallies& tallies) {
    using Case = Badge::Rule::Case;
    switch (rule.kind) {
    case Case::any:
        return tallies.places.status(rule.n);
    case Case::count:
        if (!rule.collection)
            return {{}, 0, rule.n, std::nullopt};
        return tallies.in(*rule.collection).status(rule.n);
    case Case::countOutsideUS:
        if (!rule.collection)
            return {{}, 0, rule.n, std::nullopt};
        return tallies.in(*rule.collection, true).status(rule.n);
    case Case::complete:
        if (!rule.collection)
            return {};
        return tallies.in(*rule.collection).status(catalog.count(*rule.collection));
    case Case::countries:
        return tallies.countries.status(rule.n);
    case Case::continents:
        return tallies.continents.status(rule.n);
    case Case::sports:
        return {{}, static_cast<int>(tallies.sports.size()), rule.n, std::nullopt};
    case Case::eachLeague: {
        const auto hosted = std::count_if(rule.leagues.begin(), rule.leagues.end(),
                                          [&](League league) { return tallies.leagues.count(league) > 0; });
        return {{}, static_cast<int>(hosted), static_cast<int>(rule.leagues.size()), std::nullopt};
    }
    }
    return {};
}

} // namespace

std::vector<Badge> Badges::all(const PlaceCatalog& catalog) {
    using Rule = Badge::Rule;
    using C = CollectionID;
    std::vector<Badge> badges{
        badge("first", "First Pin", "Mark your first place", Glyph::globe, Rule::any(1)),
        badge("places25", "Quarter Century", "25 places of any kind", Glyph::globe, Rule::any(25)),
        badge("places100", "Century", "100 places of any kind", Glyph::globe, Rule::any(100)),
        badge("countries5", "Passport Stamps", "Places in 5 countries", Glyph::globe, Rule::countries(5)),
        badge("countries10", "Globetrotter", "Places in 10 countries", Glyph::globe, Rule::countries(10)),
        badge("continents5", "Five Continents", "Places on 5 continents", Glyph::globe, Rule::continents(5)),
        badge("zoos1", "Day at the Zoo", "Your first zoo", Glyph::paw, Rule::count(C::zoos(), 1)),
        badge("zoos10", "Zoo Crew", "10 zoos", Glyph::paw, Rule::count(C::zoos(), 10)),
        badge("zoos50", "Menagerie", "50 zoos", Glyph::paw, Rule::count(C::zoos(), 50)),
        badge("aquariums5", "Tide Pool", "5 aquariums", Glyph::fish, Rule::count(C::aquariums(), 5)),
        badge("aquariums10", "Deep Diver", "10 aquariums", Glyph::fish, Rule::count(C::aquariums(), 10)),
        badge("usparks10", "Trailhead", "10 US national parks", Glyph::mountain, Rule::count(C::usNationalParks(), 10)),
        badge("usparks30", "Ranger", "30 US national parks", Glyph::mountain, Rule::count(C::usNationalParks(), 30)),
        badge("usparksAll", "Grand Slam of Parks",
              QStringLiteral("All %1 US national parks").arg(catalog.count(C::usNationalParks())), Glyph::mountain,
              Rule::complete(C::usNationalParks())),
        badge("worldparks25", "World Wanderer", "25 national parks outside the US", Glyph::mountain,
              Rule::countOutsideUS(C::worldNationalParks(), 25)),
    };
    for (League league : league::allCases) {
        const C collection = C::league(league);
        badges.push_back(
            {QStringLiteral("complete.") + league::rawValue(league), QString::fromUtf8(leagueBadgeTitle(league)),
             leagueBadgeDetail(league, catalog.count(collection)), collection.glyph(), Rule::complete(collection)});
    }
    badges.push_back(
        badge("big5", "Big Five", "A stadium in each of the top five European leagues", Glyph::soccer,
              Rule::eachLeague({League::epl, League::bundesliga, League::laliga, League::seriea, League::ligue1})));
    badges.push_back(badge("allrounder", "All-Rounder", "A venue in all 6 sports", Glyph::stadium, Rule::sports(6)));
    badges.push_back(badge("fbs25", "Tailgater", "25 college football stadiums", Glyph::football,
                           Rule::count(C::league(League::fbs), 25)));
    return badges;
}

std::vector<BadgeStatus> Badges::evaluate(const PlaceCatalog& catalog, const VisitLog& log) {
    const Tallies tallies(catalog, log);
    std::vector<Badge> badges = all(catalog);
    std::vector<BadgeStatus> statuses;
    statuses.reserve(badges.size());
    for (Badge& badge : badges) {
        BadgeStatus status = evaluateRule(badge.rule, catalog, tallies);
        status.badge = std::move(badge);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

} // namespace sitemere
