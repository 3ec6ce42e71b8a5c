#pragma once
// Timed changes of a node, run by the scene clock with linear timing.
#include <memory>
#include <vector>

namespace platform::scene {

class Node;

struct Action {
    enum class Kind { scaleTo, sequence, repeatForever };
    Kind kind = Kind::scaleTo;
    float scale = 1.0f;    // scaleTo: the uniform scale reached at the end
    double duration = 0.0; // scaleTo: seconds
    std::vector<Action> children;

    static Action scaleTo(float scale, double duration) { return {Kind::scaleTo, scale, duration, {}}; }
    static Action sequence(std::vector<Action> actions) { return {Kind::sequence, 1.0f, 0.0, std::move(actions)}; }
    static Action repeatForever(Action action) { return {Kind::repeatForever, 1.0f, 0.0, {std::move(action)}}; }
};

// The progress of one running action.
class ActionRun {
  public:
    explicit ActionRun(Action action);
    // Advances by dt seconds; returns the time left over once the action has
    // finished, or a negative number while it still runs.
    double advance(Node& node, double dt);
    bool finished() const { return m_finished; }

  private:
    Action m_action;
    double m_elapsed = 0.0;
    float m_from = 1.0f;
    bool m_started = false;
    bool m_finished = false;
    std::size_t m_index = 0;
    std::unique_ptr<ActionRun> m_child;
};

} // namespace platform::scene
