#include "domain/progress/Badges.h"

#include "domain/geo/Continent.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include <algorithm>
#include <map>
#include <set>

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
    return QStringLiteral("All %1 %2 %3")
        .arg(venues)
        .arg(league::title(league), venues == 1 ? noun.one : noun.many);
}

// A visited catalog place with what the rules ask of it, worked out once.
struct Visited {
    const Place* place;
    std::optional<Date> firstDate;
    std::vector<CollectionID> checklists;
};

// The date of the first visit to the target-th place, counted in order of
// first visits; nothing when too few places carry a date.
std::optional<Date> earnedDate(std::vector<Date> dates, int target) {
    if (target <= 0 || dates.size() < static_cast<std::size_t>(target))
        return std::nullopt;
    std::sort(dates.begin(), dates.end());
    return dates[static_cast<std::size_t>(target - 1)];
}

BadgeStatus countPlaces(const std::vector<const Visited*>& places, int target) {
    std::vector<Date> dates;
    for (const Visited* visited : places) {
        if (visited->firstDate)
            dates.push_back(*visited->firstDate);
    }
    BadgeStatus status;
    status.current = static_cast<int>(places.size());
    status.target = target;
    status.earnedOn = earnedDate(std::move(dates), target);
    return status;
}

std::vector<const Visited*> inCollection(const std::vector<Visited>& visited,
                                         const CollectionID& collection) {
    std::vector<const Visited*> result;
    for (const Visited& entry : visited) {
        if (std::find(entry.checklists.begin(), entry.checklists.end(), collection) != entry.checklists.end())
            result.push_back(&entry);
    }
    return result;
}

// Groups the places by a key and counts the groups; the earned date is the
// day the target-th group was first visited.
template <class Key, class KeyOf>
BadgeStatus countGroups(const std::vector<Visited>& visited, int target, KeyOf keyOf) {
    std::map<Key, std::optional<Date>> firstDates;
    for (const Visited& entry : visited) {
        const std::optional<Key> key = keyOf(*entry.place);
        if (!key)
            continue;
        std::optional<Date>& first = firstDates[*key];
        if (entry.firstDate && (!first || *entry.firstDate < *first))
            first = entry.firstDate;
    }
    std::vector<Date> dates;
    for (const auto& [key, first] : firstDates) {
        if (first)
            dates.push_back(*first);
    }
    BadgeStatus status;
    status.current = static_cast<int>(firstDates.size());
    status.target = target;
    status.earnedOn = earnedDate(std::move(dates), target);
    return status;
}

BadgeStatus evaluateRule(const Badge::Rule& rule, const PlaceCatalog& catalog,
                         const std::vector<Visited>& visited) {
    using Case = Badge::Rule::Case;
    switch (rule.kind) {
    case Case::any: {
        std::vector<const Visited*> all;
        for (const Visited& entry : visited)
            all.push_back(&entry);
        return countPlaces(all, rule.n);
    }
    case Case::count:
        if (!rule.collection)
            return {{}, 0, rule.n, std::nullopt};
        return countPlaces(inCollection(visited, *rule.collection), rule.n);
    case Case::complete:
        if (!rule.collection)
            return {};
        return countPlaces(inCollection(visited, *rule.collection), catalog.count(*rule.collection));
    case Case::countries:
        return countGroups<QString>(visited, rule.n, [](const Place& place) -> std::optional<QString> {
            if (place.country.isEmpty())
                return std::nullopt;
            return place.country;
        });
    case Case::continents:
        return countGroups<Continent>(visited, rule.n, [](const Place& place) {
            return continent::ofCountry(place.country.toUpper());
        });
    case Case::sports: {
        std::set<Sport> sports;
        for (const Visited& entry : visited) {
            for (const Tenant& tenant : entry.place->tenants)
                sports.insert(league::sport(tenant.league));
        }
        return {{}, static_cast<int>(sports.size()), rule.n, std::nullopt};
    }
    case Case::eachLeague: {
        int current = 0;
        for (League league : rule.leagues) {
            const bool hosted = std::any_of(visited.begin(), visited.end(), [&](const Visited& entry) {
                return std::any_of(entry.place->tenants.begin(), entry.place->tenants.end(),
                                   [&](const Tenant& tenant) { return tenant.league == league; });
            });
            if (hosted)
                ++current;
        }
        return {{}, current, static_cast<int>(rule.leagues.size()), std::nullopt};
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
        badge("usparks10", "Trailhead", "10 US national parks", Glyph::mountain,
              Rule::count(C::usNationalParks(), 10)),
        badge("usparks30", "Ranger", "30 US national parks", Glyph::mountain,
              Rule::count(C::usNationalParks(), 30)),
        badge("usparksAll", "Grand Slam of Parks",
              QStringLiteral("All %1 US national parks").arg(catalog.count(C::usNationalParks())),
              Glyph::mountain, Rule::complete(C::usNationalParks())),
        badge("worldparks25", "World Wanderer", "25 national parks outside the US", Glyph::mountain,
              Rule::count(C::worldNationalParks(), 25)),
    };
    for (League league : league::allCases) {
        const C collection = C::league(league);
        badges.push_back({QStringLiteral("complete.") + league::rawValue(league),
                          QString::fromUtf8(leagueBadgeTitle(league)),
                          leagueBadgeDetail(league, catalog.count(collection)), collection.glyph(),
                          Rule::complete(collection)});
    }
    badges.push_back(badge(
        "big5", "Big Five", "A stadium in each of the top five European leagues", Glyph::soccer,
        Rule::eachLeague({League::epl, League::bundesliga, League::laliga, League::seriea, League::ligue1})));
    badges.push_back(
        badge("allrounder", "All-Rounder", "A venue in all 6 sports", Glyph::stadium, Rule::sports(6)));
    badges.push_back(badge("fbs25", "Tailgater", "25 college football stadiums", Glyph::football,
                           Rule::count(C::league(League::fbs), 25)));
    return badges;
}

std::vector<BadgeStatus> Badges::evaluate(const PlaceCatalog& catalog, const VisitLog& log) {
    std::vector<Visited> visited;
    for (const QString& id : log.visitedIDs()) {
        if (const Place* place = catalog[id])
            visited.push_back({place, log[id].firstDate(), CollectionID::collections(*place)});
    }
    std::vector<BadgeStatus> statuses;
    for (Badge& badge : all(catalog)) {
        BadgeStatus status = evaluateRule(badge.rule, catalog, visited);
        status.badge = std::move(badge);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

} // namespace sitemere
