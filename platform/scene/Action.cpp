#include "platform/scene/Action.h"

#include "platform/scene/Node.h"

#include <cmath>

namespace platform::scene {

ActionRun::ActionRun(Action action) : m_action(std::move(action)) {}

double ActionRun::advance(Node& node, double dt) {
    if (m_finished)
        return dt;
    switch (m_action.kind) {
    case Action::Kind::scaleTo: {
        if (!m_started) {
            m_started = true;
            m_from = node.scale().x();
        }
        m_elapsed += dt;
        const double duration = std::max(m_action.duration, 0.0);
        const double t = duration > 0 ? std::min(m_elapsed / duration, 1.0) : 1.0;
        const float s = m_from + (m_action.scale - m_from) * float(t);
        node.setScale(Vec3(s, s, s));
        if (t >= 1.0) {
            m_finished = true;
            return m_elapsed - duration;
        }
        return -1.0;
    }
    case Action::Kind::sequence: {
        double left = dt;
        while (m_index < m_action.children.size()) {
            if (!m_child)
                m_child = std::make_unique<ActionRun>(m_action.children[m_index]);
            left = m_child->advance(node, left);
            if (left < 0)
                return -1.0;
            m_child.reset();
            ++m_index;
        }
        m_finished = true;
        return left;
    }
    case Action::Kind::repeatForever: {
        if (m_action.children.empty()) {
            m_finished = true;
            return dt;
        }
        double left = dt;
        // A zero-length body would loop without end: stop after a bounded
        // number of rounds per step.
        for (int rounds = 0; rounds < 1000; ++rounds) {
            if (!m_child)
                m_child = std::make_unique<ActionRun>(m_action.children.front());
            left = m_child->advance(node, left);
            if (left < 0)
                return -1.0;
            m_child.reset();
        }
        return -1.0;
    }
    }
    return -1.0;
}

} // namespace platform::scene
