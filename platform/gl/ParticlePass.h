#pragma once
// The particles of a frame, drawn after the meshes without writing depth.
// They go out as plain indexed quads: instancing thousands of tiny quads is
// far slower in software GL.
#include <QOpenGLFunctions_3_3_Core>
#include <vector>

#include "platform/gl/LazyProgram.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class TextureSet;

class ParticlePass : protected QOpenGLFunctions_3_3_Core {
  public:
    // In the current context.
    void initialize();
    void draw(const scene::RenderList& list, TextureSet& textures);
    // Frees what it holds on the GPU (the context current).
    void release();

  private:
    LazyProgram m_program;
    GLuint m_vao = 0, m_vertices = 0, m_indices = 0;
    std::size_t m_indexQuads = 0; // quads the index buffer holds
    std::vector<float> m_data;
};

} // namespace platform::gl
