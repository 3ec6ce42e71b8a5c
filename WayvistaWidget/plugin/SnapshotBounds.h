// The range each number of a stored widget snapshot must lie in for the widget to show it.
#pragma once

#include "domain/widget/WidgetSnapshot.h"

#include <QString>

#include <optional>

namespace wayvistawidget {

// Several times as many places as the built-in catalog holds, in four digits,
// which both layouts show whole. A test keeps the catalog below it.
inline constexpr qint64 maximumPlaceCount = 9999;
// Countries are told apart by two-letter codes, so there are no more than
// 26 x 26 of them.
inline constexpr qint64 maximumCountries = 26 * 26;

// What is impossible about the snapshot's numbers (a negative count, more
// visited than a collection holds, more continents than there are, a count
// beyond the bounds above), or none when every number can be.
std::optional<QString> impossibleNumbers(const sitemere::WidgetSnapshot& snapshot);

} // namespace wayvistawidget
