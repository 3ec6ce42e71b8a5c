/*
 * Builds a shader program once and hands out the same one until reset(), so the sources passed on
 * later calls are not looked at.
 */
#include "platform/gl/LazyProgram.h"

#include "platform/gl/GlLogging.h"

namespace platform::gl {

QOpenGLShaderProgram* LazyProgram::get(const char* vertex, const char* fragment) {
    if (!m_program && !m_failed) {
        // Built in a local first, so that m_program holds nothing but a linked program.
        auto program = std::make_unique<QOpenGLShaderProgram>();
        if (!program->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
            !program->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
            qCWarning(glLog, "%s", qPrintable(program->log()));
            m_failed = true;
        } else {
            m_program = std::move(program);
        }
    }
    return m_program.get();
}

void LazyProgram::reset() {
    m_program.reset();
    m_failed = false;
}

} // namespace platform::gl
