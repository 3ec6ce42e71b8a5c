#pragma once
// A scene: the root of the node tree, its background and its clock.
#include <QImage>

#include "platform/scene/Node.h"

namespace platform::scene {

class Scene {
public:
    Scene() : m_root(Node::make()) { m_root->name = QStringLiteral("root"); }

    const NodePtr& rootNode() const { return m_root; }

    // An equirectangular picture of the sky around the camera (top row is
    // straight up); empty means the background colour.
    QImage background;
    Vec4 backgroundColor{0, 0, 0, 1};

    // Runs actions on every node and simulates the particle systems of the
    // visible nodes for dt seconds.
    void advance(double dt);

private:
    NodePtr m_root;
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace platform::scene
