// The state behind one stored object.
#pragma once

#include "platform/store/Schema.h"
#include "platform/store/Value.h"

#include <algorithm>
#include <cstdint>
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

// One flag per attribute of an object: inline for the first 64 attributes,
// so that reading a row allocates nothing for them.
class AttributeFlags {
  public:
    AttributeFlags() = default;
    AttributeFlags(std::size_t count, bool value) : m_more(count > inlineCount ? count - inlineCount : 0, value) {
        fill(value);
    }

    bool operator[](std::size_t attribute) const {
        return attribute < inlineCount ? (m_bits >> attribute & 1) != 0 : m_more[attribute - inlineCount];
    }
    void set(std::size_t attribute, bool value) {
        if (attribute >= inlineCount) {
            m_more[attribute - inlineCount] = value;
            return;
        }
        const std::uint64_t bit = std::uint64_t(1) << attribute;
        m_bits = value ? m_bits | bit : m_bits & ~bit;
    }
    void fill(bool value) {
        m_bits = value ? ~std::uint64_t(0) : 0;
        std::fill(m_more.begin(), m_more.end(), value);
    }

  private:
    static constexpr std::size_t inlineCount = 64;
    std::uint64_t m_bits = 0;
    std::vector<bool> m_more; // attributes past the first 64
};

// The state behind one object. Handles (Model) share it; a context keeps one
// per row (its identity map). Parents hold their children strongly and
// children point back weakly, so an object graph has no cycles.
struct ObjectData {
    struct Link {
        std::weak_ptr<ObjectData> target;                 // to-one end
        std::vector<std::shared_ptr<ObjectData>> members; // to-many end
    };

    std::shared_ptr<const Entity> entity;
    Context* context = nullptr;
    ObjectState state = ObjectState::unattached;
    qint64 rowId = 0;
    std::vector<Value> values;
    AttributeFlags loaded;          // false for an external value not yet read
    AttributeFlags externalChanged; // an external value to write at the next save
    std::vector<Link> links;
    // Set while the object waits in its context's list of changed objects.
    bool changed = false;

    // A new object with the entity's initial values, or, for a row about to
    // be read, with empty values.
    ObjectData(std::shared_ptr<const Entity> kind, bool withInitialValues);
};

} // namespace detail
} // namespace platform::store
