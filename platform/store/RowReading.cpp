/*
 * Turns the rows a query yields into stored objects of one entity, without putting them in a
 * context. readRows takes columns by position: the row id first, then the layout's attribute
 * columns, then one parent id per foreign key, so the SELECT must list them in that order.
 * Attribute values pass through readColumn, which picks the statement's getter by the attribute's
 * type.
 */
#include "platform/store/RowReading.h"

#include <sqlite3.h>

namespace platform::store {

Value readColumn(const Statement& statement, int column, const Attribute& attribute) {
    if (statement.isNull(column)) {
        if (attribute.optional)
            return Value{};
        // Without its initial value the copy yields the type's zero: a null in a required integer
        // whose new objects start at 5 reads as 0, not 5.
        Attribute zero = attribute;
        zero.initialValue = nullptr;
        return zero.makeInitialValue();
    }
    switch (attribute.type) {
    case AttributeType::text:
        return statement.text(column);
    case AttributeType::boolean:
        return statement.integer(column) != 0;
    case AttributeType::integer:
        return statement.integer(column);
    case AttributeType::real:
    case AttributeType::date:
        return statement.real(column);
    case AttributeType::uuid:
        return statement.uuid(column);
    case AttributeType::bytes:
        return statement.bytes(column);
    }
    return Value{};
}

Status readRows(Database& database, Statement& query, const std::shared_ptr<const Entity>& entityPointer,
                const TableLayout& layout, Context* owner, ReadRows& rows) {
    const Entity& entity = *entityPointer;
    // The new objects hold the entity through a count of this read's own,
    // which holds the shared one. Readers on several threads would otherwise
    // all write to one count, beside the entity they are reading.
    const std::shared_ptr<const Entity> entityHere(entityPointer.get(), [held = entityPointer](const Entity*) {});
    const std::size_t parentCount = layout.foreignKeys.size();
    int code;
    while ((code = query.step()) == SQLITE_ROW) {
        auto object = std::make_shared<detail::ObjectData>(entityHere, false);
        object->context = owner;
        object->state = ObjectState::persistent;
        object->rowId = query.integer(0);
        int column = 1;
        for (int attribute : layout.columnAttributes)
            object->values[size_t(attribute)] = readColumn(query, column++, entity.attributes[size_t(attribute)]);
        for (int attribute : layout.externalAttributes)
            object->loaded.set(size_t(attribute), false);
        // Parents are appended row after row: with two foreign keys and vectors that began empty,
        // the second parent of object 3 is parents[3 * 2 + 1]. The 0 for a missing parent keeps
        // these positions aligned.
        for (std::size_t i = 0; i < parentCount; ++i, ++column)
            rows.parents.push_back(query.isNull(column) ? 0 : query.integer(column));
        rows.objects.push_back(std::move(object));
    }
    // The result stays in `code`, so the statement is reset after a failure too. Rows read before
    // the failure remain in `rows`.
    query.reset();
    if (code != SQLITE_DONE)
        return database.error(code, QStringLiteral("The records could not be read"));
    return success();
}

} // namespace platform::store
