// Opens the store file for a schema, and the sync it offers (none).
#pragma once

#include "platform/store/Context.h"
#include "platform/store/Database.h"
#include "platform/store/Result.h"
#include "platform/store/Schema.h"

#include <QString>

#include <memory>

namespace platform::store {

struct Configuration {
    enum class Storage { onDisk, inMemory };

    Storage storage = Storage::onDisk;
    QString filePath; // on disk only
    // Sync with the user's private cloud database. This system has no such
    // service: a configuration that asks for it cannot be opened.
    bool syncWithPrivateDatabase = false;
    // On disk only: the file is read and never written, nor anything beside
    // it; every save is refused. For a store that cannot be written.
    bool readOnly = false;
};

// An open store with its main context.
class Container {
  public:
    static Result<std::unique_ptr<Container>> open(const Schema& schema, const Configuration& configuration);

    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    const Schema& schema() const { return m_schema; }
    const Configuration& configuration() const { return m_configuration; }
    Context& mainContext() { return *m_mainContext; }
    // Another context over the same connection, for work kept apart from the
    // main one.
    std::unique_ptr<Context> makeContext() const;
    // The side tables of large values ("VisitPhoto.imageData") found damaged
    // when the file was opened. The store opens all the same: their values
    // read as absent, and the objects that own them can still be deleted.
    QStringList damagedParts() const { return m_database->damagedParts(); }

  private:
    Container(Schema schema, Configuration configuration, std::shared_ptr<Database> database);

    Schema m_schema;
    Configuration m_configuration;
    std::shared_ptr<Database> m_database;
    std::unique_ptr<Context> m_mainContext;
};

} // namespace platform::store
