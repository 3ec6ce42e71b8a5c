// The desktop's named tints (red, orange … gray): their names, and their values on the programs' dark
// windows.
//
//   painter.setPen(look::systemColor(look::SystemColor::orange));
//   painter.fillPath(tile, look::systemTileColor(*look::systemColorNamed(u"teal")));
//
// Each tint comes in two shades: the bright one reads as text, marks and
// strokes on the dark window; the deeper one fills a tile that carries a
// white symbol.
#pragma once

#include <QColor>
#include <QStringView>
#include <optional>

namespace platform::look {

enum class SystemColor { red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink, brown, gray };

// The bright shade: marks, strokes and text on the dark window.
QColor systemColor(SystemColor color);
// The deeper shade: a filled tile under a white symbol.
QColor systemTileColor(SystemColor color);

// The tint's lower-case name ("red", "gray").
QStringView systemColorName(SystemColor color);
// The tint of exactly that name; none for any other spelling.
std::optional<SystemColor> systemColorNamed(QStringView name);

} // namespace platform::look
