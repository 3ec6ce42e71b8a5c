#pragma once
// A shader program of the renderer's own, compiled when first asked for.
#include <QOpenGLShaderProgram>
#include <memory>

namespace platform::gl {

class LazyProgram {
  public:
    // The program, built on the first call from these sources; null (logged)
    // when it does not compile, and then not tried again. Needs a current
    // context.
    QOpenGLShaderProgram* get(const char* vertex, const char* fragment);
    // Forgets the program (before its context goes away) and any failure.
    void reset();

  private:
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    bool m_failed = false;
};

} // namespace platform::gl
