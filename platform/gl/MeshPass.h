#pragma once
// The meshes of a frame: their buffers on the GPU, kept while their geometry
// lives, and the draws of the opaque and the blended ones with the program
// each material needs.
#include <QOpenGLFunctions_3_3_Core>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl/MeshPrograms.h"
#include "platform/gl/TextureSet.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class MeshPass : protected QOpenGLFunctions_3_3_Core {
  public:
    // In the current context; `software` when it rasterises on the CPU.
    void initialize(bool software);
    // A pass of drawing begins: the frame uniforms are set once a pass.
    void beginPass() { ++m_pass; }
    // Draws the opaque meshes of `list`, or the blended ones.
    void draw(const scene::RenderList& list, bool blendedPass, TextureSet& textures);
    // Uploads a geometry's buffers ahead of drawing.
    void upload(const scene::GeometryPtr& geometry) { meshFor(geometry); }
    // Frees the buffers of geometries that are gone.
    void collectGarbage();
    // Frees everything (the context current).
    void release();
    std::size_t count() const { return m_meshes.size(); }

  private:
    struct GpuMesh {
        std::weak_ptr<scene::Geometry> owner;
        std::uint64_t revision = 0;
        GLuint vao = 0;
        GLuint buffers[5] = {};
        std::vector<std::pair<GLsizei, std::size_t>> elements; // count, byte offset
        bool hasColors = false;
    };
    GpuMesh* meshFor(const scene::GeometryPtr& geometry);
    void freeMesh(GpuMesh& mesh);
    bool isBlended(const scene::Material& material, const scene::RenderList::Mesh& item, const GpuMesh& mesh,
                   TextureSet& textures);
    MeshPrograms::Program* programFor(const scene::Material& material, const GpuMesh& mesh,
                                      const TextureSet::GpuTexture* diffuse, const TextureSet::GpuTexture* emission,
                                      const scene::RenderList& list);
    void setFrameUniforms(MeshPrograms::Program& program, const scene::RenderList& list);

    std::unordered_map<const scene::Geometry*, GpuMesh> m_meshes;
    MeshPrograms m_programs;
    bool m_software = false;
    std::uint64_t m_pass = 0;
};

} // namespace platform::gl
