#pragma once
// The outline of the Valentine's heart, shared by its 3D shape and its sprite.
#include <QPainterPath>

namespace wayvista {

// One unit wide, about one high, centred on the origin, y up, tip down.
QPainterPath heartOutline();

} // namespace wayvista
