// The folded texts of every catalog place, made once so that a search keystroke folds only the query.
#pragma once

#include "domain/places/Place.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sitemere {

// The folded name, area and team names of every place, laid end to end in one
// text with a separator before each, so one scan finds the places that hold a
// query. Beside it, for each pair of neighbouring characters (a bucket of
// pairs), the places whose texts hold one: a query of two or more characters
// is looked for only in the places that hold its rarest pair. Made when a
// catalog is built; immutable afterwards.
class PlaceSearchIndex {
  public:
    PlaceSearchIndex() = default;
    explicit PlaceSearchIndex(const std::vector<Place>& places);

    // The positions of the places whose name begins with the folded query,
    // then of those whose name, area or a team name holds it elsewhere, each
    // group in catalog order, at most `limit` in all; the scan stops once
    // `limit` names begin with it. Nothing when the query holds the separator
    // (which no folded text of a place can match across): the caller then
    // folds each place's texts itself.
    std::optional<std::vector<int>> find(const QString& foldedQuery, std::size_t limit) const;

  private:
    // The places to look in for the query, ascending: those holding its
    // rarest pair. Nothing when the query is too short to have a pair.
    std::optional<std::span<const std::int32_t>> candidatesFor(QStringView query) const;

    QString m_text;
    std::vector<qsizetype> m_placeStart; // where each place's folded name begins, plus the end
    // Pair bucket b's places are m_pairPlaces[m_pairStart[b] .. m_pairStart[b + 1]).
    std::vector<std::uint32_t> m_pairStart;
    std::vector<std::int32_t> m_pairPlaces;
};

} // namespace sitemere
