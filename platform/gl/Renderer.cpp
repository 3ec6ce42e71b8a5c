#include "platform/gl/Renderer.h"

#include "platform/gl/GlLogging.h"
#include "platform/gl/ReadBackBuffer.h"
#include "platform/gl/Shaders.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>

namespace platform::gl {

using namespace platform::scene;

namespace {
constexpr GLenum kMaxAnisotropy = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY
constexpr std::uint64_t kTextureIdleFrames = 600;
constexpr int kParticleVertexFloats = 14;

std::unique_ptr<QOpenGLShaderProgram> buildProgram(const char* vertex, const char* fragment, QString& error) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
        error = program->log();
        return nullptr;
    }
    return program;
}

Vec4 premultiplied(const Vec4& c) {
    return Vec4(c.x() * c.w(), c.y() * c.w(), c.z() * c.w(), c.w());
}
} // namespace

Renderer::Renderer() = default;

bool Renderer::isSoftwareRendererName(const QByteArray& glRenderer) {
    const QByteArray name = glRenderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
}

QOpenGLShaderProgram* Renderer::program(std::unique_ptr<QOpenGLShaderProgram>& slot, bool& failed, const char* vertex,
                                        const char* fragment) {
    if (!slot && !failed) {
        QString error;
        slot = buildProgram(vertex, fragment, error);
        failed = !slot;
        if (failed)
            qCWarning(glLog, "%s", qPrintable(error));
    }
    return slot.get();
}

Renderer::~Renderer() {
    if (m_initialized && QOpenGLContext::currentContext())
        release();
    else
        (void)m_kept.buffer.release(); // its context is gone, and its names with it
}

bool Renderer::initialize() {
    if (m_initialized)
        return true;
    if (!initializeOpenGLFunctions()) {
        m_error = QStringLiteral("OpenGL 3.3 core is not available");
        return false;
    }
    m_software = isSoftwareRendererName(QByteArray(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    if (m_software) {
        if (!m_samplesChosen)
            m_samples = 0;
        if (!m_bloomChosen)
            m_bloom = false;
        qCInfo(glLog, "software renderer: no multisampling, no bloom");
    }
    if (QOpenGLContext::currentContext()->hasExtension("GL_EXT_texture_filter_anisotropic") ||
        QOpenGLContext::currentContext()->hasExtension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(kMaxAnisotropy, &m_maxAnisotropy);
    // Anisotropic filtering more than doubles a software renderer's frame.
    if (m_software)
        m_maxAnisotropy = 1;

    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVertices);
    glGenBuffers(1, &m_particleIndices);
    glBindVertexArray(m_particleVao);
    // Each vertex: its corner, then the particle's position and size, colour,
    // and velocity and angle.
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVertices);
    for (GLuint a = 0; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 0 ? 2 : 4, GL_FLOAT, GL_FALSE, kParticleVertexFloats * sizeof(float),
                              reinterpret_cast<void*>(a == 0 ? 0 : (2 + (a - 1) * 4) * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_particleIndices);
    glBindVertexArray(0);
    m_initialized = true;
    m_clock.start();
    return true;
}

void Renderer::release() {
    if (!m_initialized)
        return;
    for (auto& [key, mesh] : m_meshes)
        freeMesh(mesh);
    m_meshes.clear();
    for (auto& [key, texture] : m_textures)
        freeTexture(texture);
    m_textures.clear();
    for (auto& [key, sampler] : m_samplers)
        glDeleteSamplers(1, &sampler);
    m_samplers.clear();
    for (auto& [key, sampler] : m_nearestLevelSamplers)
        glDeleteSamplers(1, &sampler);
    m_nearestLevelSamplers.clear();
    freeTargets();
    m_kept = {};
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteVertexArrays(1, &m_particleVao);
    glDeleteBuffers(1, &m_particleVertices);
    glDeleteBuffers(1, &m_particleIndices);
    m_particleIndexQuads = 0;
    freeStars();
    m_meshPrograms.clear();
    m_particleProgram.reset();
    m_backgroundProgram.reset();
    m_brightProgram.reset();
    m_blurPrograms.clear();
    m_compositeProgram.reset();
    m_starProgram.reset();
    m_particleFailed = m_backgroundFailed = m_brightFailed = m_compositeFailed = m_starFailed = false;
    m_initialized = false;
}

void Renderer::freeMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(5, mesh.buffers);
    mesh.vao = 0;
}

Renderer::GpuMesh* Renderer::meshFor(const GeometryPtr& geometry) {
    GpuMesh& gpu = m_meshes[geometry.get()];
    // The same address may belong to a new geometry once the old one is gone.
    const bool stale = gpu.vao && (gpu.owner.lock() != geometry || gpu.revision != geometry->revision());
    if (stale)
        freeMesh(gpu);
    if (gpu.vao)
        return &gpu;
    const scene::Mesh& mesh = geometry->mesh();
    gpu.owner = geometry;
    gpu.revision = geometry->revision();
    gpu.hasColors = !mesh.colors.empty();
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(5, gpu.buffers);
    glBindVertexArray(gpu.vao);
    auto attribute = [&](GLuint index, const void* data, std::size_t bytes, int components) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[index]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(0, mesh.positions.data(), mesh.positions.size() * sizeof(Vec3), 3);
    if (!mesh.normals.empty())
        attribute(1, mesh.normals.data(), mesh.normals.size() * sizeof(Vec3), 3);
    if (!mesh.texcoords.empty())
        attribute(2, mesh.texcoords.data(), mesh.texcoords.size() * sizeof(Vec2), 2);
    if (!mesh.colors.empty())
        attribute(3, mesh.colors.data(), mesh.colors.size() * sizeof(Vec4), 4);
    std::vector<std::uint32_t> indices;
    gpu.elements.clear();
    for (const auto& element : mesh.elements) {
        gpu.elements.emplace_back(GLsizei(element.size()), indices.size() * sizeof(std::uint32_t));
        indices.insert(indices.end(), element.begin(), element.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &gpu;
}

void Renderer::collectGarbage() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired() || !it->second.vao) {
            freeMesh(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    const qint64 now = m_clock.elapsed();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const GpuTexture& texture = it->second;
        const bool large = texture.bytes >= largeTextureBytes;
        const std::uint64_t idle = large ? largeTextureIdleFrames : kTextureIdleFrames;
        if (m_frame - texture.lastFrame > idle ||
            (large && texture.lastFrame < m_frame && now - texture.lastUseMs > largeTextureIdleMs)) {
            freeTexture(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::releaseIdleTextures() {
    if (!m_initialized)
        return false;
    collectGarbage();
    return holdsIdleLargeTexture();
}

void Renderer::releaseTexture(const QImage& image) {
    const auto found = m_textures.find(image.cacheKey());
    if (!m_initialized || image.isNull() || found == m_textures.end())
        return;
    freeTexture(found->second); // room still being made is waited for
    m_textures.erase(found);
}

bool Renderer::holdsIdleLargeTexture() const {
    return std::any_of(m_textures.begin(), m_textures.end(), [this](const auto& entry) {
        return entry.second.bytes >= largeTextureBytes && entry.second.lastFrame < m_frame;
    });
}

void Renderer::render(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                      const Target& target) {
    if (!m_initialized || pixelSize.isEmpty())
        return;
    ++m_frame;
    m_kept.targetDepthChanged.reset(); // whatever target this is, its depth is this frame's
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    RenderList list = frameList(scene, pointOfView, pixelSize, dpr, target.topRowFirst);
    const bool hdr = list.cameraSettings.wantsHDR && m_bloom;
    const QSize drawn(std::max(1, int(std::lround(pixelSize.width() * m_renderScale))),
                      std::max(1, int(std::lround(pixelSize.height() * m_renderScale))));
    // With no pass after the scene but the copy to the target, a frame of
    // the target's size is drawn straight into it.
    const bool lean = m_samples == 0 && !hdr;
    const bool direct = lean && target.hasDepth && drawn == pixelSize;
    if (!direct) {
        // A smaller frame goes into the corner of the full-size buffers of
        // the full path, which stay as they are when the scale changes.
        ensureTargets(lean ? drawn : pixelSize, hdr);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, direct ? target.framebuffer : m_multisample.fbo);
    glViewport(0, 0, drawn.width(), drawn.height());
    // A part of a frame drawn straight into its target: the clear and every
    // pixel drawn stay inside it, and a software renderer shades no other.
    m_lastFrameInArea = direct && target.area.has_value();
    if (m_lastFrameInArea) {
        const QRect& area = *target.area;
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x(), target.topRowFirst ? area.y() : pixelSize.height() - area.y() - area.height(), area.width(),
                  area.height());
    }
    drawPasses(scene, list, drawn, pixelSize, dpr, target.topRowFirst, true);
    if (direct) {
        glDisable(GL_SCISSOR_TEST);
        // Left as the last pass leaves it otherwise, for whoever draws over
        // the frame next (a painter on the same framebuffer).
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    } else {
        finish(list, pixelSize, drawn, dpr, target.framebuffer);
    }
    collectGarbage();
}

bool Renderer::isBlended(const Material& material, const RenderList::Mesh& item, const GpuMesh& mesh) {
    if (material.blendMode == BlendMode::add || item.opacity < 1.0f || !material.writesToDepthBuffer || mesh.hasColors)
        return true;
    if (const GpuTexture* texture = textureFor(material.diffuse))
        return texture->hasAlpha;
    return material.diffuse.color.w() < 1.0f;
}

void Renderer::bindTexture(int unit, const GpuTexture* texture, const MaterialProperty& property) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    GLuint sampler = texture ? samplerFor(property) : 0;
    if (sampler && m_software && property.mipFilter == MipFilter::linear)
        sampler = nearestLevelSampler(sampler);
    glBindSampler(GLuint(unit), sampler);
}

GLuint Renderer::nearestLevelSampler(GLuint blending) {
    GLuint& sampler = m_nearestLevelSamplers[blending];
    if (sampler)
        return sampler;
    glGenSamplers(1, &sampler);
    for (const GLenum parameter : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        GLint value = 0;
        glGetSamplerParameteriv(blending, parameter, &value);
        glSamplerParameteri(sampler, parameter, value);
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return sampler;
}

MeshPrograms::Program* Renderer::meshProgramFor(const Material& m, const GpuMesh& mesh, const GpuTexture* diffuse,
                                                const GpuTexture* emission, const RenderList& list) {
    MeshVariant variant;
    variant.lighting = int(m.lightingModel);
    const bool light = list.lightDirection.has_value();
    const auto set = [&variant](MeshVariant::Flag flag, bool on) {
        if (on)
            variant.flags |= flag;
    };
    set(MeshVariant::diffuseMap, diffuse != nullptr);
    set(MeshVariant::vertexColors, mesh.hasColors);
    set(MeshVariant::light, light);
    set(MeshVariant::specular, m.lightingModel == LightingModel::blinn && light &&
                                   m.specular.color.toVector3D() * m.specular.intensity != Vec3());
    set(MeshVariant::emissionMap, emission != nullptr);
    set(MeshVariant::smoothEmission, emission != nullptr && m.emission.magnifiedSmoothing > 0);
    set(MeshVariant::emission, !emission && m.emission.color.toVector3D() * m.emission.intensity != Vec3());
    set(MeshVariant::reflective, m.reflective.color.toVector3D() * m.reflective.intensity != Vec3());
    set(MeshVariant::vertexLighting, m_software && m.lightsCornersInSoftware && !m.doubleSided &&
                                         !(variant.flags & MeshVariant::specular) &&
                                         (variant.lighting != 0 || (variant.flags & MeshVariant::reflective)));
    QString error;
    MeshPrograms::Program* program = m_meshPrograms.get(variant, error);
    if (!error.isEmpty())
        qCWarning(glLog, "%s", qPrintable(error));
    return program;
}

void Renderer::setFrameUniforms(MeshPrograms::Program& program, const RenderList& list) {
    if (program.frame == m_pass)
        return;
    program.frame = m_pass;
    QOpenGLShaderProgram& p = *program.program;
    p.setUniformValue(program.location(MeshPrograms::viewProjection), list.camera.projection * list.camera.view);
    p.setUniformValue(program.location(MeshPrograms::cameraPosition), list.camera.cameraWorld.column(3).toVector3D());
    p.setUniformValue(program.location(MeshPrograms::lightDirection), list.lightDirection.value_or(Vec3(0, 0, 1)));
    p.setUniformValue(program.location(MeshPrograms::lightColor), list.lightColor);
    p.setUniformValue(program.location(MeshPrograms::ambient), list.ambientColor);
}

RenderList Renderer::frameList(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal dpr,
                               bool topRowFirst) {
    RenderList list = collectRenderList(scene, pointOfView, QSizeF(pixelSize) / dpr);
    if (topRowFirst) {
        Mat4 flip;
        flip(1, 1) = -1;
        list.camera.projection = flip * list.camera.projection;
    }
    return list;
}

void Renderer::drawPasses(const Scene& scene, const RenderList& list, QSize drawn, QSize pixelSize, qreal dpr,
                          bool topRowFirst, bool sky) {
    ++m_pass;
    if (sky) {
        glDepthMask(GL_TRUE);
        glClearColor(scene.backgroundColor.x(), scene.backgroundColor.y(), scene.backgroundColor.z(), 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Turned upside down, the triangles that face the camera wind the other way.
    glFrontFace(topRowFirst ? GL_CW : GL_CCW);
    drawMeshes(list, false);
    if (sky) {
        drawBackground(scene, list, drawn);
        drawStars(scene, list, float(dpr * double(drawn.height()) / double(pixelSize.height())), drawn.height());
    }
    drawMeshes(list, true);
    drawParticles(list, dpr);
    glFrontFace(GL_CCW);
}

void Renderer::drawMeshes(const RenderList& list, bool blendedPass) {
    using U = MeshPrograms;
    for (const RenderList::Mesh& item : list.meshes) {
        GpuMesh* gpu = meshFor(item.geometry);
        glBindVertexArray(gpu->vao);
        if (!gpu->hasColors)
            QOpenGLContext::currentContext()->functions()->glVertexAttrib4f(3, 1, 1, 1, 1);
        if (item.geometry->mesh().texcoords.empty())
            QOpenGLContext::currentContext()->functions()->glVertexAttrib2f(2, 0, 0);
        if (item.geometry->mesh().normals.empty())
            QOpenGLContext::currentContext()->functions()->glVertexAttrib3f(1, 0, 0, 1);
        const QMatrix3x3 normalMatrix = item.world.normalMatrix();
        for (std::size_t e = 0; e < gpu->elements.size(); ++e) {
            const MaterialPtr material = item.geometry->materialForElement(e);
            static const Material fallback;
            const Material& m = material ? *material : fallback;
            if (isBlended(m, item, *gpu) != blendedPass || gpu->elements[e].first == 0)
                continue;
            const GpuTexture* diffuse = textureFor(m.diffuse);
            const GpuTexture* emission = textureFor(m.emission);
            MeshPrograms::Program* program = meshProgramFor(m, *gpu, diffuse, emission, list);
            if (!program)
                continue;
            QOpenGLShaderProgram& p = *program->program;
            p.bind();
            setFrameUniforms(*program, list);
            p.setUniformValue(program->location(U::model), item.world);
            p.setUniformValue(program->location(U::normalMatrix), normalMatrix);
            p.setUniformValue(program->location(U::diffuseColor), premultiplied(m.diffuse.color));
            p.setUniformValue(program->location(U::diffuseIntensity), m.diffuse.intensity);
            p.setUniformValue(program->location(U::emissionColor), m.emission.color.toVector3D());
            p.setUniformValue(program->location(U::emissionIntensity), m.emission.intensity);
            p.setUniformValue(program->location(U::specular), m.specular.color.toVector3D() * m.specular.intensity);
            p.setUniformValue(program->location(U::shininess), m.shininess);
            p.setUniformValue(program->location(U::reflective),
                              m.reflective.color.toVector3D() * m.reflective.intensity);
            p.setUniformValue(program->location(U::fresnelExponent), m.fresnelExponent);
            p.setUniformValue(program->location(U::opacity), item.opacity);
            p.setUniformValue(program->location(U::pinScale), m.pinScale.value_or(1.0f));
            p.setUniformValue(program->location(U::emissionSmoothing), m.emission.magnifiedSmoothing);
            bindTexture(0, diffuse, m.diffuse);
            bindTexture(1, emission, m.emission);
            // Without the test the depth buffer would not be written either.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(m.readsFromDepthBuffer ? GL_LEQUAL : GL_ALWAYS);
            glDepthMask(m.writesToDepthBuffer ? GL_TRUE : GL_FALSE);
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            if (blendedPass) {
                glEnable(GL_BLEND);
                // Colours are premultiplied, so both modes take the source as it is.
                glBlendFunc(GL_ONE, m.blendMode == BlendMode::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            glDrawElements(GL_TRIANGLES, gpu->elements[e].first, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(gpu->elements[e].second));
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void Renderer::drawParticles(const RenderList& list, qreal) {
    if (list.particles.empty())
        return;
    QOpenGLShaderProgram* particleProgram =
        program(m_particleProgram, m_particleFailed, shaders::particleVertex, shaders::particleFragment);
    if (!particleProgram)
        return;
    QOpenGLShaderProgram& p = *particleProgram;
    p.bind();
    p.setUniformValue("uView", list.camera.view);
    p.setUniformValue("uProjection", list.camera.projection);
    p.setUniformValue("uImage", 0);
    glBindVertexArray(m_particleVao);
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
        m_particleData.resize(count * 4 * kParticleVertexFloats);
        float* out = m_particleData.data();
        for (const ParticleSystem::Particle& particle : system.particles()) {
            const float alpha = system.currentOpacity(particle) * item.opacity;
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
        glBindBuffer(GL_ARRAY_BUFFER, m_particleVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_particleData.size() * sizeof(float)), m_particleData.data(),
                     GL_STREAM_DRAW);
        if (count > m_particleIndexQuads) {
            // Two triangles a quad, in the corner order above; grown, never rebuilt per frame.
            m_particleIndexQuads = std::max(count, m_particleIndexQuads * 2);
            std::vector<GLuint> indices;
            indices.reserve(m_particleIndexQuads * 6);
            for (GLuint q = 0; q < GLuint(m_particleIndexQuads); ++q)
                indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                         GL_STATIC_DRAW);
        }
        const Mat4 emitter = system.isLocal ? item.emitterWorld : Mat4();
        p.setUniformValue("uEmitter", emitter);
        p.setUniformValue("uSizeScale", system.isLocal ? item.emitterWorld.column(0).toVector3D().length() : 1.0f);
        p.setUniformValue("uStretch", system.stretchFactor);
        GpuTexture* texture = textureFor(system.image);
        p.setUniformValue("uHasImage", texture != nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
        MaterialProperty sampling;
        sampling.mipFilter = MipFilter::linear;
        glBindSampler(0, samplerFor(sampling));
        glBlendFunc(GL_ONE, system.blendMode == BlendMode::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace platform::gl
