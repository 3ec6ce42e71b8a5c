// The working set of objects over one store: fetches, changes, saves and rollbacks.
#pragma once

#include "platform/store/Database.h"
#include "platform/store/Model.h"
#include "platform/store/Result.h"
#include "platform/store/Schema.h"
#include "platform/store/TableLayout.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::store {

struct ReadRows;

struct SortDescriptor {
    QString attribute;
    bool ascending = true;
};

// The working set of objects over one store: one object per row (an identity
// map), pending inserts, changes and deletions, and saves that write them all
// in one transaction or none. Used from one thread.
//
// Rows are read a whole entity at a time, the first time that entity is
// fetched or reached through a relationship; values in external storage are
// read one by one when asked for.
class Context : public QObject {
    Q_OBJECT

  public:
    Context(std::shared_ptr<Database> database, Schema schema, QObject* parent = nullptr);
    ~Context() override;

    const Schema& schema() const { return m_schema; }

    // Adds a new object (and the new objects linked to it) to the context; it
    // is written at the next save. Inserting an object already here does
    // nothing.
    Status insert(const Model& object);
    // Deletes the object and, along cascade relationships, the objects linked
    // to it at this moment; objects linked by nullify relationships lose the
    // link. Written at the next save.
    Status deleteObject(const Model& object);

    // Every object of the entity as this context sees it: stored rows with
    // unsaved changes applied, then unsaved inserts, without deleted objects;
    // stably sorted when asked.
    Result<std::vector<Model>> fetch(const QString& entity, const std::optional<SortDescriptor>& sort = std::nullopt);
    Result<int> fetchCount(const QString& entity);
    // Reads every stored row of these entities, and of the entities they are
    // children of, that this context has not read yet, as fetches would. From
    // a store file the tables (and parts of the larger ones) are read side by
    // side on other threads, each on a read-only connection of its own, and
    // joined here; a part that could not be read that way is read again on
    // the context's own connection. A store in memory reads them one after
    // another. On failure the entities not yet read stay unread.
    Status load(const QStringList& entities);

    bool hasChanges() const;
    // Writes every pending change in one transaction. On failure nothing is
    // written and the changes stay pending.
    Status save();
    // Drops every pending insert, change and deletion: objects of the store
    // take their stored values and links again, and new objects leave the
    // context unlinked, as if never inserted. When the store cannot be read
    // the context is left as it was.
    Status rollback();

  signals:
    // After a save that wrote something.
    void saved();

  private:
    friend class Model;

    struct EntityState {
        TableLayout layout;
        bool loaded = false;
        bool loading = false;
        std::map<qint64, std::shared_ptr<detail::ObjectData>> registered;
        std::vector<std::shared_ptr<detail::ObjectData>> inserted;
        std::vector<std::shared_ptr<detail::ObjectData>> deleted;
    };

    int indexOf(const Entity& entity) const;
    Status ensureLoaded(int entity);
    // Makes the rows read of an entity whose parents are loaded part of the
    // context, linked to their parents, and marks the entity loaded.
    void joinReadRows(int entity, ReadRows rows);
    Status ensureCascadeLoaded(int entity);
    Status insertGraph(const std::shared_ptr<detail::ObjectData>& object);
    void markDeleted(const std::shared_ptr<detail::ObjectData>& object);
    void noteChanged(const std::shared_ptr<detail::ObjectData>& object);
    void readExternal(detail::ObjectData& object, int attribute);
    void linkReadRows(int entity, int key, const std::vector<std::shared_ptr<detail::ObjectData>>& rows,
                      const std::vector<qint64>& parents);
    // Links an object read from the store to the parents its foreign keys name.
    void linkToStoredParents(int entity, const std::shared_ptr<detail::ObjectData>& object,
                             std::span<const qint64> parentRowIds);

    // Saving, step by step, inside the transaction.
    struct SavePlan;
    Status writeInserts(SavePlan& plan);
    Status writeUpdates(SavePlan& plan);
    Status writeDeletes();
    Status writeExternal(const detail::ObjectData& object, qint64 rowId, int attribute, bool isNew);
    Status bindRow(Statement& statement, const detail::ObjectData& object, SavePlan& plan, bool recordFixups);
    void applySaved(SavePlan& plan);

    std::shared_ptr<Database> m_database;
    Schema m_schema;
    std::vector<EntityState> m_entities;
    std::vector<std::shared_ptr<detail::ObjectData>> m_changed;
};

} // namespace platform::store
