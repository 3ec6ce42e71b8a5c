#pragma once
// Draws a scene with OpenGL 3.3 core into a framebuffer. Every call needs
// the renderer's context to be current.
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/gl/MeshPrograms.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class Renderer : protected QOpenGLFunctions_3_3_Core {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs; false (with error()) when the context cannot.
    bool initialize();
    QString error() const { return m_error; }

    // Draws the scene seen from `pointOfView` into `target` (0 is the
    // context's default framebuffer). `pixelSize` is the framebuffer size,
    // `devicePixelRatio` turns it into view points.
    void render(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                GLuint target);

    // Uploads the meshes and textures below the nodes ahead of drawing.
    void prepare(const std::vector<scene::NodePtr>& nodes);

    // Frees everything held on the GPU (before the context goes away).
    void release();

    // Multisampling of the scene buffer (4 by default; 0 turns it off).
    void setSampleCount(int samples) { m_samples = std::clamp(samples, 0, 16); m_targetSize = QSize(); }

    // For tests: how many meshes and textures are held on the GPU.
    std::size_t meshCount() const { return m_meshes.size(); }
    std::size_t textureCount() const { return m_textures.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<scene::Geometry> owner;
        std::uint64_t revision = 0;
        GLuint vao = 0;
        GLuint buffers[5] = {};
        std::vector<std::pair<GLsizei, std::size_t>> elements; // count, byte offset
        bool hasColors = false;
    };
    struct GpuTexture {
        GLuint id = 0;
        int height = 0;
        bool hasAlpha = false; // some texel is not fully opaque
        std::uint64_t lastFrame = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0, texture = 0;
    };

    GpuMesh* meshFor(const scene::GeometryPtr& geometry);
    GpuTexture* textureFor(const QImage& image);
    GLuint samplerFor(const scene::MaterialProperty& property);
    void freeMesh(GpuMesh& mesh);
    void collectGarbage();

    void drawBackground(const scene::Scene& scene, const scene::RenderList& list, QSize pixelSize);
    void drawMeshes(const scene::RenderList& list, bool blendedPass);
    void drawParticles(const scene::RenderList& list, qreal devicePixelRatio);
    bool isBlended(const scene::Material& material, const scene::RenderList::Mesh& item, const GpuMesh& mesh);
    MeshPrograms::Program* meshProgramFor(const scene::Material& material, const GpuMesh& mesh, const GpuTexture* diffuse,
                                          const GpuTexture* emission, const scene::RenderList& list);
    void setFrameUniforms(MeshPrograms::Program& program, const scene::RenderList& list);
    void bindTexture(int unit, const GpuTexture* texture, const scene::MaterialProperty& property);

    // Off-screen targets and the bloom.
    void ensureTargets(QSize pixelSize, bool hdr);
    void freeTargets();
    void finish(const scene::RenderList& list, QSize pixelSize, qreal devicePixelRatio, GLuint target);
    void drawFullscreen();
    QOpenGLShaderProgram* blurProgram(int taps);

    QString m_error;
    bool m_initialized = false;
    MeshPrograms m_meshPrograms;
    std::unique_ptr<QOpenGLShaderProgram> m_particleProgram, m_backgroundProgram, m_brightProgram, m_compositeProgram;
    std::map<int, std::unique_ptr<QOpenGLShaderProgram>> m_blurPrograms; // by taps each side
    std::unordered_map<const scene::Geometry*, GpuMesh> m_meshes;
    std::unordered_map<qint64, GpuTexture> m_textures;
    std::map<int, GLuint> m_samplers;
    GLuint m_emptyVao = 0;
    // Particles go out as plain indexed quads: instancing thousands of tiny
    // quads is far slower in software GL.
    GLuint m_particleVao = 0, m_particleVertices = 0, m_particleIndices = 0;
    std::size_t m_particleIndexQuads = 0; // quads the index buffer holds
    std::vector<float> m_particleData;
    float m_maxAnisotropy = 1.0f;
    std::uint64_t m_frame = 0;

    QSize m_targetSize;
    bool m_targetHdr = false;
    int m_samples = 4;
    Target m_multisample, m_resolved, m_bright, m_blurA, m_blurB;
};

} // namespace platform::gl
