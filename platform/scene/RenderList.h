#pragma once
// What a frame draws, worked out from the scene without any GPU: the
// camera's matrices, the lights, and the meshes and particle systems in
// drawing order with their final transforms.
#include <QSizeF>
#include <optional>

#include "platform/scene/Scene.h"

namespace platform::scene {

struct ViewProjection {
    Mat4 view;       // world to camera
    Mat4 projection; // camera to clip space
    Mat4 cameraWorld;
    QSizeF size; // view points
};

// The camera of `pointOfView` (a default camera when it has none) for a view
// of the given size in points.
ViewProjection makeViewProjection(const Node& pointOfView, QSizeF viewSize);

// A world point in view points with the origin at the top left; z is the
// depth in 0..1. Points behind the camera give no result.
std::optional<Vec3> projectPoint(const ViewProjection& camera, const Vec3& world);
std::optional<Vec3> projectPoint(const Node& pointOfView, QSizeF viewSize, const Vec3& world);

struct RenderList {
    struct Mesh {
        const Node* node;
        GeometryPtr geometry;
        Mat4 world;
        float opacity;
        int renderingOrder;
    };
    struct Particles {
        const Node* node;
        ParticleSystemPtr system;
        Mat4 emitterWorld;
        float opacity;
        int renderingOrder;
    };
    ViewProjection camera;
    Camera cameraSettings;
    std::optional<Vec3> lightDirection; // towards the light, world space
    Vec3 lightColor;                    // colour times intensity / 1000
    Vec3 ambientColor;
    std::vector<Mesh> meshes; // tree order, stable-sorted by rendering order
    std::vector<Particles> particles;
};

RenderList collectRenderList(const Scene& scene, const Node& pointOfView, QSizeF viewSize);

} // namespace platform::scene
