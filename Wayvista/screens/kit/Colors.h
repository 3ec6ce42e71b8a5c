// The colours of the screens: a collection's colour, the brand accent, the cruise colour, navy and the system tints.
//
//   painter.setBrush(kit::collectionColor(CollectionID::zoos()));
//   label->setPalette(...kit::secondaryText(palette()));
//
// Everything is sRGB and opaque unless the name says otherwise; withOpacity()
// makes the faint variants (tiles at 0.18, tracks at 0.22).
#pragma once

#include "domain/places/CollectionID.h"

#include <QColor>
#include <QPalette>

namespace wayvista::kit {

// The three bytes of CollectionID::colorHex as red, green and blue. Leagues
// share their sport's colour.
QColor collectionColor(const sitemere::CollectionID& collection);
// 0xRRGGBB as an opaque colour.
QColor rgbHex(unsigned hex);

// (96, 165, 250): the interface's accent.
QColor brandAccent();
// (232, 121, 249): every cruise, on the globe and in the lists.
QColor cruiseColor();
// (11, 23, 52): glyphs on filled tiles.
QColor navy();

// The desktop stand-ins for the system tints.
QColor systemYellow();
QColor systemOrange();
QColor systemPink();
QColor systemGreen();
QColor systemRed();

QColor withOpacity(QColor color, double opacity);

// Secondary text (captions, details) and the faintest fill (placeholders,
// card backgrounds), both derived from the palette's text colour.
QColor secondaryText(const QPalette& palette);
QColor tertiaryText(const QPalette& palette);
QColor quaternaryFill(const QPalette& palette);

} // namespace wayvista::kit
