#include "platform/gl/SkyPass.h"

#include "platform/gl/Shaders.h"
#include "platform/gl/TextureSet.h"

#include <algorithm>
#include <cmath>

namespace platform::gl {

using namespace platform::scene;

namespace {

// The camera's rotation and projection without its position: the sky is
// infinitely far away.
Mat4 skyViewProjection(const RenderList& list) {
    Mat4 rotationOnly = list.camera.view;
    rotationOnly.setColumn(3, Vec4(0, 0, 0, 1));
    return list.camera.projection * rotationOnly;
}

} // namespace

void SkyPass::initialize() {
    initializeOpenGLFunctions();
    glGenVertexArrays(1, &m_emptyVao);
}

void SkyPass::release() {
    glDeleteVertexArrays(1, &m_emptyVao);
    m_emptyVao = 0;
    freeStars();
    m_backgroundProgram.reset();
    m_starProgram.reset();
}

void SkyPass::drawBackground(const Scene& scene, const RenderList& list, QSize pixelSize, TextureSet& textures) {
    TextureSet::GpuTexture* sky = textures.textureFor(scene.background);
    if (!sky)
        return;
    QOpenGLShaderProgram* p = m_backgroundProgram.get(shaders::backgroundVertex, shaders::backgroundFragment);
    if (!p)
        return;
    const Mat4 inverse = skyViewProjection(list).inverted();
    // Pick the mip level whose texels match the pixels' angular size.
    const float pixelAngle = 2.0f / std::max(std::abs(list.camera.projection(1, 1)), 1e-6f) / float(pixelSize.height());
    const float texelsPerRadian = float(sky->height) / float(M_PI);
    const float lod = std::max(0.0f, std::log2(std::max(texelsPerRadian * pixelAngle, 1e-6f)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    p->bind();
    p->setUniformValue("uInverseViewProjection", inverse);
    p->setUniformValue("uLod", lod);
    p->setUniformValue("uSky", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sky->id);
    glBindSampler(0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void SkyPass::drawStars(const Scene& scene, const RenderList& list, float pixelsPerPoint, int pixelHeight) {
    if (!scene.stars || scene.stars->empty())
        return;
    QOpenGLShaderProgram* p = m_starProgram.get(shaders::starVertex, shaders::starFragment);
    if (!p)
        return;
    if (m_stars.owner.lock() != scene.stars) {
        // A new set: uploaded once, patch of sky by patch, as direction,
        // diameter and colour.
        freeStars();
        m_stars.cells = StarCells(*scene.stars);
        std::vector<float> data;
        data.reserve(scene.stars->size() * 8);
        for (const std::uint32_t index : m_stars.cells.order()) {
            const Star& star = (*scene.stars)[index];
            data.insert(data.end(), {star.direction.x(), star.direction.y(), star.direction.z(), star.diameter,
                                     star.color.x() * star.color.w(), star.color.y() * star.color.w(),
                                     star.color.z() * star.color.w(), star.color.w()});
            m_stars.largestDiameter = std::max(m_stars.largestDiameter, star.diameter);
        }
        glGenVertexArrays(1, &m_stars.vao);
        glGenBuffers(1, &m_stars.buffer);
        glBindVertexArray(m_stars.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_stars.buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        glBindVertexArray(0);
        m_stars.owner = scene.stars;
    }
    // Only the patches of sky in view: a view sees a few hundredths of the
    // sky, and a software renderer spends as long on each star out of view
    // as on one in it. A patch counts as in view while a star's disc at its
    // edge could reach in; a pixel is widest at the view's centre.
    const Mat4 viewProjection = skyViewProjection(list);
    const float pixelAngle =
        2.0f / std::max(std::abs(list.camera.projection(1, 1)), 1e-6f) / float(std::max(pixelHeight, 1));
    const float discRadius = (m_stars.largestDiameter * pixelsPerPoint + 1.0f) * 0.5f + 1.0f;
    const std::vector<StarCells::Range> ranges = m_stars.cells.visible(viewProjection, discRadius * pixelAngle);
    if (ranges.empty())
        return;
    m_stars.firsts.clear();
    m_stars.counts.clear();
    for (const StarCells::Range& range : ranges) {
        m_stars.firsts.push_back(range.first);
        m_stars.counts.push_back(range.count);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied, over the sky
    glEnable(GL_PROGRAM_POINT_SIZE);
    p->bind();
    p->setUniformValue("uViewProjection", viewProjection);
    p->setUniformValue("uPixelsPerPoint", pixelsPerPoint);
    glBindVertexArray(m_stars.vao);
    glMultiDrawArrays(GL_POINTS, m_stars.firsts.data(), m_stars.counts.data(), GLsizei(ranges.size()));
    glBindVertexArray(0);
    glDisable(GL_PROGRAM_POINT_SIZE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SkyPass::freeStars() {
    glDeleteVertexArrays(1, &m_stars.vao);
    glDeleteBuffers(1, &m_stars.buffer);
    m_stars = GpuStars{};
}

} // namespace platform::gl
