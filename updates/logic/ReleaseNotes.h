// Turns an update's release notes, often HTML, into the plain text the notes popover shows.
#pragma once

#include <QString>

#include <optional>

namespace updates::UpdateBannerLogic {

// Empty notes give "". Notes declared in a format other than HTML are only
// trimmed; otherwise tags go (list items become "• " lines, paragraphs and
// breaks new lines), character references are decoded, runs of blanks fold
// into one and empty lines are dropped.
QString plainReleaseNotes(const std::optional<QString>& notes, const std::optional<QString>& format);

// The thirteen common named references, decimal and lower-case-x hex
// numeric references, then "&amp;", so "&amp;lt;" ends as the text "&lt;".
// "&#0;" gives U+FFFD: a NUL never reaches the screen.
QString decodeEntities(const QString& text);

} // namespace updates::UpdateBannerLogic
