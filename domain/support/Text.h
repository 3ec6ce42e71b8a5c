// Text helpers: folding for search and the file browser's ordering.
#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace sitemere::text {

// Case- and diacritic-insensitive form of a text for searching: canonical
// decomposition, combining marks dropped, case-folded, and the few letters
// that have no decomposition spelled out ("Ø" → "o", "ß" → "ss", "Þ" → "th").
QString fold(const QString& text);

// The same folding after trimming white space at both ends, as searches use it.
QString foldedQuery(const QString& text);

// The order of the desktop's file browser: case-insensitive, runs of digits
// compared by value ("Team 9" before "Team 10"), in the current locale. Under a
// plain "C" locale it falls back to English, whose collator still honours
// numbers and accents. Negative, zero or positive like strcmp.
int localizedStandardCompare(const QString& a, const QString& b);

inline bool localizedStandardLess(const QString& a, const QString& b) {
    return localizedStandardCompare(a, b) < 0;
}

} // namespace sitemere::text
