#pragma once
// Turns the night map as shipped (moonlit land and sea in blues, with the
// cities' lights in grey over them, compressed hard) into what the globe
// shows: smooth land and sea with the lights in their own warm colour.
#include <QImage>

namespace wayvista::nightLights {

// Reworks an opaque RGBX8888 picture of the night map in place; any other
// format is left as it is. Up close the map is drawn many times larger than
// its texels, where its compression shows: the faint noise under the lights
// goes to black and the lights turn warm, each city keeping its own shape.
// The map decoded at its full size (`fullSize`) also has the land's blocks
// and speckle smoothed away; a smaller preview stands in only briefly and
// is spared that work, which would hold up the start.
void toCityLights(QImage& map, bool fullSize);

} // namespace wayvista::nightLights
