/*
 * Holds a working set of objects over one database, with one object per stored row, kept per
 * entity in a map by row id beside lists of pending inserts and deletions. A fetch reads an
 * entity's rows on first use, parents before children, registers them and then links both sides.
 * Inserting and deleting touch memory alone: they move objects between those lists, edit links and
 * note changed objects for a later save. Rollback reads the stored rows again before it alters
 * anything, then puts the same objects back to their stored values and rebuilds the links.
 */
#include "platform/store/Context.h"

#include "platform/store/RowReading.h"
#include "platform/store/SharedJobs.h"
#include "platform/store/StoreLogging.h"

#include <QDebug>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>

namespace platform::store {

using detail::ObjectData;

namespace {

StoreError misuse(const QString& message) {
    return {StoreError::Kind::invalidArgument, message};
}

// Matches by address and keeps the order of the remaining members; an object that is not in the
// list leaves it unchanged. The list may hold a strong reference, so the caller keeps one of its
// own while it still uses the object.
void eraseMember(std::vector<std::shared_ptr<ObjectData>>& members, const ObjectData* object) {
    members.erase(std::remove_if(members.begin(), members.end(), [&](const auto& m) { return m.get() == object; }),
                  members.end());
}

} // namespace

Context::Context(std::shared_ptr<Database> database, Schema schema, QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_schema(std::move(schema)) {
    // m_entities runs parallel to m_schema.entities(): one index serves both, and relationships
    // name their destination by it. The vector does not grow after this loop, so references to an
    // EntityState stay valid through nested loads.
    for (const auto& entity : m_schema.entities()) {
        EntityState state;
        state.layout = TableLayout::of(*entity);
        m_entities.push_back(std::move(state));
    }
}

Context::~Context() {
    // Handles may outlive the context; they keep their values but can no
    // longer read from the store.
    for (EntityState& state : m_entities) {
        // The state is left as it was. A null context with a state other than unattached is how
        // insert() later recognises an object whose context was closed.
        for (auto& [rowId, object] : state.registered)
            object->context = nullptr;
        for (auto& object : state.inserted)
            object->context = nullptr;
        for (auto& object : state.deleted)
            object->context = nullptr;
    }
}

// Compares addresses, not names, so an equal entity from another schema instance gives -1.
// insertGraph checks for that; markDeleted and readExternal use the result as an index directly
// and so need an object that already belongs to this context.
int Context::indexOf(const Entity& entity) const {
    const auto& entities = m_schema.entities();
    for (size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].get() == &entity)
            return int(i);
    }
    return -1;
}

Status Context::ensureLoaded(int entityIndex) {
    EntityState& state = m_entities[size_t(entityIndex)];
    // The loading test ends the recursion when an entity is reached again through its own parents,
    // for example one that is its own parent. Success then means that the read is under way, not
    // that its rows are registered.
    if (state.loaded || state.loading)
        return success();
    const Entity& entity = *m_schema.entities()[size_t(entityIndex)];
    // Must be cleared on each way out: a flag left set would make later calls report success with
    // nothing read.
    state.loading = true;
    // Parents first, so that every row can be linked as it is read.
    for (int relationship : state.layout.foreignKeys) {
        // Parents read before a failure stay loaded; the failed entity can be tried again later.
        const Status parents = ensureLoaded(entity.relationships[size_t(relationship)].destinationIndex);
        if (!parents) {
            state.loading = false;
            return parents;
        }
    }

    auto statement = m_database->statement(state.layout.selectAllSql(entity));
    if (!statement) {
        state.loading = false;
        return statement.error();
    }
    ReadRows rows;
    const Status read =
        readRows(*m_database, **statement, m_schema.entities()[size_t(entityIndex)], state.layout, this, rows);
    state.loading = false;
    if (!read)
        return read;
    // Only a complete read joins the context.
    joinReadRows(entityIndex, std::move(rows));
    return success();
}

// The ids in rows.parents lie flat, parentCount for each object, so those of object r start at r *
// parentCount. Objects and ids must therefore be moved and trimmed together.
void Context::joinReadRows(int entityIndex, ReadRows rows) {
    EntityState& state = m_entities[size_t(entityIndex)];
    const std::size_t parentCount = state.layout.foreignKeys.size();
    if (!state.registered.empty()) {
        // Rows saved from this context before their kind was read: those
        // objects are already here.
        std::size_t kept = 0;
        // Closes the gaps in place, keeping the object already registered, with its unsaved
        // changes, over the one just read. With two parents per row and row 1 of 0..2 already
        // here, row 2 moves to slot 1, its ids move from 4..5 to 2..3, and the lists shrink to 2
        // objects and 4 ids.
        for (std::size_t r = 0; r < rows.objects.size(); ++r) {
            if (state.registered.count(rows.objects[r]->rowId))
                continue;
            rows.objects[kept] = std::move(rows.objects[r]);
            std::copy_n(rows.parents.begin() + std::ptrdiff_t(r * parentCount), parentCount,
                        rows.parents.begin() + std::ptrdiff_t(kept * parentCount));
            ++kept;
        }
        rows.objects.resize(kept);
        rows.parents.resize(kept * parentCount);
    }
    // A ready-made map, such as load() builds inside its jobs, is taken over whole when nothing is
    // registered and it covers each row read. After the trimming above it would still hold the
    // rows left out, so the non-empty case goes row by row.
    if (state.registered.empty() && rows.byRowId.size() == rows.objects.size()) {
        state.registered = std::move(rows.byRowId);
    } else {
        // Rows come in row id order, so each one joins the identity map at its end.
        for (const std::shared_ptr<ObjectData>& object : rows.objects)
            state.registered.emplace_hint(state.registered.end(), object->rowId, object);
    }
    // Linking follows registering, so that an entity that is its own parent finds its rows in the
    // map.
    for (std::size_t i = 0; i < parentCount; ++i)
        linkReadRows(entityIndex, int(i), rows.objects, rows.parents);
    state.loaded = true;
}

// Links the rows just read to the parents their `key`-th foreign key names.
// Each parent's member list grows once, and parents are found in a table by
// row id when their ids are dense (as the store hands them out), else by
// halves in a sorted list; a parent not registered here stays unlinked.
//
// Many rows are linked with the thread pool's help, in two rounds whose
// parts touch objects of their own only: the children in parts of rows take
// their parents, then the parents in parts of parents take their children
// in row order. Only the reference counts are shared, and they are atomic.
void Context::linkReadRows(int entityIndex, int key, const std::vector<std::shared_ptr<ObjectData>>& rows,
                           const std::vector<qint64>& parents) {
    const Entity& entity = *m_schema.entities()[size_t(entityIndex)];
    const TableLayout& layout = m_entities[size_t(entityIndex)].layout;
    const std::size_t parentCount = layout.foreignKeys.size();
    const int relationshipIndex = layout.foreignKeys[size_t(key)];
    const Relationship& relationship = entity.relationships[size_t(relationshipIndex)];
    const auto& registered = m_entities[size_t(relationship.destinationIndex)].registered;
    if (registered.empty())
        return;

    // Points into the map's nodes, which stay put as long as nothing is inserted or erased during
    // the linking. Map order makes candidateIds ascending, which front(), back() and the binary
    // search below rely on.
    std::vector<const std::shared_ptr<ObjectData>*> candidates;
    std::vector<qint64> candidateIds;
    candidates.reserve(registered.size());
    candidateIds.reserve(registered.size());
    for (const auto& [rowId, object] : registered) {
        candidateIds.push_back(rowId);
        candidates.push_back(&object);
    }
    // Distances between row ids are taken unsigned: a file may hold ids at
    // both ends of their range, whose signed difference overflows.
    const qint64 lowest = candidateIds.front();
    const auto above = [lowest](qint64 rowId) { return quint64(rowId) - quint64(lowest); };
    const quint64 span = above(candidateIds.back());
    std::vector<int> byRowId;
    // The table takes at most four slots per candidate. Ids 10, 11 and 13 have span 3, below 12,
    // and give the table 0, 1, -1, 2; ids 1 and 1000 have span 999, not below 8, so the table
    // stays empty and find() searches the sorted list.
    if (span < quint64(candidateIds.size()) * 4) {
        byRowId.assign(std::size_t(span) + 1, -1);
        for (std::size_t c = 0; c < candidateIds.size(); ++c)
            byRowId[std::size_t(above(candidateIds[c]))] = int(c);
    }
    // Returns a position in candidates, or -1 for no parent. Id 0 stands for an empty foreign key.
    // With ids 10, 11 and 13, id 12 meets the -1 in the gap and id 14 lies at distance 4, beyond
    // the span of 3.
    const auto find = [&](qint64 rowId) -> int {
        if (rowId == 0)
            return -1;
        if (!byRowId.empty())
            return rowId < lowest || above(rowId) > span ? -1 : byRowId[std::size_t(above(rowId))];
        const auto at = std::lower_bound(candidateIds.begin(), candidateIds.end(), rowId);
        return at != candidateIds.end() && *at == rowId ? int(at - candidateIds.begin()) : -1;
    };

    constexpr std::size_t rowsPerPart = 512;
    // Rounds up and caps at the pool's thread count: 1300 rows give (1300 + 511) / 512 = 3 parts
    // if the pool allows that many. No rows give 0 parts, which inParts runs as a single part 0
    // and slice divides as one.
    const int parts =
        int(std::min<std::size_t>((rows.size() + rowsPerPart - 1) / rowsPerPart,
                                  std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()))));
    const auto inParts = [parts](const std::function<void(int)>& part) {
        if (parts <= 1)
            part(0);
        else
            runSharedJobs(parts, part);
    };
    // Half-open ranges that meet without overlap and cover the whole count: 10 items in 3 parts
    // give 0..3, 3..6 and 6..10.
    const auto slice = [parts](std::size_t count, int part) {
        return std::pair(count * std::size_t(part) / std::size_t(std::max(parts, 1)),
                         count * std::size_t(part + 1) / std::size_t(std::max(parts, 1)));
    };

    // Each job writes its own elements, which separate ints allow without a lock. The second round
    // reads the whole vector, so the first must be finished before it starts.
    std::vector<int> parentOf(rows.size());
    inParts([&](int part) {
        const auto [begin, end] = slice(rows.size(), part);
        for (std::size_t r = begin; r < end; ++r) {
            parentOf[r] = find(parents[r * parentCount + std::size_t(key)]);
            // The child's link to its parent is weak, while the parent's member list holds its
            // children strongly, so linked objects do not keep each other alive in a circle.
            if (parentOf[r] >= 0)
                rows[r]->links[std::size_t(relationshipIndex)].target = *candidates[std::size_t(parentOf[r])];
        }
    });
    const auto inverse = std::size_t(relationship.inverseIndex);
    // Split by parents, because rows from different parts can share one parent and would then
    // append to the same list. Each part scans all of parentOf and handles just the parents in its
    // own range.
    inParts([&](int part) {
        const auto [first, last] = slice(candidates.size(), part);
        std::vector<int> children(last - first, 0);
        for (const int parent : parentOf) {
            if (parent >= 0 && std::size_t(parent) >= first && std::size_t(parent) < last)
                ++children[std::size_t(parent) - first];
        }
        // Space is reserved on top of the members already there, such as children saved from this
        // context earlier, and the new ones are appended after them. In the range 4..8, three
        // children of parent 5 are counted in children[1].
        for (std::size_t c = first; c < last; ++c) {
            if (children[c - first] > 0) {
                auto& members = (*candidates[c])->links[inverse].members;
                members.reserve(members.size() + std::size_t(children[c - first]));
            }
        }
        // Going through the rows in order, rather than parent by parent, keeps each member list in
        // row order.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int parent = parentOf[r];
            if (parent >= 0 && std::size_t(parent) >= first && std::size_t(parent) < last)
                (*candidates[std::size_t(parent)])->links[inverse].members.push_back(rows[r]);
        }
    });
}

// Loads every entity that a delete of `entityIndex` can cascade into, so that
// the delete itself cannot fail halfway.
Status Context::ensureCascadeLoaded(int entityIndex) {
    // Stops cascades that lead back to an entity already handled.
    std::set<int> seen;
    std::vector<int> pending{entityIndex};
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        if (!seen.insert(current).second)
            continue;
        for (const Relationship& relationship : m_schema.entities()[size_t(current)]->relationships) {
            if (!relationship.toMany)
                continue;
            // Nullify destinations are loaded too, since markDeleted must clear the link in each
            // child. Their own relationships are not followed: if A cascades to B and B nullifies
            // C, both B and C are read, but nothing beyond C on that path.
            if (Status loaded = ensureLoaded(relationship.destinationIndex); !loaded)
                return loaded;
            if (relationship.deleteRule == DeleteRule::cascade)
                pending.push_back(relationship.destinationIndex);
        }
    }
    return success();
}

// Fills one value on demand. The function returns nothing, so a failure is logged and the loaded
// bit stays as it was, which keeps the value from passing as read.
void Context::readExternal(ObjectData& object, int attribute) {
    const EntityState& state = m_entities[size_t(indexOf(*object.entity))];
    // A table name cannot be bound as a parameter, so it is quoted into the text; the row id is
    // bound.
    const QString sql = QStringLiteral("SELECT \"value\" FROM %1 WHERE \"_pk\"=?")
                            .arg(quoted(state.layout.sideTable(*object.entity, attribute)));
    auto statement = m_database->statement(sql);
    if (!statement) {
        qCWarning(storeLog, "%s", qPrintable(statement.error().message));
        return;
    }
    Statement& query = **statement;
    query.bindInteger(1, object.rowId);
    const int code = query.step();
    if (code == SQLITE_ROW) {
        object.values[size_t(attribute)] = readColumn(query, 0, object.entity->attributes[size_t(attribute)]);
        object.loaded.set(size_t(attribute), true);
    } else if (code == SQLITE_DONE) {
        // No row in the side table means an empty value, and that counts as loaded.
        object.values[size_t(attribute)] = Value{};
        object.loaded.set(size_t(attribute), true);
    } else {
        qCWarning(storeLog, "%s",
                  qPrintable(m_database->error(code, QStringLiteral("A stored value could not be read")).message));
    }
    // The column has to be read before this, as its data ends with the reset; leaving the query
    // open would keep SQLite's read going.
    query.reset();
}

Status Context::insert(const Model& object) {
    if (object.isNull())
        return success();
    const auto& data = object.data();
    if (data->context && data->context != this)
        return misuse(QStringLiteral("The object belongs to another context."));
    // Stands before the deleted test, so an object deleted in a context that has since closed is
    // reported as belonging to a closed one.
    if (!data->context && data->state != ObjectState::unattached)
        return misuse(QStringLiteral("The object belongs to a context that was closed."));
    if (data->state == ObjectState::deleted)
        return misuse(QStringLiteral("A deleted object cannot be inserted again."));
    // What remains here is already inserted or stored in this context, so there is nothing to do.
    if (data->state != ObjectState::unattached)
        return success();
    return insertGraph(data);
}

// Inserts an object and every object in no context that is linked to it.
Status Context::insertGraph(const std::shared_ptr<ObjectData>& root) {
    // Collects first and changes afterwards: an entity outside the schema, found anywhere in the
    // graph, is reported before any object has been altered.
    std::vector<std::shared_ptr<ObjectData>> graph;
    std::vector<std::shared_ptr<ObjectData>> pending{root};
    std::set<const ObjectData*> seen;
    while (!pending.empty()) {
        auto current = pending.back();
        pending.pop_back();
        // Skips empty links, objects met before (parent and child point at each other) and objects
        // that are already in a context; the walk does not go on through those.
        if (!current || current->state != ObjectState::unattached || !seen.insert(current.get()).second)
            continue;
        if (indexOf(*current->entity) < 0)
            return misuse(QStringLiteral("%1 is not part of this store's schema.").arg(current->entity->name));
        graph.push_back(current);
        // The last object queued is taken first, so a new root with new, otherwise unlinked
        // members a and b is inserted as root, b, a, which is also their order in an unsorted
        // fetch.
        for (auto& link : current->links) {
            pending.push_back(link.target.lock());
            pending.insert(pending.end(), link.members.begin(), link.members.end());
        }
    }
    for (auto& object : graph) {
        object->context = this;
        object->state = ObjectState::inserted;
        m_entities[size_t(indexOf(*object->entity))].inserted.push_back(object);
    }
    return success();
}

Status Context::deleteObject(const Model& object) {
    if (object.isNull())
        return success();
    const auto& data = object.data();
    // Also catches an object that was not inserted anywhere, as its context is null.
    if (data->context != this)
        return misuse(QStringLiteral("The object to delete is not in this context."));
    if (data->state == ObjectState::deleted)
        return success();
    // All reading that can fail happens here, before the first object is marked, which is why
    // markDeleted needs no result.
    if (Status loaded = ensureCascadeLoaded(indexOf(*data->entity)); !loaded)
        return loaded;
    markDeleted(data);
    return success();
}

void Context::markDeleted(const std::shared_ptr<ObjectData>& object) {
    if (object->state == ObjectState::deleted)
        return;
    EntityState& state = m_entities[size_t(indexOf(*object->entity))];
    // An unsaved object simply leaves the insert list, as the store has no row to delete. A stored
    // one joins the delete list but also stays registered, so fetches filter it out and rollback
    // can revive the same object.
    if (object->state == ObjectState::inserted)
        eraseMember(state.inserted, object.get());
    else
        state.deleted.push_back(object);
    // Set before the links are followed, so a cascade that comes back to this object stops at the
    // first test.
    object->state = ObjectState::deleted;

    const Entity& entity = *object->entity;
    for (size_t r = 0; r < entity.relationships.size(); ++r) {
        const Relationship& relationship = entity.relationships[r];
        auto& link = object->links[r];
        if (relationship.toMany) {
            // The members as they are linked now; a cascade removes each one
            // from this list as it goes.
            const auto members = link.members;
            // The copied list also holds the members alive while the live one lets go of them.
            for (const auto& member : members) {
                if (relationship.deleteRule == DeleteRule::cascade) {
                    markDeleted(member);
                } else {
                    // The link is stored as a foreign key in the child's row, so it is the child
                    // that counts as changed.
                    member->links[size_t(relationship.inverseIndex)].target.reset();
                    noteChanged(member);
                }
            }
            link.members.clear();
        } else if (auto parent = link.target.lock()) {
            // The parent is not noted as changed, since its member list is derived from the
            // children's keys. In a cascade this is the step that takes the child out of its
            // parent's live list.
            eraseMember(parent->links[size_t(relationship.inverseIndex)].members, object.get());
            link.target.reset();
        }
    }
}

void Context::noteChanged(const std::shared_ptr<ObjectData>& object) {
    // Inserted objects are pending already and deleted ones have no values left to update. The
    // flag keeps an object from entering m_changed twice without a search.
    if (object->state != ObjectState::persistent || object->changed)
        return;
    object->changed = true;
    m_changed.push_back(object);
}

Result<std::vector<Model>> Context::fetch(const QString& entityName, const std::optional<SortDescriptor>& sort) {
    const int index = m_schema.entityIndex(entityName);
    if (index < 0)
        return misuse(QStringLiteral("The store has no entity %1.").arg(entityName));
    int sortAttribute = -1;
    if (sort) {
        sortAttribute = m_schema.entities()[size_t(index)]->attributeIndex(sort->attribute);
        if (sortAttribute < 0)
            return misuse(QStringLiteral("%1 has no attribute %2 to sort by.").arg(entityName, sort->attribute));
    }
    if (Status loaded = ensureLoaded(index); !loaded)
        return loaded.error();

    const EntityState& state = m_entities[size_t(index)];
    std::vector<Model> result;
    // An upper bound, as registered still contains objects marked deleted.
    result.reserve(state.registered.size() + state.inserted.size());
    for (const auto& [rowId, object] : state.registered) {
        if (object->state != ObjectState::deleted)
            result.emplace_back(object);
    }
    for (const auto& object : state.inserted)
        result.emplace_back(object);
    if (sortAttribute >= 0) {
        const bool ascending = sort->ascending;
        // Descending order turns the comparison round instead of reversing the result, so equal
        // values keep their row order: rows 1, 2, 3 with values 5, 7, 5 come out as 2, 1, 3.
        const auto before = [&](const Model& a, const Model& b) {
            const int order = compareValues(a.value(sortAttribute), b.value(sortAttribute));
            return ascending ? order < 0 : order > 0;
        };
        // Rows are mostly stored in the order asked for (oldest first), and a
        // check is cheaper than a sort that would move nothing.
        if (!std::is_sorted(result.begin(), result.end(), before))
            std::stable_sort(result.begin(), result.end(), before);
    }
    return result;
}

// Counts without loading the entity: in memory when it is already loaded, otherwise by a query
// corrected with the pending changes.
Result<int> Context::fetchCount(const QString& entityName) {
    const int index = m_schema.entityIndex(entityName);
    if (index < 0)
        return misuse(QStringLiteral("The store has no entity %1.").arg(entityName));
    const EntityState& state = m_entities[size_t(index)];
    if (state.loaded) {
        int count = int(state.inserted.size());
        for (const auto& [rowId, object] : state.registered)
            count += object->state != ObjectState::deleted ? 1 : 0;
        return count;
    }
    // Only objects saved from here can be deleted before their kind is read.
    auto statement = m_database->statement(state.layout.countSql());
    if (!statement)
        return statement.error();
    Statement& query = **statement;
    const int code = query.step();
    // Taken before the reset, which ends access to the row.
    const qint64 stored = code == SQLITE_ROW ? query.integer(0) : 0;
    query.reset();
    if (code != SQLITE_ROW)
        return m_database->error(code, QStringLiteral("The records could not be counted"));
    // The delete list holds stored rows alone, because markDeleted drops unsaved objects from the
    // insert list. Ten stored, two inserted and one deleted give 11.
    return int(stored) + int(state.inserted.size()) - int(state.deleted.size());
}

bool Context::hasChanges() const {
    if (!m_changed.empty())
        return true;
    for (const EntityState& state : m_entities) {
        // An object inserted and deleted again before a save is in neither list.
        if (!state.inserted.empty() || !state.deleted.empty())
            return true;
    }
    return false;
}

} // namespace platform::store

namespace platform::store {

Status Context::rollback() {
    // One row as read: values paired with their attribute index, and parent row ids in the order
    // of layout.foreignKeys, with 0 for none.
    struct StoredRow {
        qint64 rowId = 0;
        std::vector<std::pair<int, Value>> values;
        std::vector<qint64> parents;
    };
    // Objects saved from here before their kind was ever read have changes to
    // drop too: read their kind (and its parents) in full first.
    for (size_t e = 0; e < m_entities.size(); ++e) {
        // The later passes skip entities that are not loaded, so without this step such objects
        // would keep their unsaved values.
        if (!m_entities[e].loaded && !m_entities[e].registered.empty()) {
            if (Status loaded = ensureLoaded(int(e)); !loaded)
                return loaded;
        }
    }
    // Read every loaded entity first, so that a failed read changes nothing.
    std::vector<std::vector<StoredRow>> stored(m_entities.size());
    for (size_t e = 0; e < m_entities.size(); ++e) {
        const EntityState& state = m_entities[e];
        if (!state.loaded)
            continue;
        const Entity& entity = *m_schema.entities()[e];
        auto statement = m_database->statement(state.layout.selectAllSql(entity));
        if (!statement)
            return statement.error();
        Statement& query = **statement;
        int code;
        while ((code = query.step()) == SQLITE_ROW) {
            StoredRow row;
            row.rowId = query.integer(0);
            // Column 0 is the row id, then come the column attributes, then the foreign keys. With
            // three attributes and two keys these are columns 1..3 and 4..5, so both loops must
            // follow the order of the select.
            int column = 1;
            for (int attribute : state.layout.columnAttributes)
                row.values.emplace_back(attribute, readColumn(query, column++, entity.attributes[size_t(attribute)]));
            for (size_t i = 0; i < state.layout.foreignKeys.size(); ++i, ++column)
                row.parents.push_back(query.isNull(column) ? 0 : query.integer(column));
            stored[e].push_back(std::move(row));
        }
        query.reset();
        // Anything but a regular end means a partial list, and rows missing from it would be taken
        // for removed ones below.
        if (code != SQLITE_DONE)
            return m_database->error(code, QStringLiteral("The records could not be read"));
    }

    for (size_t e = 0; e < m_entities.size(); ++e) {
        EntityState& state = m_entities[e];
        // Back in the unattached state with no context, these objects can be inserted again, here
        // or in another context. This runs before the loaded test because an unread entity can
        // have pending inserts too.
        for (auto& object : state.inserted) {
            for (auto& link : object->links) {
                link.target.reset();
                link.members.clear();
            }
            object->context = nullptr;
            object->state = ObjectState::unattached;
            object->changed = false;
        }
        state.inserted.clear();
        // Clearing the list loses nothing: the objects are still registered and are restored below
        // if their rows still exist.
        state.deleted.clear();
        if (!state.loaded)
            continue;

        // Values as stored; rows another context added join, rows it removed leave.
        const auto& entityPointer = m_schema.entities()[e];
        // Objects move from registered to this map as their rows turn up, so handles keep pointing
        // at the same object. With 1, 2, 3 registered and 2, 3, 4 stored, 2 and 3 move over, 4 is
        // created, and 1 is left behind and marked deleted.
        std::map<qint64, std::shared_ptr<ObjectData>> current;
        for (const StoredRow& row : stored[e]) {
            auto found = state.registered.find(row.rowId);
            std::shared_ptr<ObjectData> object;
            if (found != state.registered.end()) {
                // Copied before the erase, which destroys the map's own reference.
                object = found->second;
                state.registered.erase(found);
            } else {
                object = std::make_shared<ObjectData>(entityPointer, false);
                object->rowId = row.rowId;
                object->context = this;
            }
            object->state = ObjectState::persistent;
            object->changed = false;
            for (const auto& [attribute, value] : row.values)
                object->values[size_t(attribute)] = value;
            // Values in external storage are not part of the rows read above; clearing the bit
            // makes them unread again, for readExternal to fetch when asked.
            for (int attribute : state.layout.externalAttributes)
                object->loaded.set(size_t(attribute), false);
            object->externalChanged.fill(false);
            for (auto& link : object->links) {
                link.target.reset();
                link.members.clear();
            }
            current.emplace(row.rowId, std::move(object));
        }
        for (auto& [rowId, gone] : state.registered) {
            for (auto& link : gone->links) {
                link.target.reset();
                link.members.clear();
            }
            gone->state = ObjectState::deleted;
            gone->changed = false;
        }
        state.registered = std::move(current);
    }
    // The flags must fall together with the list: one left set would make noteChanged ignore later
    // changes to that object.
    for (auto& object : m_changed)
        object->changed = false;
    m_changed.clear();

    // Links as stored, children in stored order as a first read makes them.
    for (size_t e = 0; e < m_entities.size(); ++e) {
        EntityState& state = m_entities[e];
        if (!state.loaded)
            continue;
        for (const StoredRow& row : stored[e])
            linkToStoredParents(int(e), state.registered.at(row.rowId), row.parents);
    }
    return success();
}

// A parent that is not registered here (its kind never read) stays unlinked.
void Context::linkToStoredParents(int entityIndex, const std::shared_ptr<ObjectData>& object,
                                  std::span<const qint64> parentRowIds) {
    // Position i in parentRowIds belongs to foreignKeys[i]. With foreign keys {2, 5} and ids {0,
    // 7}, relationship 2 stays empty and relationship 5 is linked to row 7.
    const Entity& entity = *m_schema.entities()[size_t(entityIndex)];
    const TableLayout& layout = m_entities[size_t(entityIndex)].layout;
    for (size_t i = 0; i < parentRowIds.size(); ++i) {
        if (parentRowIds[i] == 0)
            continue;
        const Relationship& relationship = entity.relationships[size_t(layout.foreignKeys[i])];
        auto& parents = m_entities[size_t(relationship.destinationIndex)].registered;
        const auto parent = parents.find(parentRowIds[i]);
        if (parent == parents.end())
            continue;
        // Both sides are set together, as deletion relies on finding the child in its parent's
        // list. The caller empties the links beforehand; a second call for the same object would
        // list it twice.
        object->links[size_t(layout.foreignKeys[i])].target = parent->second;
        parent->second->links[size_t(relationship.inverseIndex)].members.push_back(object);
    }
}

} // namespace platform::store
