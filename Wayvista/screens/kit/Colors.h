// The colours of the screens: a collection's colour, the brand accent, the cruise colour, navy and the system tints.
//
//   painter.setBrush(kit::collectionColor(CollectionID::zoos()));
//   label->setPalette(...kit::secondaryText(palette()));
//
// Everything is sRGB and opaque unless the name says otherwise; withOpacity()
// makes the faint variants (tiles at 0.18, tracks at 0.22). The system tints
// and the derived colours are the ones all the windows share (platform/look);
// Wayvista's own (the collections', the brand accent, cruises, navy) are here.
#pragma once

#include "Wayvista/AppIdentity.h"
#include "domain/places/CollectionID.h"
#include "platform/look/SemanticColors.h"

#include <QColor>
#include <QPalette>

namespace wayvista::kit {

// The three bytes of CollectionID::colorHex as red, green and blue. Leagues
// share their sport's colour.
QColor collectionColor(const sitemere::CollectionID& collection);
// 0xRRGGBB as an opaque colour.
QColor rgbHex(unsigned hex);

// (96, 165, 250): the interface's accent, defined with the program's identity.
using wayvista::brandAccent;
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

// `color` with its alpha multiplied by `opacity`.
using platform::look::withOpacity;

// Secondary text (captions, details) and the faintest fill (placeholders,
// card backgrounds), both derived from the palette's text colour.
using platform::look::quaternaryFill;
using platform::look::secondaryText;
using platform::look::tertiaryText;

} // namespace wayvista::kit
