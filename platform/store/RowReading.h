// Reading an entity's rows into new objects, on whichever connection and thread.
#pragma once

#include "platform/store/Database.h"
#include "platform/store/ObjectData.h"
#include "platform/store/Result.h"
#include "platform/store/TableLayout.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace platform::store {

// The rows of one entity as read, in row id order, not yet in any context.
struct ReadRows {
    std::vector<std::shared_ptr<detail::ObjectData>> objects;
    // Each row's parent row ids (0 for none), the layout's foreign keys side by side.
    std::vector<qint64> parents;
    // The objects by row id, when the reader made the identity map's entries
    // too (on its own thread, so that joining them allocates nothing).
    std::map<qint64, std::shared_ptr<detail::ObjectData>> byRowId;

    void indexByRowId() {
        for (const auto& object : objects)
            byRowId.emplace_hint(byRowId.end(), object->rowId, object);
    }
};

// Row ids from `first` to `last`, both included.
struct RowRange {
    qint64 first = std::numeric_limits<qint64>::min();
    qint64 last = std::numeric_limits<qint64>::max();
};

// One column of the current row as the attribute's value: a null in a
// required attribute reads as the type's zero.
Value readColumn(const Statement& statement, int column, const Attribute& attribute);

// Reads the rows of `entity` in `range` from `statement` (the layout's
// selectRangeSql, or selectAllSql for every row), appending them to `rows`
// as stored objects of `owner`, which they join later. Touches nothing but
// the statement and the new objects, so it may run on any thread that owns
// the statement's connection.
Status readRows(Database& database, Statement& statement, const std::shared_ptr<const Entity>& entity,
                const TableLayout& layout, Context* owner, ReadRows& rows);

} // namespace platform::store
