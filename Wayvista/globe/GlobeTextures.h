#pragma once
// The globe's large textures (the two Earth maps), decoded off the GUI thread
// once per run and kept: every later request is answered at once. A small
// preview of each map comes first, so that the globe can show the Earth long
// before the full map is ready. Their smaller levels are no part of them: the
// renderer makes those a band at a time as a map goes up, so that no copy of
// them stays in memory.
#include "Wayvista/globe/GlobeLook.h"

#include <QFuture>
#include <QImage>
#include <QString>

namespace wayvista::globeTextures {

struct EarthTexture {
    QImage image; // in the renderer's layout; null when missing or unreadable
};

// The Earth map of a look, its decoding started by the first request; a
// null image when the file is missing or unreadable (that answer is kept
// too).
QFuture<EarthTexture> earth(GlobeLook look);

// Whether the look's full map has been decoded (or found missing), without
// starting it.
bool earthDecoded(GlobeLook look);

// How much smaller than the full map a preview is decoded, on each side.
inline constexpr int previewDivisor = 2;

// The Earth map of a look decoded at half its size on each side, which the
// JPEG decoder does in a fraction of the full map's time and which uploads
// four times faster: still about a texel per pixel of a globe at its
// starting distance. Meant only to stand in until the full map is shown: it
// is handed out once and then forgotten, so it costs no memory after that,
// and one never taken is forgotten once the full map is there. Null when
// missing or unreadable, and once the full map is there.
QFuture<EarthTexture> takePreview(GlobeLook look);

// Starts decoding a look's preview on the thread pool, so that it is on its
// way before the globe asks for it. The full map is left for the globe to
// ask for once its first frame is on screen: decoding it meanwhile would
// take memory and time from that frame.
void prefetch(GlobeLook look);

// Decodes "name.jpg" from the program's resources, within the image
// allocation limit: a picture too large for it is read at the largest size
// that fits rather than refused; `divisor` reads it that many times smaller
// on each side besides. Null when missing or unreadable. Any thread.
QImage decode(const QString& name, int divisor = 1);

} // namespace wayvista::globeTextures
