// The entities, attributes and relationships a store holds.
#pragma once

#include "platform/store/Result.h"
#include "platform/store/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::store {

enum class AttributeType { text, boolean, integer, real, date, uuid, bytes };

struct Attribute {
    QString name;
    AttributeType type = AttributeType::text;
    bool optional = false;
    // Kept apart from the record's own row and read only when asked for.
    bool externalStorage = false;
    // The value of a new object. Unset: absent when optional, else the zero of
    // the type ("" for text, false, 0, a null UUID, no bytes).
    std::function<Value()> initialValue;

    Value makeInitialValue() const;
};

enum class DeleteRule { nullify, cascade };

// One end of a one-to-many relationship. The to-many end owns the rule; the
// to-one end always nullifies.
struct Relationship {
    QString name;
    QString destination; // entity name
    QString inverse;     // relationship name in the destination
    bool toMany = false;
    DeleteRule deleteRule = DeleteRule::nullify;

    // Filled in when the schema is made.
    int destinationIndex = -1;
    int inverseIndex = -1;
};

struct Entity {
    QString name;
    std::vector<Attribute> attributes;
    std::vector<Relationship> relationships;

    int attributeIndex(const QString& name) const;
    int relationshipIndex(const QString& name) const;
};

struct SchemaVersion {
    int major = 1;
    int minor = 0;
    int patch = 0;

    QString toString() const;
    static std::optional<SchemaVersion> parse(const QString& text);
    auto operator<=>(const SchemaVersion&) const = default;
};

// The entities of a store and its version. Entities are shared between copies
// of a schema and with the objects made from them, and never change.
class Schema {
  public:
    // Checks names and relationships (every relationship has its inverse, one
    // end to-one and the other to-many) and resolves their indexes.
    static Result<Schema> make(SchemaVersion version, std::vector<Entity> entities);

    const SchemaVersion& version() const { return m_version; }
    const std::vector<std::shared_ptr<const Entity>>& entities() const { return m_entities; }
    int entityIndex(const QString& name) const;
    std::shared_ptr<const Entity> entity(const QString& name) const;

  private:
    SchemaVersion m_version;
    std::vector<std::shared_ptr<const Entity>> m_entities;
};

} // namespace platform::store
