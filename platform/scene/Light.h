// The lights and the perspective camera a scene node can carry.
#pragma once
#include <memory>

#include "platform/scene/Math.h"

namespace platform::scene {

// Intensities are on a scale where 1000 is the ordinary strength. A
// directional light shines along its node's -z axis.
struct Light {
    enum class Type { directional, ambient };
    Type type = Type::directional;
    Vec3 color{1, 1, 1};
    float intensity = 1000.0f;
};

// Perspective camera looking along its node's -z axis.
struct Camera {
    enum class ProjectionDirection { vertical, horizontal };
    float fieldOfView = 60.0f; // degrees, across the projection direction
    ProjectionDirection projectionDirection = ProjectionDirection::vertical;
    float zNear = 0.005f;
    float zFar = 50.0f;
    bool wantsHDR = false;
    float bloomIntensity = 0.0f;
    float bloomThreshold = 1.0f;
    float bloomBlurRadius = 4.0f; // view points

    // Projection for a viewport of the given aspect ratio (width / height).
    Mat4 projectionMatrix(float aspect) const;
};

using LightPtr = std::shared_ptr<Light>;
using CameraPtr = std::shared_ptr<Camera>;

} // namespace platform::scene
