#pragma once
// The sky's stars grouped by the patch of sky they lie in, so that a frame
// hands the GL only the patches its view can see rather than every star.
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"

namespace platform::gl {

class StarCells {
  public:
    // A run of consecutive stars in drawing order.
    struct Range {
        int first = 0;
        int count = 0;
    };

    StarCells() = default;
    explicit StarCells(const std::vector<scene::Star>& stars);

    // The stars' indices in drawing order: patch by patch.
    const std::vector<std::uint32_t>& order() const { return m_order; }
    std::size_t cellCount() const { return m_cells.size(); }
    // The runs of the drawing order whose patches may show through
    // `viewProjection` (a camera's rotation and projection, no position),
    // each patch taken `marginRadians` wider so that a star's disc reaching
    // in from just outside the view is drawn too. Neighbouring runs are
    // joined.
    std::vector<Range> visible(const scene::Mat4& viewProjection, float marginRadians) const;

  private:
    // A patch: its stars' run and the cone around their directions.
    struct Cell {
        scene::Vec3 axis;
        float radius = 0; // radians
        Range range;
    };
    std::vector<std::uint32_t> m_order;
    std::vector<Cell> m_cells;
};

} // namespace platform::gl
