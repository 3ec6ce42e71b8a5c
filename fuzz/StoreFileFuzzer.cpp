// Feeds arbitrary bytes to the check that runs before a store file is opened
// for writing. The first byte chooses the shape of the input: the rest is a
// database alone, or split into a database and a rollback journal or a
// write-ahead log beside it, as a writer killed in a transaction or before a
// checkpoint leaves them, so that their recovery is fuzzed too. Whatever the bytes, the
// check answers with a state or an error that names the file, and a file it
// passes opens as a store.
#include "fuzz/FuzzSupport.h"
#include "platform/store/Container.h"
#include "platform/store/StoreFileCheck.h"
#include "records/StoreSchema.h"

#include <QDir>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzzsupport::scratch().filePath(QStringLiteral("Wayvista.store"));
    static const platform::store::Schema schema = records::StoreSchema::schema();
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzsupport::bytes(data + 1, size - 1);
    const char* const beside[] = {nullptr, "-journal", "-wal", nullptr};
    const char* const besideSuffix = beside[data[0] & 3];
    const qsizetype split = besideSuffix ? rest.size() / 2 : rest.size();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    fuzzsupport::writeFile(path, rest.left(split));
    if (besideSuffix)
        fuzzsupport::writeFile(path + QLatin1String(besideSuffix), rest.mid(split));

    const auto state = platform::store::checkStoreFile(schema, path);
    if (!state.ok()) {
        fuzzsupport::check(state.error().message.contains(QDir::toNativeSeparators(path)));
        return 0;
    }
    // A file the check passes opens for writing.
    platform::store::Configuration configuration;
    configuration.filePath = path;
    const auto container = platform::store::Container::open(schema, configuration);
    if (!container.ok())
        std::fprintf(stderr, "%s\n", qPrintable(container.error().message));
    fuzzsupport::check(container.ok());
    return 0;
}
