#pragma once
// What tells whether the kept rest of a layered frame still stands: which
// nodes belong to the moving layer, what the rest draws, and where the
// moving layer writes depth.
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/RenderList.h"

namespace platform::gl {

// Whether `node` is one of `roots` or lies below one.
bool isBelowAny(const scene::Node* node, const std::vector<const scene::Node*>& roots);
// What the rest of a layered frame draws, as numbers that differ when its
// picture would; none when it changes by itself (particles). Nodes below
// `pointOfView` go with the camera: they count by where they stand from it,
// so that a point of view that moves (which the caller judges) leaves them
// as they were.
std::optional<std::vector<std::uint64_t>> signatureOf(const scene::Scene& scene, const scene::RenderList& list,
                                                      const scene::Node* pointOfView = nullptr);
// Where the meshes of a layer that write depth lie in a frame of
// `pixelSize` (as GL counts rows); none when that cannot be told.
std::optional<QRect> depthFootprint(const scene::RenderList& list, QSize pixelSize);

} // namespace platform::gl
