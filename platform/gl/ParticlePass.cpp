/*
 * Writes four vertices per particle into one streamed buffer on the CPU and draws them through an
 * index buffer shared by all systems. The vertex layout is recorded once in a vertex array by
 * initialize(); draw() then refills the vertices for each system, enlarges the index buffer when a
 * system outgrows it, and issues one draw call per system that has particles.
 */
#include "platform/gl/ParticlePass.h"

#include "platform/gl/Shaders.h"
#include "platform/gl/TextureSet.h"

#include <algorithm>

namespace platform::gl {

using namespace platform::scene;

namespace {
// 2 floats for the corner and 4 for each of the three attributes after it: 2 + 3 * 4.
constexpr int kParticleVertexFloats = 14;
} // namespace

void ParticlePass::initialize() {
    initializeOpenGLFunctions();
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glBindVertexArray(m_vao);
    // Each vertex: its corner, then the particle's position and size, colour,
    // and velocity and angle.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    // Attributes 0 to 3 start at floats 0, 2, 6 and 10 of a vertex, so at bytes 0, 8, 24 and 40 of
    // a 56-byte stride.
    for (GLuint a = 0; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 0 ? 2 : 4, GL_FLOAT, GL_FALSE, kParticleVertexFloats * sizeof(float),
                              reinterpret_cast<void*>(a == 0 ? 0 : (2 + (a - 1) * 4) * sizeof(float)));
    }
    // The vertex array records this binding, so draw() reaches the index buffer by binding m_vao
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBindVertexArray(0);
}

void ParticlePass::release() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertices);
    glDeleteBuffers(1, &m_indices);
    m_vao = m_vertices = m_indices = 0;
    // Back to 0 with the buffer gone, or a draw after a new initialize() would take the empty
    // index buffer for a filled one.
    m_indexQuads = 0;
    m_program.reset();
}

void ParticlePass::draw(const RenderList& list, TextureSet& textures) {
    if (list.particles.empty())
        return;
    QOpenGLShaderProgram* particleProgram = m_program.get(shaders::particleVertex, shaders::particleFragment);
    if (!particleProgram)
        return;
    QOpenGLShaderProgram& p = *particleProgram;
    p.bind();
    p.setUniformValue("uView", list.camera.view);
    p.setUniformValue("uProjection", list.camera.projection);
    p.setUniformValue("uImage", 0);
    glBindVertexArray(m_vao);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE); // particles never hide one another or the globe
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    static constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const RenderList::Particles& item : list.particles) {
        const ParticleSystem& system = *item.system;
        const std::size_t count = system.particles().size();
        if (count == 0)
            continue;
        m_data.resize(count * 4 * kParticleVertexFloats);
        float* out = m_data.data();
        for (const ParticleSystem::Particle& particle : system.particles()) {
            const float alpha = system.currentOpacity(particle) * item.opacity;
            // Colour is multiplied by opacity here because the blend below takes the source as it
            // is. Intensity raises the colour alone: alpha 0.5 with intensity 2 gives k = 1, full
            // colour that still covers only half.
            const float k = alpha * system.intensity;
            const float attributes[12] = {
                particle.position.x(),  particle.position.y(),  particle.position.z(),  system.currentSize(particle),
                particle.color.x() * k, particle.color.y() * k, particle.color.z() * k, alpha,
                particle.velocity.x(),  particle.velocity.y(),  particle.velocity.z(),  particle.angle};
            for (const auto& corner : kCorners) {
                *out++ = corner[0];
                *out++ = corner[1];
                out = std::copy(std::begin(attributes), std::end(attributes), out);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_data.size() * sizeof(float)), m_data.data(), GL_STREAM_DRAW);
        if (count > m_indexQuads) {
            // Two triangles a quad, in the corner order above; grown, never rebuilt per frame.
            m_indexQuads = std::max(count, m_indexQuads * 2);
            std::vector<GLuint> indices;
            indices.reserve(m_indexQuads * 6);
            for (GLuint q = 0; q < GLuint(m_indexQuads); ++q)
                indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                         GL_STATIC_DRAW);
        }
        const Mat4 emitter = system.isLocal ? item.emitterWorld : Mat4();
        p.setUniformValue("uEmitter", emitter);
        // The length of the first column is the emitter's scale along x, used for the whole size:
        // an emitter scaled by 3 gives 3. An uneven scale is therefore judged by x alone.
        p.setUniformValue("uSizeScale", system.isLocal ? item.emitterWorld.column(0).toVector3D().length() : 1.0f);
        p.setUniformValue("uStretch", system.stretchFactor);
        TextureSet::GpuTexture* texture = textures.textureFor(system.image);
        p.setUniformValue("uHasImage", texture != nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
        MaterialProperty sampling;
        sampling.mipFilter = MipFilter::linear;
        // A bound sampler overrides the texture's own filter and wrap settings, and it stays on
        // unit 0 after this pass.
        glBindSampler(0, textures.samplerFor(sampling));
        // Adding leaves what is behind at full strength; otherwise it is dimmed by the particle's
        // alpha.
        glBlendFunc(GL_ONE, system.blendMode == BlendMode::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask too, so with it left off a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace platform::gl
