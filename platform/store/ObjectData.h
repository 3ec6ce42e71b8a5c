// The state behind one stored object.
#pragma once

#include "platform/store/Schema.h"
#include "platform/store/Value.h"

#include <memory>
#include <vector>

namespace platform::store {

class Context;

enum class ObjectState {
    unattached, // made but not inserted into any context
    inserted,   // inserted, not yet saved
    persistent, // has a row in the store
    deleted,    // deleted from its context (saved or not)
};

namespace detail {

// The state behind one object. Handles (Model) share it; a context keeps one
// per row (its identity map). Parents hold their children strongly and
// children point back weakly, so an object graph has no cycles.
struct ObjectData {
    struct Link {
        std::weak_ptr<ObjectData> target;                // to-one end
        std::vector<std::shared_ptr<ObjectData>> members; // to-many end
    };

    std::shared_ptr<const Entity> entity;
    Context* context = nullptr;
    ObjectState state = ObjectState::unattached;
    qint64 rowId = 0;
    std::vector<Value> values;
    std::vector<bool> loaded;          // false for an external value not yet read
    std::vector<bool> externalChanged; // an external value to write at the next save
    std::vector<Link> links;
    // Set while the object waits in its context's list of changed objects.
    bool changed = false;

    // A new object with the entity's initial values, or, for a row about to
    // be read, with empty values.
    ObjectData(std::shared_ptr<const Entity> kind, bool withInitialValues);
};

} // namespace detail
} // namespace platform::store
