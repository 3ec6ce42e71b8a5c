#include "domain/places/PlaceSearchIndex.h"

#include "domain/places/SearchText.h"

#include <algorithm>

namespace sitemere {

namespace {

// Comes before every folded text; a query without it never matches across two.
constexpr QChar separator = QChar(0xFFFF);

} // namespace

PlaceSearchIndex::PlaceSearchIndex(const std::vector<Place>& places) {
    m_placeStart.reserve(places.size() + 1);
    const auto append = [this](const QString& text) {
        m_text += separator;
        m_text += searchtext::fold(text);
    };
    for (const Place& place : places) {
        m_placeStart.push_back(m_text.size() + 1);
        append(place.name);
        append(place.area);
        for (const Tenant& tenant : place.tenants)
            append(tenant.team);
    }
    m_placeStart.push_back(m_text.size() + 1);
    m_text.squeeze();
}

std::optional<std::vector<int>> PlaceSearchIndex::find(const QString& foldedQuery, std::size_t limit) const {
    if (foldedQuery.contains(separator))
        return std::nullopt;
    std::vector<int> prefixMatches;
    std::vector<int> otherMatches;
    const QStringView text(m_text);
    qsizetype from = 0;
    while (!foldedQuery.isEmpty() && prefixMatches.size() < limit) {
        const qsizetype at = text.indexOf(foldedQuery, from);
        if (at < 0)
            break;
        // The place whose texts hold the match; its other texts need no look.
        const auto next = std::upper_bound(m_placeStart.begin(), m_placeStart.end(), at);
        const qsizetype start = *(next - 1);
        const int position = static_cast<int>(next - m_placeStart.begin()) - 1;
        (text.sliced(start).startsWith(foldedQuery) ? prefixMatches : otherMatches).push_back(position);
        from = *next - 1;
    }
    std::vector<int> result = std::move(prefixMatches);
    for (const int position : otherMatches) {
        if (result.size() >= limit)
            break;
        result.push_back(position);
    }
    result.resize(std::min(result.size(), limit));
    return result;
}

} // namespace sitemere
