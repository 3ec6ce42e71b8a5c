#pragma once
// The framebuffer a software renderer draws a frame into and reads it back
// from. Its colour is held in the byte order of a QImage's RGB32 pixels, so
// reading it back is a plain copy rather than a swap of every pixel's bytes.
#include <QImage>
#include <QOpenGLFunctions>
#include <QSize>

namespace platform::gl {

class ReadBackBuffer : protected QOpenGLFunctions {
  public:
    // Made in the current context, with a depth buffer of its own.
    explicit ReadBackBuffer(QSize size);
    // Needs the context it was made in to be current.
    ~ReadBackBuffer();
    ReadBackBuffer(const ReadBackBuffer&) = delete;
    ReadBackBuffer& operator=(const ReadBackBuffer&) = delete;

    bool isValid() const { return m_valid; }
    GLuint handle() const { return m_framebuffer; }
    QSize size() const { return m_size; }
    // Reads the frame's rows, first row first, into `image` (RGB32, this
    // buffer's size).
    void read(QImage& image);
    // Reads only `area` (rows counted from the first) into the same place
    // of `image`.
    void read(QImage& image, const QRect& area);

  private:
    QSize m_size;
    GLuint m_framebuffer = 0, m_color = 0, m_depth = 0;
    bool m_valid = false;
};

} // namespace platform::gl
