#include "platform/scene/Node.h"

#include <deque>
#include <map>

namespace platform::scene {

NodePtr Node::make(GeometryPtr geometry) {
    auto node = std::make_shared<Node>();
    node->geometry = std::move(geometry);
    return node;
}

Node::~Node() {
    for (const NodePtr& child : m_children)
        child->m_parent = nullptr;
}

bool Node::addChild(const NodePtr& child) {
    if (!child)
        return false;
    for (const Node* n = this; n; n = n->m_parent)
        if (n == child.get())
            return false;
    NodePtr keep = child; // removeFromParent may drop the last other owner
    keep->removeFromParent();
    keep->m_parent = this;
    m_children.push_back(std::move(keep));
    return true;
}

void Node::removeFromParent() {
    Node* parent = m_parent;
    if (!parent)
        return;
    m_parent = nullptr;
    auto& siblings = parent->m_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            siblings.erase(it); // may destroy this node: nothing after it
            return;
        }
    }
}

NodePtr Node::childNode(const QString& childName, bool recursively) const {
    std::deque<const Node*> queue{this};
    while (!queue.empty()) {
        const Node* n = queue.front();
        queue.pop_front();
        for (const NodePtr& child : n->m_children) {
            if (child->name == childName)
                return child;
            if (recursively)
                queue.push_back(child.get());
        }
    }
    return nullptr;
}

void Node::enumerateHierarchy(const std::function<bool(Node&)>& visitor) {
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!visitor(*n))
            return;
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void Node::dropMatrix() {
    m_matrix.reset();
}

void Node::setPosition(const Vec3& position) {
    dropMatrix();
    m_position = position;
}

void Node::setScale(const Vec3& scale) {
    dropMatrix();
    m_scale = scale;
}

void Node::setOrientation(const Quat& orientation) {
    dropMatrix();
    m_orientation = orientation.normalized();
}

Vec3 Node::eulerAngles() const {
    return eulerFromQuaternion(m_orientation);
}

void Node::setEulerAngles(const Vec3& euler) {
    setOrientation(quaternionFromEuler(euler));
}

Mat4 Node::transform() const {
    if (m_matrix)
        return *m_matrix;
    return composeTransform(m_position, m_orientation, m_scale);
}

void Node::setTransform(const Mat4& transform) {
    const DecomposedTransform parts = decomposeTransform(transform);
    m_position = parts.position;
    m_orientation = parts.orientation;
    m_scale = parts.scale;
    // Keep the exact matrix: it may carry shear that the parts cannot.
    m_matrix = transform;
}

Mat4 Node::worldTransform() const {
    Mat4 m = transform();
    for (const Node* n = m_parent; n; n = n->m_parent)
        m = n->transform() * m;
    return m;
}

Mat4 Node::convertTransform(const Mat4& transform, const Node* from) const {
    const Mat4 fromWorld = from ? from->worldTransform() : Mat4();
    bool invertible = false;
    const Mat4 toLocal = worldTransform().inverted(&invertible);
    return (invertible ? toLocal : Mat4()) * fromWorld * transform;
}

Vec3 Node::convertPosition(const Vec3& position, const Node* from) const {
    Mat4 t;
    t.translate(position);
    return convertTransform(t, from).column(3).toVector3D();
}

void Node::addParticleSystem(const ParticleSystemPtr& system) {
    if (system && std::find(m_particleSystems.begin(), m_particleSystems.end(), system) == m_particleSystems.end())
        m_particleSystems.push_back(system);
}

void Node::removeParticleSystem(const ParticleSystemPtr& system) {
    m_particleSystems.erase(std::remove(m_particleSystems.begin(), m_particleSystems.end(), system),
                            m_particleSystems.end());
}

bool Node::hasBillboard() const {
    return std::find(constraints.begin(), constraints.end(), Constraint::billboard) != constraints.end();
}

void Node::runAction(const Action& action) {
    m_actions.push_back(std::make_unique<ActionRun>(action));
}

void Node::advanceActions(double dt) {
    if (m_actions.empty() || !(dt >= 0))
        return;
    for (auto& run : m_actions)
        run->advance(*this, dt);
    m_actions.erase(std::remove_if(m_actions.begin(), m_actions.end(), [](const auto& run) { return run->finished(); }),
                    m_actions.end());
}

NodePtr Node::copyOfPlacement() const {
    auto copy = std::make_shared<Node>();
    copy->name = name;
    copy->m_position = m_position;
    copy->m_orientation = m_orientation;
    copy->m_scale = m_scale;
    copy->m_matrix = m_matrix;
    copy->hidden = hidden;
    copy->opacity = opacity;
    copy->renderingOrder = renderingOrder;
    return copy;
}

NodePtr Node::clone() const {
    NodePtr copy = copyOfPlacement();
    copy->geometry = geometry;
    copy->light = light;
    copy->camera = camera;
    copy->m_particleSystems = m_particleSystems;
    copy->constraints = constraints;
    for (const NodePtr& child : m_children)
        copy->addChild(child->clone());
    return copy;
}

NodePtr Node::flattenedClone() const {
    // Gather each visible geometry with its transform relative to this node.
    Mesh merged;
    std::vector<MaterialPtr> materials;
    std::map<Material*, std::size_t> elementOf;
    bool anyNormals = false, anyTexcoords = false, anyColors = false;
    struct Part {
        const Geometry* geometry;
        Mat4 transform;
    };
    std::vector<Part> parts;
    std::vector<std::pair<const Node*, Mat4>> stack{{this, Mat4()}};
    while (!stack.empty()) {
        auto [n, m] = stack.back();
        stack.pop_back();
        if (n->geometry) {
            parts.push_back({n->geometry.get(), m});
            anyNormals |= !n->geometry->mesh().normals.empty();
            anyTexcoords |= !n->geometry->mesh().texcoords.empty();
            anyColors |= !n->geometry->mesh().colors.empty();
        }
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it)
            if (!(*it)->hidden)
                stack.emplace_back(it->get(), m * (*it)->transform());
    }
    for (const Part& part : parts) {
        const Mesh& mesh = part.geometry->mesh();
        const auto base = static_cast<std::uint32_t>(merged.positions.size());
        const QMatrix3x3 normalMatrix = part.transform.normalMatrix();
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            merged.positions.push_back(part.transform.map(mesh.positions[i]));
            if (anyNormals) {
                const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 0, 1);
                const float* k = normalMatrix.constData(); // column-major
                merged.normals.push_back(Vec3(k[0] * n.x() + k[3] * n.y() + k[6] * n.z(),
                                              k[1] * n.x() + k[4] * n.y() + k[7] * n.z(),
                                              k[2] * n.x() + k[5] * n.y() + k[8] * n.z())
                                             .normalized());
            }
            if (anyTexcoords)
                merged.texcoords.push_back(i < mesh.texcoords.size() ? mesh.texcoords[i] : Vec2());
            if (anyColors)
                merged.colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : Vec4(1, 1, 1, 1));
        }
        for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
            MaterialPtr material = part.geometry->materialForElement(e);
            if (!material)
                material = Material::make();
            auto [it, inserted] = elementOf.try_emplace(material.get(), materials.size());
            if (inserted) {
                materials.push_back(material);
                merged.elements.emplace_back();
            }
            auto& target = merged.elements[it->second];
            for (std::uint32_t index : mesh.elements[e])
                target.push_back(base + index);
        }
    }
    NodePtr flat = copyOfPlacement();
    if (!parts.empty()) {
        flat->geometry = std::make_shared<Geometry>(Geometry::Kind::custom, std::move(merged));
        flat->geometry->setMaterials(std::move(materials));
    }
    return flat;
}

} // namespace platform::scene
