#pragma once
// Turns the night map as shipped (moonlit land and sea in blues, with the
// cities' lights in grey over them, compressed hard) into what the globe
// shows: smooth land and sea with the lights in their own warm colour.
#include <QImage>

namespace wayvista::nightLights {

// Reworks an opaque RGBX8888 picture of the night map in place; any other
// format is left as it is. Up close the map is drawn many times larger than
// its texels, where its compression shows: the land's blocks and speckle
// are blurred away and the faint noise under the lights goes to black,
// while each city keeps its own shape and glows. `deblock` also spreads the
// steps at the edges of the JPEG's 8 x 8 blocks, which only a picture
// decoded at its full size has in place.
void toCityLights(QImage& map, bool deblock);

} // namespace wayvista::nightLights
