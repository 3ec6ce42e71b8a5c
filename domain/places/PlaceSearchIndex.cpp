#include "domain/places/PlaceSearchIndex.h"

#include "domain/places/SearchText.h"

#include <algorithm>

namespace sitemere {

namespace {

// Comes before every folded text; a query without it never matches across two.
constexpr QChar separator = QChar(0xFFFF);

constexpr std::size_t pairBuckets = 1 << 16;

// The bucket of two neighbouring characters: a pair of plain ASCII
// characters has one of its own, others may share.
std::uint32_t pairBucket(char16_t first, char16_t second) {
    const auto fold = [](char16_t c, unsigned spread) { return (unsigned(c) ^ (unsigned(c) >> 8) * spread) & 0xFF; };
    return fold(first, 0x5B) << 8 | fold(second, 0x2F);
}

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

    // Each place once in the bucket of every pair its texts hold: counted
    // first, then laid out in place order.
    const char16_t* text = reinterpret_cast<const char16_t*>(m_text.constData());
    std::vector<std::int32_t> lastPlace(pairBuckets, -1);
    const auto forEachPair = [&](auto&& visit) {
        for (std::size_t place = 0; place + 1 < m_placeStart.size(); ++place) {
            const qsizetype end = m_placeStart[place + 1] - 1;
            for (qsizetype at = m_placeStart[place]; at + 1 < end; ++at) {
                if (text[at] == separator.unicode() || text[at + 1] == separator.unicode())
                    continue;
                const std::uint32_t bucket = pairBucket(text[at], text[at + 1]);
                if (lastPlace[bucket] != std::int32_t(place)) {
                    lastPlace[bucket] = std::int32_t(place);
                    visit(bucket, std::int32_t(place));
                }
            }
        }
    };
    m_pairStart.assign(pairBuckets + 1, 0);
    forEachPair([this](std::uint32_t bucket, std::int32_t) { ++m_pairStart[bucket + 1]; });
    for (std::size_t bucket = 0; bucket < pairBuckets; ++bucket)
        m_pairStart[bucket + 1] += m_pairStart[bucket];
    m_pairPlaces.resize(m_pairStart.back());
    std::vector<std::uint32_t> next(m_pairStart.begin(), m_pairStart.end() - 1);
    std::fill(lastPlace.begin(), lastPlace.end(), -1);
    forEachPair([&](std::uint32_t bucket, std::int32_t place) { m_pairPlaces[next[bucket]++] = place; });
}

std::optional<std::span<const std::int32_t>> PlaceSearchIndex::candidatesFor(QStringView query) const {
    if (query.size() < 2 || m_pairStart.empty())
        return std::nullopt;
    std::span<const std::int32_t> rarest;
    for (qsizetype at = 0; at + 1 < query.size(); ++at) {
        const std::uint32_t bucket = pairBucket(query[at].unicode(), query[at + 1].unicode());
        const std::span<const std::int32_t> holding(m_pairPlaces.data() + m_pairStart[bucket],
                                                    m_pairStart[bucket + 1] - m_pairStart[bucket]);
        if (at == 0 || holding.size() < rarest.size())
            rarest = holding;
        if (rarest.empty())
            break;
    }
    return rarest;
}

std::optional<std::vector<int>> PlaceSearchIndex::find(const QString& foldedQuery, std::size_t limit) const {
    if (foldedQuery.contains(separator))
        return std::nullopt;
    std::vector<int> prefixMatches;
    std::vector<int> otherMatches;
    const QStringView text(m_text);
    if (const auto candidates = candidatesFor(foldedQuery)) {
        // Only places that hold every pair of the query can hold the query.
        for (const std::int32_t position : *candidates) {
            if (prefixMatches.size() >= limit)
                break;
            const qsizetype start = m_placeStart[std::size_t(position)];
            const QStringView texts = text.sliced(start, m_placeStart[std::size_t(position) + 1] - 1 - start);
            if (texts.startsWith(foldedQuery))
                prefixMatches.push_back(position);
            else if (texts.indexOf(foldedQuery) >= 0)
                otherMatches.push_back(position);
        }
    } else {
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
