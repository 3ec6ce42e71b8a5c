// The surface format every GL view asks for.
#pragma once
#include <QSurfaceFormat>

namespace platform::gl {

// OpenGL 3.3 core with a 24-bit depth buffer; multisampling happens in the
// renderer's own buffers.
inline QSurfaceFormat sceneSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    return format;
}

} // namespace platform::gl
