// Small enumerations of the app model (visit filter, tab) with their stored raw values.
#pragma once

#include "Wayvista/globe/GlobeLook.h"

#include <QString>

#include <array>
#include <optional>

namespace wayvista {

// Which places (and which cruises) are shown: the places of each filter, and
// for cruises sailed, booked and wishlist in the same order.
enum class VisitFilter { all, visited, notVisited, wantToGo };

namespace visitFilter {
struct Entry {
    VisitFilter filter;
    const char* raw;
};
inline constexpr std::array<Entry, 4> table{{
    {VisitFilter::all, "all"},
    {VisitFilter::visited, "visited"},
    {VisitFilter::notVisited, "notVisited"},
    {VisitFilter::wantToGo, "wantToGo"},
}};
QString rawValue(VisitFilter filter);
// Exactly the four raw values.
std::optional<VisitFilter> fromRawValue(const QString& raw);
} // namespace visitFilter

} // namespace wayvista
