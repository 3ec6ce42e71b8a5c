#pragma once
// The program's identity as the user sees it: the name it calls itself by and
// its brand colour.
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace wayvista {

// The program's "CFBundleDisplayName": its string value, or none when the key
// is absent or holds another type. The program hands in this lookup once at
// start-up.
using DisplayNameSource = std::function<std::optional<QString>()>;

// Installs the lookup behind appDisplayName(). Returns false, and changes
// nothing, once the name has been read.
bool setAppDisplayNameSource(DisplayNameSource source);

// Forgets the source and the name read from it, as at start-up. Tests share
// one process and must not leave a name behind for the tests after them.
void resetAppDisplayName();

// The info value when it is a string (even an empty one), else "Wayvista".
QString displayNameFrom(const std::optional<QString>& infoValue);

// The name the program calls itself by: resolved on first use, then fixed.
// Without a source it is "Wayvista".
const QString& appDisplayName();

// The accent colour of the interface, 0xRRGGBB.
inline constexpr unsigned brandAccentHex = 0x60A5FA;
// The same colour, opaque sRGB.
const QColor& brandAccent();

} // namespace wayvista
