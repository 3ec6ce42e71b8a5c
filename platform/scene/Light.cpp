#include "platform/scene/Light.h"

#include <cmath>

namespace platform::scene {

Mat4 Camera::projectionMatrix(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        aspect = 1.0f;
    const float halfTan = std::tan(qDegreesToRadians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    float halfHeight = halfTan;
    if (projectionDirection == ProjectionDirection::horizontal)
        halfHeight = halfTan / aspect;
    const float halfWidth = halfHeight * aspect;
    const float n = std::max(zNear, 1e-6f);
    const float f = std::max(zFar, n * 1.001f);
    Mat4 m;
    m.frustum(-halfWidth * n, halfWidth * n, -halfHeight * n, halfHeight * n, n, f);
    return m;
}

} // namespace platform::scene
