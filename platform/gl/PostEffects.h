#pragma once
// The frame's own targets and what runs after the scene: a multisampled
// buffer the scene is drawn into, its resolved copy (the scene's own buffer
// without multisampling), the bloom chain that works at half size, and the
// pass that brings the frame to its target at full size.
#include <QOpenGLFunctions_3_3_Core>
#include <QSize>
#include <map>
#include <memory>

#include "platform/gl/LazyProgram.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class PostEffects : protected QOpenGLFunctions_3_3_Core {
  public:
    // In the current context.
    void initialize();
    // Makes the buffers for a scene of `bufferSize` unless they are there.
    // `samples` drops to 0 when multisampling cannot be had.
    void ensureTargets(QSize bufferSize, bool hdr, int& samples);
    // Makes the buffers anew at the next ensureTargets.
    void invalidate() { m_targetSize = QSize(); }
    // Where the scene is drawn.
    GLuint sceneFramebuffer() const { return m_multisample.fbo; }
    // Brings the scene drawn at `drawnSize` to `target` at `pixelSize`,
    // with the bloom when `bloom` and the camera asks for it.
    void finish(const scene::RenderList& list, QSize pixelSize, QSize drawnSize, qreal devicePixelRatio, GLuint target,
                bool bloom);
    // Frees what it holds on the GPU (the context current).
    void release();

  private:
    struct Buffer {
        GLuint fbo = 0, color = 0, depth = 0, texture = 0;
    };
    void freeTargets();
    void drawFullscreen();
    QOpenGLShaderProgram* blurProgram(int taps);

    QSize m_targetSize;
    bool m_targetHdr = false;
    Buffer m_multisample, m_resolved, m_bright, m_blurA, m_blurB;
    LazyProgram m_brightProgram, m_compositeProgram;
    std::map<int, std::unique_ptr<QOpenGLShaderProgram>> m_blurPrograms; // by taps each side
    GLuint m_emptyVao = 0;
};

} // namespace platform::gl
