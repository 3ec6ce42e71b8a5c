#include "platform/scene/RenderList.h"

#include <algorithm>

namespace platform::scene {

ViewProjection makeViewProjection(const Node& pointOfView, QSizeF viewSize) {
    ViewProjection vp;
    vp.size = viewSize;
    vp.cameraWorld = pointOfView.worldTransform();
    bool invertible = false;
    vp.view = vp.cameraWorld.inverted(&invertible);
    if (!invertible)
        vp.view = Mat4();
    const Camera camera = pointOfView.camera ? *pointOfView.camera : Camera{};
    const double aspect = viewSize.height() > 0 ? viewSize.width() / viewSize.height() : 1.0;
    vp.projection = camera.projectionMatrix(float(aspect));
    return vp;
}

std::optional<Vec3> projectPoint(const ViewProjection& camera, const Vec3& world) {
    const Vec4 clip = camera.projection * (camera.view * Vec4(world, 1.0f));
    if (!(clip.w() > 1e-7f))
        return std::nullopt;
    const Vec3 ndc = clip.toVector3D() / clip.w();
    const double x = (ndc.x() * 0.5 + 0.5) * camera.size.width();
    const double y = (0.5 - ndc.y() * 0.5) * camera.size.height();
    return Vec3(float(x), float(y), ndc.z() * 0.5f + 0.5f);
}

std::optional<Vec3> projectPoint(const Node& pointOfView, QSizeF viewSize, const Vec3& world) {
    return projectPoint(makeViewProjection(pointOfView, viewSize), world);
}

RenderList collectRenderList(const Scene& scene, const Node& pointOfView, QSizeF viewSize) {
    RenderList list;
    list.camera = makeViewProjection(pointOfView, viewSize);
    list.cameraSettings = pointOfView.camera ? *pointOfView.camera : Camera{};
    // A billboard keeps its place and size but takes the camera's rotation.
    QMatrix3x3 cameraRotation;
    {
        const DecomposedTransform parts = decomposeTransform(list.camera.cameraWorld);
        cameraRotation = parts.orientation.toRotationMatrix();
    }

    struct Entry {
        const Node* node;
        Mat4 world;
        float opacity;
    };
    std::vector<Entry> stack{{scene.rootNode().get(), Mat4(), 1.0f}};
    bool haveDirectional = false;
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        const Node& node = *e.node;
        if (node.hidden)
            continue;
        Mat4 world = e.world * node.transform();
        if (node.hasBillboard()) {
            const Vec3 s(world.column(0).toVector3D().length(), world.column(1).toVector3D().length(),
                         world.column(2).toVector3D().length());
            Mat4 b;
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    b(row, col) = cameraRotation(row, col) * s[col];
            b.setColumn(3, world.column(3));
            world = b;
        }
        const float opacity = e.opacity * std::clamp(node.opacity, 0.0f, 1.0f);
        if (node.light) {
            const Light& light = *node.light;
            const Vec3 color = light.color * (light.intensity / 1000.0f);
            if (light.type == Light::Type::ambient) {
                list.ambientColor += color;
            } else if (!haveDirectional) {
                haveDirectional = true;
                list.lightDirection = normalizedOr(-world.mapVector(Vec3(0, 0, -1)), Vec3(0, 0, 1));
                list.lightColor = color;
            }
        }
        if (opacity > 0.0f) {
            if (node.geometry && !node.geometry->mesh().positions.empty())
                list.meshes.push_back({&node, node.geometry, world, opacity, node.renderingOrder});
            for (const ParticleSystemPtr& system : node.particleSystems())
                list.particles.push_back({&node, system, world, opacity, node.renderingOrder});
        }
        const auto& children = node.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({it->get(), world, opacity});
    }
    std::stable_sort(list.meshes.begin(), list.meshes.end(),
                     [](const auto& a, const auto& b) { return a.renderingOrder < b.renderingOrder; });
    std::stable_sort(list.particles.begin(), list.particles.end(),
                     [](const auto& a, const auto& b) { return a.renderingOrder < b.renderingOrder; });
    return list;
}

} // namespace platform::scene
