#include "Wayvista/globe/GlobeScene.h"

namespace wayvista {

void GlobeScene::apply(GlobeLook look) {
    m_look = look;
    ++m_applyCount;
}

} // namespace wayvista
