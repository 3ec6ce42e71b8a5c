/*
 * Describes what a store holds: checks the description, resolves it and looks its parts up by
 * name. Schema::make goes over the entities twice, first for the names and then for the
 * relationships, because a relationship may point to an entity further down the list. Only when
 * both passes succeed are the entities moved into shared constant objects, with their indexes
 * filled in. Lookups search from the front, compare names exactly and answer -1 or null for an
 * unknown name.
 */
#include "platform/store/Schema.h"

#include <QStringList>
#include <algorithm>

namespace platform::store {

Value Attribute::makeInitialValue() const {
    // An initial value set on the attribute comes before the optional test, so an optional
    // attribute can start with a value instead of absent.
    if (initialValue)
        return initialValue();
    if (optional)
        return Value{};
    switch (type) {
    case AttributeType::text:
        return QString();
    case AttributeType::boolean:
        return false;
    case AttributeType::integer:
        return qint64(0);
    case AttributeType::real:
    case AttributeType::date:
        return 0.0;
    case AttributeType::uuid:
        return QUuid();
    case AttributeType::bytes:
        // Empty but not null: a default-made QByteArray would answer true to isNull().
        return QByteArray("");
    }
    return Value{};
}

int Entity::attributeIndex(const QString& wanted) const {
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name == wanted)
            return int(i);
    }
    return -1;
}

int Entity::relationshipIndex(const QString& wanted) const {
    for (size_t i = 0; i < relationships.size(); ++i) {
        if (relationships[i].name == wanted)
            return int(i);
    }
    return -1;
}

QString SchemaVersion::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

namespace {

// Versions and names are checked by hand rather than with regular
// expressions: the first match of one compiles it to machine code in memory
// of its own, which at the start waits behind the GL driver's loading.

// A plain ASCII digit: what a version's numbers and a name may hold.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ASCII only, unlike QChar::isLetter(), which also accepts letters of other alphabets.
bool isLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

std::optional<SchemaVersion> SchemaVersion::parse(const QString& text) {
    // Three numbers of one to six digits, joined by dots.
    const QStringList parts = text.split(QLatin1Char('.'));
    // split keeps empty parts: "1.2" gives two and stops here, while "1..2" gives three and is
    // refused below for its empty middle.
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (qsizetype i = 0; i < 3; ++i) {
        const QString& part = parts.at(i);
        // The test for an empty part is needed because all_of is true for an empty range. Six
        // digits reach at most 999999, so toInt cannot overflow. Leading zeros pass: "01.2.3"
        // becomes 1.2.3, which toString writes without the zero.
        if (part.isEmpty() || part.size() > 6 || !std::all_of(part.begin(), part.end(), isDigit))
            return std::nullopt;
        numbers[i] = part.toInt();
    }
    return SchemaVersion{numbers[0], numbers[1], numbers[2]};
}

namespace {

// Names become table and column names: plain identifiers only, and never
// starting with an underscore (kept for the store's own columns).
bool isPlainIdentifier(const QString& name) {
    // The empty test must come first, since front() needs a character. "item_2" passes; "2items"
    // and "_item" do not.
    return !name.isEmpty() && isLetter(name.front()) && std::all_of(name.begin(), name.end(), [](QChar c) {
        return isLetter(c) || isDigit(c) || c == QLatin1Char('_');
    });
}

StoreError schemaError(const QString& message) {
    return {StoreError::Kind::invalidArgument, message};
}

} // namespace

// Takes the entities by value because it fills in their relationships and then moves them out. The
// first problem found ends the work with an invalidArgument error, and no schema is made.
Result<Schema> Schema::make(SchemaVersion version, std::vector<Entity> entities) {
    QStringList entityNames;
    for (const Entity& entity : entities) {
        if (!isPlainIdentifier(entity.name) || entityNames.contains(entity.name))
            return schemaError(QStringLiteral("Invalid or repeated entity name \"%1\".").arg(entity.name));
        entityNames << entity.name;
        // Attributes and relationships share this list, so an entity cannot have an attribute and
        // a relationship both named "owner". It starts empty for each entity, so different
        // entities may repeat a member name.
        QStringList memberNames;
        for (const Attribute& attribute : entity.attributes) {
            if (!isPlainIdentifier(attribute.name) || memberNames.contains(attribute.name))
                return schemaError(
                    QStringLiteral("Invalid or repeated member \"%1.%2\".").arg(entity.name, attribute.name));
            memberNames << attribute.name;
        }
        for (const Relationship& relationship : entity.relationships) {
            if (!isPlainIdentifier(relationship.name) || memberNames.contains(relationship.name))
                return schemaError(
                    QStringLiteral("Invalid or repeated member \"%1.%2\".").arg(entity.name, relationship.name));
            memberNames << relationship.name;
        }
    }

    for (Entity& entity : entities) {
        for (Relationship& relationship : entity.relationships) {
            const QString where = entity.name + QLatin1Char('.') + relationship.name;
            // entityNames was filled in the order of `entities`, so a position in it is also the
            // entity's index. indexOf answers -1 for a name that is not there.
            relationship.destinationIndex = int(entityNames.indexOf(relationship.destination));
            if (relationship.destinationIndex < 0)
                return schemaError(QStringLiteral("Relationship %1 names an unknown entity.").arg(where));
            const Entity& destination = entities[size_t(relationship.destinationIndex)];
            relationship.inverseIndex = destination.relationshipIndex(relationship.inverse);
            if (relationship.inverseIndex < 0)
                return schemaError(QStringLiteral("Relationship %1 has no inverse.").arg(where));
            const Relationship& inverse = destination.relationships[size_t(relationship.inverseIndex)];
            // The two ends must name each other and differ in toMany. If Folder.items is to-many
            // with destination Item and inverse "folder", then Item.folder must be to-one with
            // destination Folder and inverse "items". Two to-one ends or two to-many ends are
            // refused.
            if (inverse.inverse != relationship.name || inverse.destination != entity.name ||
                inverse.toMany == relationship.toMany)
                return schemaError(
                    QStringLiteral("Relationship %1 and its inverse do not form one-to-many.").arg(where));
            if (!relationship.toMany && relationship.deleteRule != DeleteRule::nullify)
                return schemaError(QStringLiteral("The to-one end %1 can only nullify.").arg(where));
        }
    }

    Schema schema;
    schema.m_version = version;
    // The order is kept, so each destinationIndex found above also fits m_entities. `entities`
    // holds moved-from values afterwards and must not be read again.
    for (Entity& entity : entities)
        schema.m_entities.push_back(std::make_shared<const Entity>(std::move(entity)));
    return schema;
}

int Schema::entityIndex(const QString& name) const {
    for (size_t i = 0; i < m_entities.size(); ++i) {
        if (m_entities[i]->name == name)
            return int(i);
    }
    return -1;
}

std::shared_ptr<const Entity> Schema::entity(const QString& name) const {
    const int index = entityIndex(name);
    return index < 0 ? nullptr : m_entities[size_t(index)];
}

} // namespace platform::store
