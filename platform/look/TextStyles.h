// The text styles of the programs' windows (titles, headline, body, captions) as fonts sized in logical
// pixels.
//
//   label->setFont(look::font(look::TextStyle::headline));
//   painter.setFont(look::styledFont(option.font, look::TextStyle::caption));
//
// Sizes go through QFont::setPixelSize, never point sizes, so a style looks
// the same on every display. Styles that are bold by nature (headline) carry
// their weight; pass a weight to override.
#pragma once

#include <QFont>
#include <optional>

namespace platform::look {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
};

// The style's size in logical pixels.
int pixelSize(TextStyle style);

// The application font in the style's size and weight.
QFont font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// `base` (a view's own font) in the style's size and weight, keeping its family.
QFont styledFont(QFont base, TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// `base` at `pixels`, keeping family and weight: for text sized from a
// view's size (a ring's centre text).
QFont sizedFont(QFont base, double pixels);

} // namespace platform::look
