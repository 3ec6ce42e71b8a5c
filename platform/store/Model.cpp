/*
 * Keeps an object's values and links in shared data, to which Model is a handle. Reads fetch large
 * values and member lists through the context when they are needed; writes change memory at once
 * and note a persistent object for the next save. A link is kept at both ends: the child refers
 * weakly to its parent while the parent's list shares ownership of the child, so the two form no
 * ownership cycle.
 */
#include "platform/store/Model.h"

#include "platform/store/Context.h"
#include "platform/store/StoreLogging.h"

#include <QDebug>

#include <algorithm>

namespace platform::store {

namespace detail {

// The later initialisers read entity, because kind has already been moved from; entity must
// therefore be declared before them. Without initial values the slots are only default-made, one
// for each attribute, for the caller to fill.
ObjectData::ObjectData(std::shared_ptr<const Entity> kind, bool withInitialValues)
    : entity(std::move(kind)), loaded(entity->attributes.size(), true),
      externalChanged(entity->attributes.size(), false), links(entity->relationships.size()) {
    if (!withInitialValues) {
        values.resize(entity->attributes.size());
        return;
    }
    values.reserve(entity->attributes.size());
    for (const Attribute& attribute : entity->attributes)
        values.push_back(attribute.makeInitialValue());
}

} // namespace detail

namespace {

// Nothing is converted: a qint64 3 is refused for a real attribute, and a date has to come as a
// double.
bool fits(const Attribute& attribute, const Value& value) {
    if (isAbsent(value))
        return attribute.optional;
    switch (attribute.type) {
    case AttributeType::text:
        return std::holds_alternative<QString>(value);
    case AttributeType::boolean:
        return std::holds_alternative<bool>(value);
    case AttributeType::integer:
        return std::holds_alternative<qint64>(value);
    case AttributeType::real:
    case AttributeType::date:
        return std::holds_alternative<double>(value);
    case AttributeType::uuid:
        return std::holds_alternative<QUuid>(value);
    case AttributeType::bytes:
        return std::holds_alternative<QByteArray>(value);
    }
    return false;
}

StoreError misuse(const QString& message) {
    return {StoreError::Kind::invalidArgument, message};
}

void eraseMember(std::vector<std::shared_ptr<detail::ObjectData>>& members, const detail::ObjectData* object) {
    members.erase(std::remove_if(members.begin(), members.end(), [&](const auto& m) { return m.get() == object; }),
                  members.end());
}

} // namespace

Model::Model(std::shared_ptr<const Entity> entity) : d(std::make_shared<detail::ObjectData>(std::move(entity), true)) {}

const Value& Model::value(int attribute) const {
    // Only a persistent object has a stored row to read from. The reference returned points into
    // the object, so a later setValue changes what it shows.
    if (!d->loaded[size_t(attribute)] && d->context && d->state == ObjectState::persistent)
        d->context->readExternal(*d, attribute);
    return d->values[size_t(attribute)];
}

void Model::setValue(int attribute, Value value) {
    const Attribute& spec = d->entity->attributes[size_t(attribute)];
    if (!fits(spec, value)) {
        qCWarning(storeLog, "a value of the wrong type for %s.%s was ignored", qPrintable(d->entity->name),
                  qPrintable(spec.name));
        return;
    }
    d->values[size_t(attribute)] = std::move(value);
    // Without this, the next value() could read the stored value over the new one.
    d->loaded.set(size_t(attribute), true);
    if (spec.externalStorage)
        d->externalChanged.set(size_t(attribute), true);
    // An object that is not saved yet needs no note, since writeInserts writes it in full.
    if (d->context && d->state == ObjectState::persistent)
        d->context->noteChanged(d);
}

// Null when no link is set or the parent no longer exists, as the link does not keep it alive.
Model Model::toOne(int relationship) const {
    return Model(d->links[size_t(relationship)].target.lock());
}

Status Model::setToOne(int relationship, const Model& target) {
    const Relationship& spec = d->entity->relationships[size_t(relationship)];
    if (spec.toMany)
        return misuse(QStringLiteral("%1.%2 is a to-many relationship.").arg(d->entity->name, spec.name));
    if (!target.isNull() && target.entity().name != spec.destination)
        return misuse(
            QStringLiteral("%1.%2 cannot link to a %3.").arg(d->entity->name, spec.name, target.entity().name));
    if (d->state == ObjectState::deleted || (!target.isNull() && target.state() == ObjectState::deleted))
        return misuse(QStringLiteral("A deleted object cannot be linked."));
    // An unattached child takes the parent's context. With neither in a context this stays null,
    // and only the two ends in memory change.
    Context* context = d->context ? d->context : (target.isNull() ? nullptr : target.context());
    if (context && !target.isNull() && target.context() && target.context() != context)
        return misuse(QStringLiteral("Objects of two different contexts cannot be linked."));

    auto& link = d->links[size_t(relationship)];
    const std::shared_ptr<detail::ObjectData> old = link.target.lock();
    if (old == target.d)
        return success();

    if (context) {
        // The parents' lists must hold their stored members before one changes.
        const int childEntity = context->indexOf(*d->entity);
        if (childEntity < 0)
            return misuse(QStringLiteral("%1 is not part of this store's schema.").arg(d->entity->name));
        if (Status loaded = context->ensureLoaded(childEntity); !loaded)
            return loaded;
        if (d->state == ObjectState::unattached) {
            if (Status inserted = context->insert(*this); !inserted)
                return inserted;
        }
        if (!target.isNull() && target.state() == ObjectState::unattached) {
            if (Status inserted = context->insert(target); !inserted)
                return inserted;
        }
    }

    // Both ends change only after the last check, load or insert that can fail, so an early return
    // comes before this link is touched. inverseIndex is the position of the to-many side in the
    // parent's entity.
    if (old)
        eraseMember(old->links[size_t(spec.inverseIndex)].members, d.get());
    if (target.d)
        target.d->links[size_t(spec.inverseIndex)].members.push_back(d);
    link.target = target.d;
    // The foreign key is in the child's row, so the parent is not noted as changed.
    if (context && d->state == ObjectState::persistent)
        context->noteChanged(d);
    return success();
}

// The result is a copy, so a caller may relink members while walking it.
std::vector<Model> Model::toMany(int relationship) const {
    std::vector<Model> result;
    result.reserve(d->links[size_t(relationship)].members.size());
    forEachMember(relationship, [&](const Model& member) { result.push_back(member); });
    return result;
}

void Model::forEachMember(int relationship, const std::function<void(const Model&)>& visit) const {
    const Relationship& spec = d->entity->relationships[size_t(relationship)];
    if (d->context && d->state == ObjectState::persistent) {
        // If loading fails, the members already in memory are still visited.
        const Status loaded = d->context->ensureLoaded(spec.destinationIndex);
        if (!loaded)
            qCWarning(storeLog, "%s", qPrintable(loaded.error().message));
    }
    // The live list is walked by reference; a change to it from visit could invalidate the
    // iterators.
    const auto& members = d->links[size_t(relationship)].members;
    for (const auto& member : members)
        visit(Model(member));
}

int Model::toManyCount(int relationship) const {
    // Goes through toMany so that stored members are loaded before they are counted.
    return int(toMany(relationship).size());
}

} // namespace platform::store
