#include "domain/places/PlaceCatalog.h"
#include "domain/places/PlaceSearchIndex.h"
#include "domain/places/SearchText.h"

#include <algorithm>

namespace sitemere {

namespace {

bool matchesElsewhere(const Place& place, const QString& query) {
    if (searchtext::contains(place.name, query) || searchtext::contains(place.area, query))
        return true;
    return std::any_of(place.tenants.begin(), place.tenants.end(),
                       [&](const Tenant& tenant) { return searchtext::contains(tenant.team, query); });
}

} // namespace

std::vector<Place> PlaceCatalog::search(const QString& query, int limit) const {
    const QString folded = searchtext::foldedQuery(query);
    if (folded.isEmpty() || limit <= 0)
        return {};
    const std::optional<std::vector<int>> found = searchIndex().find(folded, static_cast<std::size_t>(limit));
    if (!found)
        return search(query, places(), limit);
    std::vector<Place> result;
    result.reserve(found->size());
    for (const int position : *found)
        result.push_back(places()[static_cast<std::size_t>(position)]);
    return result;
}

std::vector<Place> PlaceCatalog::search(const QString& query, const std::vector<Place>& candidates, int limit) const {
    const QString folded = searchtext::foldedQuery(query);
    if (folded.isEmpty() || limit <= 0)
        return {};
    const auto wanted = static_cast<std::size_t>(limit);
    std::vector<const Place*> prefixMatches;
    std::vector<const Place*> otherMatches;
    for (const Place& candidate : candidates) {
        if (searchtext::startsWith(candidate.name, folded))
            prefixMatches.push_back(&candidate);
        else if (matchesElsewhere(candidate, folded))
            otherMatches.push_back(&candidate);
        // Enough prefix matches: nothing later can come before them.
        if (prefixMatches.size() >= wanted)
            break;
    }
    std::vector<Place> result;
    result.reserve(std::min(wanted, prefixMatches.size() + otherMatches.size()));
    for (const auto* group : {&prefixMatches, &otherMatches}) {
        for (const Place* place : *group) {
            if (result.size() == wanted)
                return result;
            result.push_back(*place);
        }
    }
    return result;
}

} // namespace sitemere
