/*
 * Turns an entity of the schema into the SQL for its tables. of() sorts the positions of
 * attributes and relationships into three lists, which hold only for the entity they came from, so
 * later calls must pass that same entity. requiredColumns() fixes one column order, which the
 * select, insert and update texts follow, so values have to be bound and read by position in that
 * order. External attributes are absent from those texts: they live in side tables, made by
 * createSql().
 */
#include "platform/store/TableLayout.h"

#include "platform/store/Statement.h"

namespace platform::store {

namespace {
const QString rowIdColumn = QStringLiteral("_pk");
} // namespace

QString columnType(AttributeType type) {
    switch (type) {
    case AttributeType::text:
    case AttributeType::uuid:
        return QStringLiteral("TEXT");
    case AttributeType::boolean:
    case AttributeType::integer:
        return QStringLiteral("INTEGER");
    case AttributeType::real:
    case AttributeType::date:
        return QStringLiteral("REAL");
    case AttributeType::bytes:
        return QStringLiteral("BLOB");
    }
    // Reached only by a value outside the enumerators; with no default label, the compiler can
    // warn about one left unhandled.
    return QStringLiteral("BLOB");
}

TableLayout TableLayout::of(const Entity& entity) {
    TableLayout layout;
    layout.table = entity.name;
    for (size_t i = 0; i < entity.attributes.size(); ++i) {
        // With title inline and body external, columnAttributes becomes {0} and externalAttributes
        // {1}.
        if (entity.attributes[i].externalStorage)
            layout.externalAttributes.push_back(int(i));
        else
            layout.columnAttributes.push_back(int(i));
    }
    for (size_t i = 0; i < entity.relationships.size(); ++i) {
        if (!entity.relationships[i].toMany)
            layout.foreignKeys.push_back(int(i));
    }
    return layout;
}

QString TableLayout::sideTable(const Entity& entity, int attribute) const {
    return table + QLatin1Char('.') + entity.attributes[size_t(attribute)].name;
}

// Row id first, then inline attributes, then to-one relationships. The check of an existing file
// uses this list too, so a name added here refuses files without that column.
QStringList TableLayout::requiredColumns(const Entity& entity) const {
    QStringList columns{rowIdColumn};
    for (int attribute : columnAttributes)
        columns << entity.attributes[size_t(attribute)].name;
    for (int relationship : foreignKeys)
        columns << entity.relationships[size_t(relationship)].name;
    return columns;
}

QString TableLayout::selectAllSql(const Entity& entity) const {
    QStringList columns;
    for (const QString& column : requiredColumns(entity))
        columns << quoted(column);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(u','), quoted(table), quoted(rowIdColumn));
}

QString TableLayout::selectRangeSql(const Entity& entity) const {
    QStringList columns;
    for (const QString& column : requiredColumns(entity))
        columns << quoted(column);
    // Both bounds are included: 5 and 8 give the rows with ids 5 to 8.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ?1 AND ?2 ORDER BY %3")
        .arg(columns.join(u','), quoted(table), quoted(rowIdColumn));
}

// Each bound in a query of its own: the engine finds a lone min() or max()
// at one end of the row id order, but scans the whole table for both at once.
QString TableLayout::rowIdBoundsSql() const {
    // An empty table still gives one row, with both values null.
    return QStringLiteral("SELECT (SELECT min(%1) FROM %2), (SELECT max(%1) FROM %2)")
        .arg(quoted(rowIdColumn), quoted(table));
}

QString TableLayout::insertSql(const Entity& entity) const {
    QStringList columns = requiredColumns(entity);
    // Left out so that the engine assigns the row id.
    columns.removeFirst();
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << quoted(column);
        marks << QStringLiteral("?");
    }
    // SQLite does not accept an empty column list.
    if (names.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u','));
}

QString TableLayout::updateSql(const Entity& entity) const {
    QStringList columns = requiredColumns(entity);
    columns.removeFirst();
    QStringList assignments;
    for (const QString& column : columns)
        assignments << quoted(column) + QStringLiteral("=?");
    // UPDATE needs an assignment; setting the row id to itself changes nothing and keeps the
    // statement valid.
    if (assignments.isEmpty())
        assignments << quoted(rowIdColumn) + QStringLiteral("=") + quoted(rowIdColumn);
    // The row id is the last parameter: after the columns title and folder it is the third.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
        .arg(quoted(table), assignments.join(u','), quoted(rowIdColumn));
}

QString TableLayout::deleteSql() const {
    return QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoted(table), quoted(rowIdColumn));
}

QString TableLayout::countSql() const {
    return QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table));
}

QStringList TableLayout::createSql(const Entity& entity, const Schema& schema) const {
    // AUTOINCREMENT keeps the id of a deleted row from being given out again.
    QStringList definitions{quoted(rowIdColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (int index : columnAttributes) {
        const Attribute& attribute = entity.attributes[size_t(index)];
        definitions << quoted(attribute.name) + QLatin1Char(' ') + columnType(attribute.type) +
                           (attribute.optional ? QString() : QStringLiteral(" NOT NULL"));
    }
    QStringList indexes;
    for (int index : foreignKeys) {
        const Relationship& relationship = entity.relationships[size_t(index)];
        // This table may not exist yet, which SQLite allows when creating a reference. Being
        // deferred, the reference is checked at commit, so a transaction may write parent and
        // child in either order.
        const QString destination = schema.entities()[size_t(relationship.destinationIndex)]->name;
        // Deleting a parent row never takes children with it at this level: the
        // context deletes children as they are linked at the time of the delete.
        definitions << quoted(relationship.name) + QStringLiteral(" INTEGER REFERENCES ") + quoted(destination) +
                           QLatin1Char('(') + quoted(rowIdColumn) +
                           QStringLiteral(") ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED");
        // Without the index, deleting a parent row would scan this whole table for its children.
        indexes << QStringLiteral("CREATE INDEX %1 ON %2(%3)")
                       .arg(quoted(table + QLatin1Char('.') + relationship.name), quoted(table),
                            quoted(relationship.name));
    }
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), definitions.join(u','))};
    statements << indexes;
    for (int index : externalAttributes) {
        const Attribute& attribute = entity.attributes[size_t(index)];
        // A side row has the row id of its record, so a record holds at most one value per
        // external attribute, and deleting the record deletes it. The value cannot be null, so an
        // absent one has to be an absent row.
        statements << QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY REFERENCES %3(%2) ON DELETE CASCADE "
                                     "DEFERRABLE INITIALLY DEFERRED, \"value\" %4 NOT NULL)")
                          .arg(quoted(sideTable(entity, index)), quoted(rowIdColumn), quoted(table),
                               columnType(attribute.type));
    }
    return statements;
}

} // namespace platform::store
