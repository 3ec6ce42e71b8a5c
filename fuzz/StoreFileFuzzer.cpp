// Feeds arbitrary bytes to the check that runs before a store file is opened
// for writing. The first byte chooses the shape of the input: the rest is a
// database alone, or split into a database and a rollback journal or a
// write-ahead log beside it, as a writer killed in a transaction or before a
// checkpoint leaves them, so that their recovery is fuzzed too. Whatever the bytes, the
// check answers with a state or an error that names the file, and a file it
// passes opens as a store or is left as it was.
#include "fuzz/FuzzSupport.h"
#include "platform/store/Container.h"
#include "platform/store/StoreFileCheck.h"
#include "records/StoreSchema.h"

#include <QDir>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    fuzzsupport::check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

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
    // A file the check passes opens for writing, or the open fails with an
    // error naming it and leaves it as the check left it (the engine can
    // still refuse to write a file it reads, such as one whose header asks
    // for a newer engine).
    const QByteArray checked = readFile(path);
    platform::store::Configuration configuration;
    configuration.filePath = path;
    const auto container = platform::store::Container::open(schema, configuration);
    if (!container.ok()) {
        fuzzsupport::check(container.error().message.contains(QDir::toNativeSeparators(path)));
        fuzzsupport::check(readFile(path) == checked);
    }
    return 0;
}
