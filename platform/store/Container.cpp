#include "platform/store/Container.h"

namespace platform::store {

Result<std::unique_ptr<Container>> Container::open(const Schema& schema, const Configuration& configuration) {
    if (configuration.syncWithPrivateDatabase)
        return StoreError{StoreError::Kind::unsupported,
                          QStringLiteral("Syncing with a private cloud database is not available on this system.")};
    auto database = configuration.storage == Configuration::Storage::inMemory ? Database::openInMemory(schema)
                    : configuration.readOnly ? Database::openFileForReading(schema, configuration.filePath)
                                             : Database::openFile(schema, configuration.filePath);
    if (!database)
        return database.error();
    return std::unique_ptr<Container>(new Container(schema, configuration, std::move(database).value()));
}

Container::Container(Schema schema, Configuration configuration, std::shared_ptr<Database> database)
    : m_schema(std::move(schema)), m_configuration(std::move(configuration)), m_database(std::move(database)),
      m_mainContext(std::make_unique<Context>(m_database, m_schema)) {}

Container::~Container() = default;

std::unique_ptr<Context> Container::makeContext() const {
    return std::make_unique<Context>(m_database, m_schema);
}

} // namespace platform::store
