// The folded texts a place search matches against.
#pragma once

#include <QString>

namespace sitemere::searchtext {

// The place search matches folded texts (text::fold) against a folded query.
// These give the same answers as folding each text first, but cheaply: plain
// ASCII is compared case-insensitively in place and Latin letters are folded
// from a table, so one keystroke over thousands of places stays fast.

// text::fold(text), with the shortcuts above.
QString fold(const QString& text);

// Whether fold(text) begins with, or contains, `foldedQuery` (itself folded).
bool startsWith(const QString& text, const QString& foldedQuery);
bool contains(const QString& text, const QString& foldedQuery);

// The query as a search reads it: trimmed of spaces and tabs (not line
// breaks) at both ends, then folded.
QString foldedQuery(const QString& query);

} // namespace sitemere::searchtext
