#pragma once
// A node of the scene tree: a transform, optional content, and children.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Action.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/Light.h"
#include "platform/scene/Math.h"
#include "platform/scene/ParticleSystem.h"

namespace platform::scene {

class Node;
using NodePtr = std::shared_ptr<Node>;

// Only one kind exists: the node turns to face the camera on all axes.
enum class Constraint { billboard };

class Node : public std::enable_shared_from_this<Node> {
  public:
    static NodePtr make(GeometryPtr geometry = nullptr);
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    QString name;

    // Hierarchy.
    Node* parent() const { return m_parent; }
    const std::vector<NodePtr>& children() const { return m_children; }
    // Moves the child here from any former parent; adding a node to itself or
    // to one of its descendants is refused.
    bool addChild(const NodePtr& child);
    void removeFromParent();
    // The first node named so, searching this node's descendants breadth-first.
    NodePtr childNode(const QString& childName, bool recursively = true) const;
    // Visits this node and every node below it, parents before children.
    // Returning false from the visitor stops the walk.
    void enumerateHierarchy(const std::function<bool(Node&)>& visitor);

    // Transform: translation * rotation * scale, or a whole matrix.
    Vec3 position() const { return m_position; }
    void setPosition(const Vec3& position);
    Vec3 scale() const { return m_scale; }
    void setScale(const Vec3& scale);
    Quat orientation() const { return m_orientation; }
    void setOrientation(const Quat& orientation);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& euler);
    Mat4 transform() const;
    void setTransform(const Mat4& transform);
    Mat4 worldTransform() const;
    Vec3 worldPosition() const { return worldTransform().column(3).toVector3D(); }
    // A transform given in `from`'s space (the world when null) expressed in this node's space.
    Mat4 convertTransform(const Mat4& transform, const Node* from) const;
    Vec3 convertPosition(const Vec3& position, const Node* from) const;

    // Appearance. A hidden node hides everything below it; opacity multiplies
    // down the tree; higher rendering orders draw later.
    bool hidden = false;
    float opacity = 1.0f;
    int renderingOrder = 0;

    GeometryPtr geometry;
    LightPtr light;
    CameraPtr camera;

    const std::vector<ParticleSystemPtr>& particleSystems() const { return m_particleSystems; }
    void addParticleSystem(const ParticleSystemPtr& system);
    void removeParticleSystem(const ParticleSystemPtr& system);
    void removeAllParticleSystems() { m_particleSystems.clear(); }

    std::vector<Constraint> constraints;
    void removeAllConstraints() { constraints.clear(); }
    bool hasBillboard() const;

    void runAction(const Action& action);
    void removeAllActions() { m_actions.clear(); }
    bool hasActions() const { return !m_actions.empty(); }
    // Runs this node's actions for dt seconds (the scene calls it every frame).
    void advanceActions(double dt);

    // A copy of the tree; geometry, materials, lights, cameras and particle
    // systems are shared with the original.
    NodePtr clone() const;
    // One node whose single geometry holds every geometry below this node,
    // transformed into this node's space; materials are shared and each
    // material gets one element of the merged geometry.
    NodePtr flattenedClone() const;

  private:
    Node* m_parent = nullptr;
    std::vector<NodePtr> m_children;
    Vec3 m_position;
    Quat m_orientation;
    Vec3 m_scale{1, 1, 1};
    std::optional<Mat4> m_matrix; // set by setTransform until a part changes
    std::vector<ParticleSystemPtr> m_particleSystems;
    std::vector<std::unique_ptr<ActionRun>> m_actions;

    void dropMatrix();
    // A new node with this one's name, transform, visibility and drawing
    // order, and nothing else.
    NodePtr copyOfPlacement() const;
};

} // namespace platform::scene
