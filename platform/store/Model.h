// A handle to one stored object and its typed attributes.
#pragma once

#include "platform/store/ObjectData.h"
#include "platform/store/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform::store {

// A handle to one stored object. Copies refer to the same object; equality
// and hashing are the object's identity, never its values. Record kinds
// derive from it and add typed accessors.
class Model {
  public:
    Model() = default;
    // A new object of `entity` with its initial values, in no context.
    explicit Model(std::shared_ptr<const Entity> entity);

    bool isNull() const { return !d; }
    const Entity& entity() const { return *d->entity; }
    ObjectState state() const { return d->state; }
    Context* context() const { return d->context; }
    // The row id in the store: 0 until the object is first saved.
    qint64 rowId() const { return d->rowId; }

    // Reads an attribute; a value in external storage is read from the store
    // the first time (absent when it cannot be read).
    const Value& value(int attribute) const;
    void setValue(int attribute, Value value);

    Model toOne(int relationship) const;
    // Links this object to `target` (null unlinks): it leaves its old parent's
    // list and joins the new one at once. An object in no context that is
    // linked to one in a context is inserted into that context.
    Status setToOne(int relationship, const Model& target);
    // The members of a to-many relationship in stored order, then in the
    // order they joined.
    std::vector<Model> toMany(int relationship) const;
    // Hands each member that toMany would list to `visit`, in the same order,
    // without making the list; `visit` must not change this relationship.
    void forEachMember(int relationship, const std::function<void(const Model&)>& visit) const;
    int toManyCount(int relationship) const;

    friend bool operator==(const Model& a, const Model& b) { return a.d == b.d; }
    std::size_t hash() const { return std::hash<const void*>()(d.get()); }

    // For the store itself.
    explicit Model(std::shared_ptr<detail::ObjectData> data) : d(std::move(data)) {}
    const std::shared_ptr<detail::ObjectData>& data() const { return d; }

  protected:
    std::shared_ptr<detail::ObjectData> d;
};

struct ModelHash {
    std::size_t operator()(const Model& model) const { return model.hash(); }
};

} // namespace platform::store
