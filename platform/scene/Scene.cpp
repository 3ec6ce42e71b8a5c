#include "platform/scene/Scene.h"

namespace platform::scene {

void Scene::advance(double dt) {
    if (!std::isfinite(dt) || dt < 0)
        return;
    // Actions first, so the particles are emitted from where the nodes now are.
    m_root->enumerateHierarchy([dt](Node& node) {
        node.advanceActions(dt);
        return true;
    });
    struct Entry {
        Node* node;
        Mat4 world;
    };
    std::vector<Entry> stack{{m_root.get(), m_root->transform()}};
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        if (e.node->hidden)
            continue;
        for (const ParticleSystemPtr& system : e.node->particleSystems())
            system->advance(dt, e.world);
        for (const NodePtr& child : e.node->children())
            stack.push_back({child.get(), e.world * child->transform()});
    }
}

} // namespace platform::scene
