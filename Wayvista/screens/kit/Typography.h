// The text styles every screen uses, as fonts sized in logical pixels so a style looks the same on every display.
//
//   label->setFont(kit::font(kit::TextStyle::headline));
//   painter.setFont(kit::font(kit::TextStyle::caption, QFont::DemiBold));
//
// Sizes go through QFont::setPixelSize, never point sizes. Styles that are
// bold by nature (headline) carry their weight; pass a weight to override.
#pragma once

#include <QFont>
#include <optional>

namespace wayvista::kit {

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

// `base` at `pixels`, keeping family and weight: for text sized from a
// view's size (a ring's centre text).
QFont sizedFont(QFont base, double pixels);

} // namespace wayvista::kit
