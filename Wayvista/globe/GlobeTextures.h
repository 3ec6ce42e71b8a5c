#pragma once
// The globe's large textures (the two Earth maps and the starfield), made off
// the GUI thread once per run and kept: every later request is answered at once.
#include "Wayvista/globe/GlobeLook.h"

#include <QFuture>
#include <QImage>
#include <QString>

namespace wayvista::globeTextures {

// The Earth map of a look in the renderer's layout; a null image when the
// file is missing or unreadable (that answer is kept too).
QFuture<QImage> earth(GlobeLook look);
// The generated sky, the same stars on every run.
QFuture<QImage> starfield();

// Decodes "name.jpg" from the program's resources, within the image
// allocation limit: a picture too large for it is read at the largest size
// that fits rather than refused. Null when missing or unreadable. Any thread.
QImage decode(const QString& name);

} // namespace wayvista::globeTextures
