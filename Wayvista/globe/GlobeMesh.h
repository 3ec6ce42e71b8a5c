#pragma once
// The meshes of the globe: the Earth's UV sphere and the sprites that lie on
// it (place pins, port pins), built from flat float arrays.
#include <cstdint>
#include <vector>

#include "Wayvista/globe/PinSizes.h"
#include "domain/geo/GeoPoint.h"
#include "platform/scene/Geometry.h"

namespace wayvista {

// A texture rectangle; v0 is the top edge.
struct TextureRect {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;

    bool operator==(const TextureRect&) const = default;
};

// One square sprite lying on the globe.
struct PinQuad {
    sitemere::Vector3 center{0, 0, 1}; // unit vector of the pin's place
    double size = pinSizes::place;     // edge length in world units at pin scale 1
    TextureRect uv;
    // The part of the edge, about the centre, that is drawn: the rest of
    // the picture is clear, and a renderer that shaded it would blend
    // nothing. Less of the quad and of its picture, alike, so every point
    // drawn shows the texel it showed before.
    double drawn = 1;
};

namespace globeMesh {

using Source = platform::scene::Geometry::Source;

// A flat float array as a source of 2, 3 or 4 components per vector.
Source makeSource(std::vector<float> floats, Source::Semantic semantic, int components);

// A sphere of radius 1 in rows from the North Pole and columns from
// longitude -180, the seam column doubled at +180, so that an equirectangular
// texture (top row the North Pole) wraps it. Normals equal positions. Null
// for fewer than one row or column.
platform::scene::GeometryPtr sphere(int rows, int columns);

// East and north at a point of the unit sphere; east is +x at the poles.
struct TangentFrame {
    sitemere::Vector3 east;
    sitemere::Vector3 north;
};
TangentFrame tangentFrame(const sitemere::Vector3& unit);

// The quads as one mesh, each centred at `lift` times its unit vector, north
// up, with each corner's offset from its centre in the normal (what the
// "pinScale" shader grows) and 32-bit indices. Null for no quads. The mesh is
// built in `storage`'s buffers, whatever they hold (a mesh no longer drawn),
// so that pins laid out again and again need no new memory.
platform::scene::GeometryPtr pinQuads(const std::vector<PinQuad>& quads, double lift,
                                      platform::scene::Mesh storage = {});

} // namespace globeMesh
} // namespace wayvista
