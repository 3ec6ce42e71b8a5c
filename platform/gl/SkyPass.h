#pragma once
// What lies behind the scene: the background picture and the stars, drawn on
// the far plane after the opaque meshes so the depth test skips every pixel
// those cover.
#include <QOpenGLFunctions_3_3_Core>
#include <QSize>
#include <memory>
#include <vector>

#include "platform/gl/LazyProgram.h"
#include "platform/gl/StarCells.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class TextureSet;

class SkyPass : protected QOpenGLFunctions_3_3_Core {
  public:
    // In the current context.
    void initialize();
    void drawBackground(const scene::Scene& scene, const scene::RenderList& list, QSize pixelSize,
                        TextureSet& textures);
    void drawStars(const scene::Scene& scene, const scene::RenderList& list, float pixelsPerPoint, int pixelHeight);
    // Frees what it holds on the GPU (the context current).
    void release();

  private:
    struct GpuStars {
        std::weak_ptr<const std::vector<scene::Star>> owner;
        GLuint vao = 0, buffer = 0;
        StarCells cells;           // the buffer holds the stars in its order
        float largestDiameter = 0; // view points
        std::vector<GLint> firsts; // the runs of the last frame, kept for their storage
        std::vector<GLsizei> counts;
    };
    void freeStars();

    LazyProgram m_backgroundProgram, m_starProgram;
    GpuStars m_stars;
    GLuint m_emptyVao = 0; // the background's one triangle needs no vertices
};

} // namespace platform::gl
