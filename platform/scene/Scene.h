#pragma once
// A scene: the root of the node tree, its background and its clock.
#include <QImage>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"

namespace platform::scene {

// A point of light on the sky around the camera: it keeps its size on screen
// whatever the zoom and wherever it stands, the poles included.
struct Star {
    Vec3 direction; // unit vector, world space
    float diameter; // view points
    Vec4 color;     // straight alpha
};

class Scene {
  public:
    Scene() : m_root(Node::make()) { m_root->name = QStringLiteral("root"); }

    const NodePtr& rootNode() const { return m_root; }

    // An equirectangular picture of the sky around the camera (top row is
    // straight up); empty means the background colour.
    QImage background;
    Vec4 backgroundColor{0, 0, 0, 1};
    // Drawn over the background colour (or picture) behind everything else.
    // Shared and never changed once set: a renderer uploads one set once.
    std::shared_ptr<const std::vector<Star>> stars;

    // Runs actions on every node and simulates the particle systems of the
    // visible nodes for dt seconds.
    void advance(double dt);

  private:
    NodePtr m_root;
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace platform::scene
