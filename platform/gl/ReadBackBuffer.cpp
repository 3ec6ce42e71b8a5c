#include "platform/gl/ReadBackBuffer.h"

namespace platform::gl {

ReadBackBuffer::ReadBackBuffer(QSize size) : m_size(size) {
    initializeOpenGLFunctions();
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Blue, green, red, alpha is the order the pixels are read back in. Asked
    // for no particular layout, a driver may keep the one the pixels come in
    // (Mesa's do), and the read is then a copy; asked for RGBA8, Mesa's
    // software renderers swap each pixel's bytes on every read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width(), size.height());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_valid = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ReadBackBuffer::~ReadBackBuffer() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteTextures(1, &m_color);
}

void ReadBackBuffer::read(QImage& image) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_size.width(), m_size.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
}

void ReadBackBuffer::read(QImage& image, const QRect& area) {
    const QRect inside = area & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
    glReadPixels(inside.x(), inside.y(), inside.width(), inside.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                 image.scanLine(inside.y()) + inside.x() * 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

} // namespace platform::gl
