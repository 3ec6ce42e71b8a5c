#include "Wayvista/seasons/Sleigh.h"

namespace wayvista {

using platform::scene::Mat4;
using platform::scene::Vec3;

TeamSpan teamSpan(const platform::scene::Node& team) {
    const Mat4 m = team.transform();
    const Vec3 position = m.column(3).toVector3D();
    const Vec3 back = m.column(2).toVector3D(); // -k·forward
    return {position - 1.9f * back, position + 1.6f * back, 0.65f * back.length()};
}

TapTarget tapTarget(const platform::scene::Node& team) {
    const Mat4 m = team.transform();
    return {m.column(3).toVector3D(), 0.5f * 3.3f * m.column(0).toVector3D().length()};
}

} // namespace wayvista
