// The text styles every screen uses, as fonts sized in logical pixels so a style looks the same on every display.
//
//   label->setFont(kit::font(kit::TextStyle::headline));
//   painter.setFont(kit::font(kit::TextStyle::caption, QFont::DemiBold));
//
// The styles are the windows' shared ones (platform/look), which the update
// bar and the more-apps list wear too. Sizes go through
// QFont::setPixelSize, never point sizes. Styles that are bold by nature
// (headline) carry their weight; pass a weight to override.
#pragma once

#include "platform/look/TextStyles.h"

#include <QFont>

namespace wayvista::kit {

using TextStyle = platform::look::TextStyle;

// The style's size in logical pixels.
using platform::look::pixelSize;

// The application font in the style's size and weight.
using platform::look::font;

// `base` at `pixels`, keeping family and weight: for text sized from a
// view's size (a ring's centre text).
using platform::look::sizedFont;

} // namespace wayvista::kit
