/*
 * Holds the buffers a scene is drawn into and turns them into the final picture. ensureTargets()
 * makes them before the scene is drawn; finish() then resolves the samples, extracts and blurs the
 * bright parts at half size when bloom is on, and composites the result into the caller's
 * framebuffer. Each step reads the texture the one before it wrote, by way of a fullscreen
 * triangle. Bloom needs the HDR buffers, and without it the composite runs alone.
 */
#include "platform/gl/PostEffects.h"

#include "platform/gl/GlLogging.h"

#include "platform/gl/Shaders.h"

#include <cmath>

namespace platform::gl {

using namespace platform::scene;

void PostEffects::initialize() {
    initializeOpenGLFunctions();
    // The core profile refuses to draw without a vertex array bound, even when no attribute is
    // read from one.
    glGenVertexArrays(1, &m_emptyVao);
}

void PostEffects::release() {
    freeTargets();
    glDeleteVertexArrays(1, &m_emptyVao);
    m_emptyVao = 0;
    m_brightProgram.reset();
    m_compositeProgram.reset();
    m_blurPrograms.clear();
}

// Three vertices with no attributes behind them, so the vertex shader has only the vertex number
// to place them by. Program, target, viewport and textures are the caller's to set first.
void PostEffects::drawFullscreen() {
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

QOpenGLShaderProgram* PostEffects::blurProgram(int taps) {
    const auto found = m_blurPrograms.find(taps);
    if (found != m_blurPrograms.end())
        return found->second.get(); // null when it failed before
    // A reference into the map: the reset() below leaves a null entry there, so a tap count that
    // failed is not compiled again.
    std::unique_ptr<QOpenGLShaderProgram>& program = m_blurPrograms[taps];
    // The tap count is compiled in so the loop unrolls.
    program = std::make_unique<QOpenGLShaderProgram>();
    const QByteArray head = "#version 330 core\n#define TAPS " + QByteArray::number(taps) + "\n";
    if (!program->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, shaders::fullscreenVertex) ||
        !program->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, head + shaders::blurFragment) ||
        !program->link()) {
        qCWarning(glLog, "%s", qPrintable(program->log()));
        program.reset();
    }
    return program.get();
}

void PostEffects::freeTargets() {
    // Without multisampling the scene's framebuffer is the resolved one.
    if (m_multisample.fbo == m_resolved.fbo)
        m_multisample.fbo = 0;
    // The glDelete calls ignore the name 0, so buffers that were never made can go through the
    // same loop.
    for (Buffer* t : {&m_multisample, &m_resolved, &m_bright, &m_blurA, &m_blurB}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteRenderbuffers(1, &t->color);
        glDeleteRenderbuffers(1, &t->depth);
        glDeleteTextures(1, &t->texture);
        *t = Buffer{};
    }
    // An empty size matches no real buffer size, so the next ensureTargets() builds anew.
    m_targetSize = QSize();
}

// `samples` goes both ways: it asks for a count and comes back as 0 when the multisampled
// framebuffer cannot be made. It is read only when size or format change or nothing is there yet;
// otherwise the existing targets stay. Framebuffer 0 is bound after a rebuild, so the caller binds
// the scene's own before drawing.
void PostEffects::ensureTargets(QSize bufferSize, bool hdr, int& samples) {
    if (bufferSize == m_targetSize && hdr == m_targetHdr && m_multisample.fbo)
        return;
    freeTargets();
    m_targetSize = bufferSize;
    m_targetHdr = hdr;
    // Half floats keep values above 1, which 8-bit colour would cut off before the bright pass
    // sees them.
    const GLenum colorFormat = hdr ? GL_RGBA16F : GL_RGBA8;
    const int w = bufferSize.width(), h = bufferSize.height();

    auto makeTexture = [&](Buffer& t, int width, int height) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colorFormat), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Without clamping, blur reads past one edge would bring in colour from the opposite one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    };
    auto makeMultisample = [&](int count) {
        glGenFramebuffers(1, &m_multisample.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_multisample.fbo);
        glGenRenderbuffers(1, &m_multisample.color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_multisample.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, colorFormat, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_multisample.color);
        glGenRenderbuffers(1, &m_multisample.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_multisample.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_multisample.depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (samples > 0 && !makeMultisample(samples)) {
        // Without multisampling the picture is only less smooth.
        glDeleteFramebuffers(1, &m_multisample.fbo);
        glDeleteRenderbuffers(1, &m_multisample.color);
        glDeleteRenderbuffers(1, &m_multisample.depth);
        // Cleared so that no deleted name is left for freeTargets() or the comparison in finish().
        m_multisample = Buffer{};
        samples = 0;
    }
    makeTexture(m_resolved, w, h);
    if (samples == 0) {
        // Nothing to resolve: the scene goes straight into the texture the
        // last pass reads, with a depth buffer beside it.
        glGenRenderbuffers(1, &m_resolved.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_resolved.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_resolved.depth);
        // Sharing the name lets the scene be drawn into m_multisample.fbo in both cases; finish()
        // sees from the equal names that there is nothing to resolve.
        m_multisample.fbo = m_resolved.fbo;
    }
    if (hdr) {
        // Half size makes the blur cheaper and twice as wide for the same taps; the floor of 1
        // keeps a picture one pixel wide or high from getting an empty texture.
        const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
        makeTexture(m_bright, hw, hh);
        makeTexture(m_blurA, hw, hh);
        makeTexture(m_blurB, hw, hh);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PostEffects::finish(const RenderList& list, QSize pixelSize, QSize drawnSize, qreal devicePixelRatio,
                         GLuint target, bool bloomWanted) {
    const int w = pixelSize.width(), h = pixelSize.height();
    const int dw = drawnSize.width(), dh = drawnSize.height();
    // The buffers: the full size on the full path, the drawn size otherwise.
    const int bw = m_targetSize.width(), bh = m_targetSize.height();
    // Multisampled colour cannot be read as an ordinary texture, so it is resolved first. A
    // resolving blit may not scale, hence the same rectangle twice, and only the drawn part is
    // copied.
    if (m_multisample.fbo != m_resolved.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_multisample.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.fbo);
        glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The share of the buffer that holds the picture, as texture coordinates: 960 drawn of 1920
    // gives 0.5.
    const QVector2D drawnScale(float(dw) / float(bw), float(dh) / float(bh));
    QOpenGLShaderProgram* composite = m_compositeProgram.get(shaders::fullscreenVertex, shaders::compositeFragment);
    if (!composite)
        return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Samplers left by earlier passes would override the linear filter and edge clamping set on
    // these textures.
    for (int unit = 0; unit < 2; ++unit)
        glBindSampler(GLuint(unit), 0);

    const Camera& camera = list.cameraSettings;
    // The radius is in view points; the blur runs at half the pixel size.
    const float sigma = std::max(0.5f, camera.bloomBlurRadius * float(devicePixelRatio) * 0.5f / 2.0f);
    // Each tap stands for two texels, so 1.5 taps per sigma reach about three sigma: sigma 5 gives
    // ceil(7.5) = 8 taps, out to texel 16. The upper limit of 16 matches the 17 weights below, the
    // centre being one of them.
    const int taps = std::clamp(int(std::ceil(sigma * 1.5f)), 1, 16);
    const bool wantsBloom = m_targetHdr && bloomWanted && camera.bloomIntensity > 0.0f && m_bright.fbo;
    QOpenGLShaderProgram* bright =
        wantsBloom ? m_brightProgram.get(shaders::fullscreenVertex, shaders::brightFragment) : nullptr;
    QOpenGLShaderProgram* blur = bright ? blurProgram(taps) : nullptr;
    // True only if both programs were built; should either fail, the picture is still composited,
    // without the glow.
    const bool bloom = blur != nullptr;
    if (bloom) {
        const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
        glViewport(0, 0, hw, hh);
        glBindFramebuffer(GL_FRAMEBUFFER, m_bright.fbo);
        bright->bind();
        bright->setUniformValue("uSource", 0);
        bright->setUniformValue("uSourceScale", drawnScale);
        bright->setUniformValue("uThreshold", camera.bloomThreshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_resolved.texture);
        drawFullscreen();

        // Gaussian weights, worked out once here rather than per pixel.
        GLfloat weights[17] = {1.0f};
        float total = 1.0f;
        for (int i = 1; i <= taps; ++i) {
            // The midpoint of texels 2i - 1 and 2i: tap 1 lies at 1.5, between texels 1 and 2. A
            // linear read there averages the pair, so the weight is doubled to count for both.
            const float x = float(i) * 2.0f - 0.5f;
            weights[i] = std::exp(-x * x / (2.0f * sigma * sigma)) * 2.0f;
            // Twice, once for each side of the centre, so that after the division the centre and
            // both sides add up to 1 and the blur keeps the brightness. Sigma 0.5 with one tap
            // gives about 0.957 and 0.021.
            total += 2.0f * weights[i];
        }
        for (GLfloat& weight : weights)
            weight /= total;
        blur->bind();
        blur->setUniformValue("uSource", 0);
        blur->setUniformValueArray("uWeights", weights, taps + 1, 1);
        // A Gaussian splits into a pass across and a pass down: with 8 taps that is 17 + 17 reads
        // a pixel instead of 17 * 17. Two buffers are needed because a texture must not be read
        // while it is drawn into.
        glBindFramebuffer(GL_FRAMEBUFFER, m_blurA.fbo);
        glBindTexture(GL_TEXTURE_2D, m_bright.texture);
        blur->setUniformValue("uStep", QVector2D(1.0f / float(hw), 0.0f));
        drawFullscreen();
        glBindFramebuffer(GL_FRAMEBUFFER, m_blurB.fbo);
        glBindTexture(GL_TEXTURE_2D, m_blurA.texture);
        blur->setUniformValue("uStep", QVector2D(0.0f, 1.0f / float(hh)));
        drawFullscreen();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The bloom passes left the viewport at half size.
    glViewport(0, 0, w, h);
    composite->bind();
    composite->setUniformValue("uScene", 0);
    composite->setUniformValue("uBloom", 1);
    composite->setUniformValue("uBloomIntensity", bloom ? camera.bloomIntensity : 0.0f);
    composite->setUniformValue("uSceneScale", drawnScale);
    // The centre of the last drawn texel each way. A linear read beyond it would mix in texels
    // outside the drawn part: 960 of 1920 gives 959.5 / 1920, just under 0.5.
    composite->setUniformValue("uSceneLimit",
                               QVector2D((float(dw) - 0.5f) / float(bw), (float(dh) - 0.5f) / float(bh)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? m_blurB.texture : 0);
    // Unit 0 is chosen last, so it is the active one when this returns.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_resolved.texture);
    drawFullscreen();
    // Depth writes have to be on again for the next frame's depth clear and opaque drawing.
    glDepthMask(GL_TRUE);
}

} // namespace platform::gl
