#pragma once
// The globe's large textures (the two Earth maps with their mipmap levels),
// made off the GUI thread once per run and kept: every later request is
// answered at once.
#include "Wayvista/globe/GlobeLook.h"

#include <QFuture>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace wayvista::globeTextures {

struct EarthTexture {
    QImage image; // in the renderer's layout; null when missing or unreadable
    // The smaller levels, so that neither the GUI thread nor the renderer
    // has to make them.
    std::shared_ptr<const std::vector<QImage>> levels;
};

// The Earth map of a look; a null image when the file is missing or
// unreadable (that answer is kept too).
QFuture<EarthTexture> earth(GlobeLook look);

// Decodes "name.jpg" from the program's resources, within the image
// allocation limit: a picture too large for it is read at the largest size
// that fits rather than refused. Null when missing or unreadable. Any thread.
QImage decode(const QString& name);

} // namespace wayvista::globeTextures
