// Saving a context: every pending insert, change and deletion in one
// transaction. Row ids of new objects are only taken over once the
// transaction has committed, so a failed save leaves the context as it was.
#include "platform/store/Context.h"

#include <sqlite3.h>

#include <unordered_map>

namespace platform::store {

using detail::ObjectData;

// Scratch state of one save. Row ids given out inside the open transaction stay here and not in
// the objects, so a rollback only has to drop the plan. The raw pointers remain valid because the
// inserted lists hold the objects until applySaved clears them.
struct Context::SavePlan {
    std::unordered_map<const ObjectData*, qint64> newRowIds;
    struct Fixup {
        const ObjectData* object;
        int relationship;
    };
    std::vector<Fixup> fixups;

    // Gives 0 for a null object and for one that has no row so far. The object's own id comes
    // first; the plan is asked only for objects inserted by this save.
    qint64 rowIdOf(const ObjectData* object) const {
        if (!object)
            return 0;
        if (object->rowId != 0)
            return object->rowId;
        const auto found = newRowIds.find(object);
        return found == newRowIds.end() ? 0 : found->second;
    }
};

// Binds the row's columns and foreign keys from position 1. A link to an
// object that has no row yet is written later as a fix-up.
Status Context::bindRow(Statement& statement, const ObjectData& object, SavePlan& plan, bool recordFixups) {
    const EntityState& state = m_entities[size_t(indexOf(*object.entity))];
    int position = 1;
    for (int attribute : state.layout.columnAttributes)
        statement.bind(position++, object.values[size_t(attribute)]);
    for (int relationship : state.layout.foreignKeys) {
        const auto target = object.links[size_t(relationship)].target.lock();
        const qint64 rowId = plan.rowIdOf(target.get());
        // Suppose A links to B and A is written first: B has no id yet, so A's key is stored as
        // null and the pair is noted. An object that links to itself goes the same way, since its
        // own id is unknown until its row exists.
        if (target && rowId == 0 && recordFixups)
            plan.fixups.push_back({&object, relationship});
        if (rowId == 0)
            statement.bindNull(position++);
        else
            statement.bindInteger(position++, rowId);
    }
    return success();
}

// Replaces one side-table value. The row id is a parameter because a new object's own rowId stays
// 0 until applySaved. For an existing object the old row is deleted first, and an absent value
// then has no row at all.
Status Context::writeExternal(const ObjectData& object, qint64 rowId, int attribute, bool isNew) {
    const EntityState& state = m_entities[size_t(indexOf(*object.entity))];
    const QString table = quoted(state.layout.sideTable(*object.entity, attribute));
    const Value& value = object.values[size_t(attribute)];
    if (!isNew) {
        auto erase = m_database->statement(QStringLiteral("DELETE FROM %1 WHERE \"_pk\"=?").arg(table));
        if (!erase)
            return erase.error();
        (*erase)->bindInteger(1, rowId);
        if (const int code = (*erase)->step(); code != SQLITE_DONE)
            return m_database->error(code, QStringLiteral("The changes could not be saved"));
    }
    if (isAbsent(value))
        return success();
    auto insert = m_database->statement(QStringLiteral("INSERT INTO %1 (\"_pk\", \"value\") VALUES (?, ?)").arg(table));
    if (!insert)
        return insert.error();
    (*insert)->bindInteger(1, rowId);
    (*insert)->bind(2, value);
    if (const int code = (*insert)->step(); code != SQLITE_DONE)
        return m_database->error(code, QStringLiteral("The changes could not be saved"));
    return success();
}

Status Context::writeInserts(SavePlan& plan) {
    const auto& entities = m_schema.entities();
    for (size_t e = 0; e < entities.size(); ++e) {
        EntityState& state = m_entities[e];
        for (const auto& object : state.inserted) {
            auto statement = m_database->statement(state.layout.insertSql(*entities[e]));
            if (!statement)
                return statement.error();
            bindRow(**statement, *object, plan, true);
            if (const int code = (*statement)->step(); code != SQLITE_DONE)
                return m_database->error(code, QStringLiteral("The new records could not be saved"));
            // Must be read before writeExternal, whose inserts run on the same connection and can
            // change the last insert id. Noting it at once lets objects later in the loop link to
            // this row without a fix-up.
            const qint64 rowId = m_database->lastInsertRowId();
            plan.newRowIds[object.get()] = rowId;
            for (int attribute : state.layout.externalAttributes) {
                if (Status written = writeExternal(*object, rowId, attribute, true); !written)
                    return written;
            }
        }
    }
    // By now every inserted object has its id. If A became row 4 and B then row 5, this sets A's
    // key column to 5 where _pk is 4.
    for (const SavePlan::Fixup& fixup : plan.fixups) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2=? WHERE \"_pk\"=?")
                                .arg(quoted(fixup.object->entity->name),
                                     quoted(fixup.object->entity->relationships[size_t(fixup.relationship)].name));
        auto statement = m_database->statement(sql);
        if (!statement)
            return statement.error();
        const auto target = fixup.object->links[size_t(fixup.relationship)].target.lock();
        (*statement)->bindInteger(1, plan.rowIdOf(target.get()));
        (*statement)->bindInteger(2, plan.rowIdOf(fixup.object));
        if (const int code = (*statement)->step(); code != SQLITE_DONE)
            return m_database->error(code, QStringLiteral("The new records could not be linked"));
    }
    return success();
}

// Runs after the inserts, when links to new objects resolve through the plan. bindRow is therefore
// told not to record fix-ups, which nothing would write any more at this point.
Status Context::writeUpdates(SavePlan& plan) {
    for (const auto& object : m_changed) {
        if (object->state != ObjectState::persistent)
            continue;
        const EntityState& state = m_entities[size_t(indexOf(*object->entity))];
        auto statement = m_database->statement(state.layout.updateSql(*object->entity));
        if (!statement)
            return statement.error();
        // bindRow fills the placeholders from 1 on and the row id takes the one after them: with
        // three columns in all it is bound at 4.
        bindRow(**statement, *object, plan, false);
        (*statement)->bindInteger(state.layout.columnCount() + 1, object->rowId);
        if (const int code = (*statement)->step(); code != SQLITE_DONE)
            return m_database->error(code, QStringLiteral("The changed records could not be saved"));
        for (int attribute : state.layout.externalAttributes) {
            // A large value that was never read is not in memory, and writing it here could wipe
            // the stored one. The flag limits the rewrite to values that setValue replaced.
            if (!object->externalChanged[size_t(attribute)])
                continue;
            if (Status written = writeExternal(*object, object->rowId, attribute, false); !written)
                return written;
        }
    }
    return success();
}

// Comes after the inserts: while the deleted rows still occupy their ids, no new row can be given
// one of them. applySaved relies on that when it registers new objects before it erases the
// deleted ones.
Status Context::writeDeletes() {
    for (size_t e = 0; e < m_entities.size(); ++e) {
        const EntityState& state = m_entities[e];
        const Entity& entity = *m_schema.entities()[e];
        for (const auto& object : state.deleted) {
            for (int attribute : state.layout.externalAttributes) {
                const QString sql = QStringLiteral("DELETE FROM %1 WHERE \"_pk\"=?")
                                        .arg(quoted(state.layout.sideTable(entity, attribute)));
                auto side = m_database->statement(sql);
                if (!side)
                    return side.error();
                (*side)->bindInteger(1, object->rowId);
                if (const int code = (*side)->step(); code != SQLITE_DONE)
                    return m_database->error(code, QStringLiteral("The deletions could not be saved"));
            }
            auto statement = m_database->statement(state.layout.deleteSql());
            if (!statement)
                return statement.error();
            (*statement)->bindInteger(1, object->rowId);
            if (const int code = (*statement)->step(); code != SQLITE_DONE)
                return m_database->error(code, QStringLiteral("The deletions could not be saved"));
        }
    }
    return success();
}

void Context::applySaved(SavePlan& plan) {
    for (EntityState& state : m_entities) {
        for (auto& object : state.inserted) {
            // at() would throw for a missing entry, but writeInserts has recorded an id for each
            // object of this list before the commit.
            object->rowId = plan.newRowIds.at(object.get());
            object->state = ObjectState::persistent;
            object->externalChanged.fill(false);
            state.registered.emplace(object->rowId, object);
        }
        state.inserted.clear();
        for (auto& object : state.deleted)
            state.registered.erase(object->rowId);
        state.deleted.clear();
    }
    for (auto& object : m_changed) {
        object->changed = false;
        object->externalChanged.fill(false);
    }
    m_changed.clear();
}

// The first step that fails makes status false, which skips the later ones and leads to the
// rollback. Until applySaved the steps fill only the plan and leave the objects and the lists of
// pending work alone, so a later save starts from the same changes.
Status Context::save() {
    if (!hasChanges())
        return success();
    if (Status begun = m_database->begin(); !begun)
        return begun;
    SavePlan plan;
    Status status = writeInserts(plan);
    if (status)
        status = writeUpdates(plan);
    if (status)
        status = writeDeletes();
    if (status)
        status = m_database->commit();
    if (!status) {
        // The error text was taken from the connection when the step failed, so the rollback
        // cannot replace it.
        m_database->rollback();
        return status;
    }
    applySaved(plan);
    // Sent after applySaved, so listeners find the row ids in place and the saved work gone from
    // the pending lists.
    emit saved();
    return success();
}

} // namespace platform::store
