// How one entity lies in the file: its table and columns.
#pragma once

#include "platform/store/Schema.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::store {

// How one entity lies in the file: a table named after the entity with the
// row id "_pk", one column per attribute, one column per to-one relationship
// (the destination's row id), and a side table "<Entity>.<attribute>" for each
// attribute kept in external storage.
struct TableLayout {
    QString table;
    std::vector<int> columnAttributes; // attributes stored in the row, in order
    std::vector<int> foreignKeys;      // to-one relationships, in order
    std::vector<int> externalAttributes;

    static TableLayout of(const Entity& entity);

    int columnCount() const { return int(columnAttributes.size() + foreignKeys.size()); }
    QString sideTable(const Entity& entity, int attribute) const;

    // SELECT "_pk", columns..., foreign keys... in row order.
    QString selectAllSql(const Entity& entity) const;
    // The same for the rows whose row ids lie between ?1 and ?2, both included.
    QString selectRangeSql(const Entity& entity) const;
    // SELECT min("_pk"), max("_pk").
    QString rowIdBoundsSql() const;
    QString insertSql(const Entity& entity) const;
    QString updateSql(const Entity& entity) const;
    QString deleteSql() const;
    QString countSql() const;

    // The statements that make the table, its indexes and side tables.
    QStringList createSql(const Entity& entity, const Schema& schema) const;
    // Column names a file must have for this entity to be read.
    QStringList requiredColumns(const Entity& entity) const;
};

QString columnType(AttributeType type);

} // namespace platform::store
