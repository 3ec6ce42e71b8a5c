// Colours named by their use rather than their hue (secondary text, the faintest fill), derived from a
// palette.
//
//   label->setPalette(...look::secondaryText(palette()));
//   painter.setBrush(look::withOpacity(accent, 0.18));
//
// Derived colours follow the palette they come from, so they stay right on
// any background the palette describes.
#pragma once

#include <QColor>
#include <QPalette>

namespace platform::look {

// `color` with its alpha multiplied by `opacity` (clamped to 0..1).
QColor withOpacity(QColor color, double opacity);

// Secondary text (captions, details), tertiary ink, and the faintest fill
// (placeholders, card backgrounds), from the palette's text colour.
// Secondary text reads at 4.5:1 or more on the window and on the cards and
// panels drawn on it; tertiary ink is for symbols, too faint for words.
QColor secondaryText(const QPalette& palette);
QColor tertiaryText(const QPalette& palette);
QColor quaternaryFill(const QPalette& palette);

} // namespace platform::look
