// The filled button of a screen's main action ("New Cruise", "Edit"): the tint as its background, navy or white text by the tint's lightness.
//
//   auto* edit = new QPushButton(kit::symbolIcon(kit::Symbol::pencil, kit::navy()), "Edit", this);
//   kit::styleProminent(edit, kit::cruiseColor(), kit::ControlSize::large);
#pragma once

#include <QColor>

class QPushButton;

namespace wayvista::kit {

enum class ControlSize { small, regular, large };

void styleProminent(QPushButton* button, const QColor& tint, ControlSize size = ControlSize::regular);
// Back to the plain bordered button of the style (a status that is off).
void styleBordered(QPushButton* button);
// The text colour that reads on `tint`.
QColor textOn(const QColor& tint);

} // namespace wayvista::kit
