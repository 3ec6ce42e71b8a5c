// Character counting and scalar tests the feed rules are written in.
#pragma once

#include <QString>

#include <functional>

namespace fellbrook::feedtext {

// User-perceived characters (grapheme clusters), not bytes or code units.
int characterCount(const QString& text);
// The first `count` characters of the text.
QString leftCharacters(const QString& text, int count);

// Calls `test` with each Unicode scalar; a lone surrogate is passed as it is
// (its category is "surrogate"). True when every call returned true.
bool allScalars(const QString& text, const std::function<bool(char32_t)>& test);

// The Unicode White_Space property.
bool isWhiteSpace(char32_t scalar);

} // namespace fellbrook::feedtext
