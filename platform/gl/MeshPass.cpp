/*
 * Draws the meshes of a render list with OpenGL, one draw call per geometry element. For each mesh
 * draw() gets buffers from meshFor(), which uploads a geometry on first use and again when it has
 * changed; for each element isBlended() decides which of the two passes it belongs to and
 * programFor() picks the shader variant for its material. Uploaded meshes and programs are kept
 * between calls: collectGarbage() drops those of geometries that are gone, release() drops them
 * all. Call initialize() first, and make all GL calls with the same context current.
 */
#include "platform/gl/MeshPass.h"

#include "platform/gl/GlLogging.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace platform::gl {

using namespace platform::scene;

namespace {
// Scales the colour by its alpha, as the blend functions in draw() expect: (1, 0.5, 0, 0.5)
// becomes (0.5, 0.25, 0, 0.5).
Vec4 premultiplied(const Vec4& c) {
    return Vec4(c.x() * c.w(), c.y() * c.w(), c.z() * c.w(), c.w());
}
} // namespace

// Needs a current context, from which the GL functions are resolved. The software flag only
// affects whether programFor() may choose lighting at the vertices.
void MeshPass::initialize(bool software) {
    initializeOpenGLFunctions();
    m_software = software;
}

// The context must still be current here, or the GL names could not be deleted.
void MeshPass::release() {
    for (auto& [key, mesh] : m_meshes)
        freeMesh(mesh);
    m_meshes.clear();
    m_programs.clear();
}

void MeshPass::collectGarbage() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // The cache holds geometries weakly, so an expired owner means that nothing can ask for
        // this upload again.
        if (it->second.owner.expired() || !it->second.vao) {
            freeMesh(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshPass::freeMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(5, mesh.buffers);
    // Marks the entry as not uploaded. The buffer names are not cleared, so the entry must be
    // erased or filled again before the next freeMesh(), as the callers here do.
    mesh.vao = 0;
}

MeshPass::GpuMesh* MeshPass::meshFor(const GeometryPtr& geometry) {
    // Creates an empty entry for an address not seen before; it is filled below.
    GpuMesh& gpu = m_meshes[geometry.get()];
    // The same address may belong to a new geometry once the old one is gone.
    const bool stale = gpu.vao && (gpu.owner.lock() != geometry || gpu.revision != geometry->revision());
    if (stale)
        freeMesh(gpu);
    if (gpu.vao)
        return &gpu;
    const scene::Mesh& mesh = geometry->mesh();
    // Held weakly, so that the cache does not keep a geometry alive.
    gpu.owner = geometry;
    gpu.revision = geometry->revision();
    gpu.hasColors = !mesh.colors.empty();
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(5, gpu.buffers);
    glBindVertexArray(gpu.vao);
    // The index is both the attribute's location in the shader and its slot in the buffers; slot 4
    // is left for the indices. The pointer call ties the buffer bound at that moment to the vertex
    // array, so the bind has to come first. A stride of 0 means tightly packed values.
    auto attribute = [&](GLuint index, const void* data, std::size_t bytes, int components) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[index]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(0, mesh.positions.data(), mesh.positions.size() * sizeof(Vec3), 3);
    // An array the mesh lacks stays disabled, and the shader then reads the constant that draw()
    // sets for it.
    if (!mesh.normals.empty())
        attribute(1, mesh.normals.data(), mesh.normals.size() * sizeof(Vec3), 3);
    if (!mesh.texcoords.empty())
        attribute(2, mesh.texcoords.data(), mesh.texcoords.size() * sizeof(Vec2), 2);
    if (!mesh.colors.empty())
        attribute(3, mesh.colors.data(), mesh.colors.size() * sizeof(Vec4), 4);
    std::vector<std::uint32_t> indices;
    gpu.elements.clear();
    for (const auto& element : mesh.elements) {
        // Keeps the index count and the start in bytes, taken before the indices are appended.
        // Elements of 6 and 3 indices give (6, 0) and (3, 24), all in one buffer.
        gpu.elements.emplace_back(GLsizei(element.size()), indices.size() * sizeof(std::uint32_t));
        indices.insert(indices.end(), element.begin(), element.end());
    }
    // The vertex array records this binding, so it must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &gpu;
}

// Decides by material, item and mesh together. Vertex colours count as blended without a look at
// their alpha.
bool MeshPass::isBlended(const Material& material, const RenderList::Mesh& item, const GpuMesh& mesh,
                         TextureSet& textures) {
    if (material.blendMode == BlendMode::add || item.opacity < 1.0f || !material.writesToDepthBuffer || mesh.hasColors)
        return true;
    // With a texture its alpha alone decides; the alpha of the plain colour only counts without
    // one.
    if (const TextureSet::GpuTexture* texture = textures.textureFor(material.diffuse))
        return texture->hasAlpha;
    return material.diffuse.color.w() < 1.0f;
}

// Turns on just the features that can show in the result, so a material with black or
// zero-intensity emission gets a variant without it. An emission map and a constant emission
// exclude each other. Null when no program could be had, and draw() then leaves the element out.
MeshPrograms::Program* MeshPass::programFor(const Material& m, const GpuMesh& mesh,
                                            const TextureSet::GpuTexture* diffuse,
                                            const TextureSet::GpuTexture* emission, const RenderList& list) {
    MeshVariant variant;
    variant.lighting = int(m.lightingModel);
    const bool light = list.lightDirection.has_value();
    // Flags are only ever added. The vertexLighting test reads the specular and reflective flags,
    // so it must stay after them.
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
    MeshPrograms::Program* program = m_programs.get(variant, error);
    if (!error.isEmpty())
        qCWarning(glLog, "%s", qPrintable(error));
    return program;
}

// Uniform values stay with their program, so camera and light are set once per program and value
// of m_pass. That number must change whenever they do, or a program keeps the old ones. The
// program has to be bound already.
void MeshPass::setFrameUniforms(MeshPrograms::Program& program, const RenderList& list) {
    if (program.frame == m_pass)
        return;
    program.frame = m_pass;
    QOpenGLShaderProgram& p = *program.program;
    p.setUniformValue(program.location(MeshPrograms::viewProjection), list.camera.projection * list.camera.view);
    p.setUniformValue(program.location(MeshPrograms::cameraPosition), list.camera.cameraWorld.column(3).toVector3D());
    // Without a light the variant has no light flag; the uniform still gets a definite direction.
    p.setUniformValue(program.location(MeshPrograms::lightDirection), list.lightDirection.value_or(Vec3(0, 0, 1)));
    p.setUniformValue(program.location(MeshPrograms::lightColor), list.lightColor);
    p.setUniformValue(program.location(MeshPrograms::ambient), list.ambientColor);
}

// Draws the elements that belong to the given pass and skips the others, so a full picture takes a
// call with false and one with true. Meshes are drawn in the order of the list; nothing is sorted
// here.
void MeshPass::draw(const RenderList& list, bool blendedPass, TextureSet& textures) {
    using U = MeshPrograms;
    for (const RenderList::Mesh& item : list.meshes) {
        GpuMesh* gpu = meshFor(item.geometry);
        glBindVertexArray(gpu->vao);
        // These constants belong to the context, not to the vertex array, so they are set again
        // for each mesh that lacks the data.
        if (!gpu->hasColors)
            QOpenGLContext::currentContext()->functions()->glVertexAttrib4f(3, 1, 1, 1, 1);
        if (item.geometry->mesh().texcoords.empty())
            QOpenGLContext::currentContext()->functions()->glVertexAttrib2f(2, 0, 0);
        if (item.geometry->mesh().normals.empty())
            QOpenGLContext::currentContext()->functions()->glVertexAttrib3f(1, 0, 0, 1);
        // Normals need the inverse transpose of the world matrix to stay perpendicular to surfaces
        // under uneven scaling. It is the same for all elements of the mesh.
        const QMatrix3x3 normalMatrix = item.world.normalMatrix();
        for (std::size_t e = 0; e < gpu->elements.size(); ++e) {
            const MaterialPtr material = item.geometry->materialForElement(e);
            // Stands in for a missing material; static, so it is made once.
            static const Material fallback;
            const Material& m = material ? *material : fallback;
            if (isBlended(m, item, *gpu, textures) != blendedPass || gpu->elements[e].first == 0)
                continue;
            const TextureSet::GpuTexture* diffuse = textures.textureFor(m.diffuse);
            const TextureSet::GpuTexture* emission = textures.textureFor(m.emission);
            MeshPrograms::Program* program = programFor(m, *gpu, diffuse, emission, list);
            if (!program)
                continue;
            QOpenGLShaderProgram& p = *program->program;
            // Must come before the uniforms, which are set on the bound program.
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
            textures.bind(0, diffuse, m.diffuse);
            textures.bind(1, emission, m.emission);
            // Without the test the depth buffer would not be written either.
            glEnable(GL_DEPTH_TEST);
            // Less-or-equal lets a surface drawn again at the same depth through. A material that
            // ignores depth passes everywhere but can still write its own.
            glDepthFunc(m.readsFromDepthBuffer ? GL_LEQUAL : GL_ALWAYS);
            glDepthMask(m.writesToDepthBuffer ? GL_TRUE : GL_FALSE);
            // Culling and blending are set for each element, since the one before may have left
            // them otherwise.
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            if (blendedPass) {
                // Half-transparent red, (0.5, 0, 0, 0.5), over white gives (1, 0.5, 0.5) in the
                // normal mode; adding leaves white as it is in a target that clamps at 1.
                glEnable(GL_BLEND);
                // Colours are premultiplied, so both modes take the source as it is.
                glBlendFunc(GL_ONE, m.blendMode == BlendMode::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            // With an index buffer bound, the last argument is a byte offset into it, not an
            // address.
            glDrawElements(GL_TRIANGLES, gpu->elements[e].first, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(gpu->elements[e].second));
        }
    }
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask, so leaving it off would keep a later clear from
    // working. Blending and culling stay as the last element set them.
    glDepthMask(GL_TRUE);
}

} // namespace platform::gl
