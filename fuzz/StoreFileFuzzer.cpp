// Feeds arbitrary bytes to the check that runs before a store file is opened
// for writing. The first byte chooses the shape of the input: an odd one
// splits the rest into a database and a rollback journal beside it, so the
// rollback of an unfinished transaction is fuzzed too. Whatever the bytes, the
// check answers with a state or an error that names the file.
#include "fuzz/FuzzSupport.h"
#include "platform/store/StoreFileCheck.h"
#include "records/StoreSchema.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzzsupport::scratch().filePath(QStringLiteral("Wayvista.store"));
    static const platform::store::Schema schema = records::StoreSchema::schema();
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzsupport::bytes(data + 1, size - 1);
    const bool withJournal = data[0] & 1;
    const qsizetype split = withJournal ? rest.size() / 2 : rest.size();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    fuzzsupport::writeFile(path, rest.left(split));
    if (withJournal)
        fuzzsupport::writeFile(path + QStringLiteral("-journal"), rest.mid(split));

    const auto state = platform::store::checkStoreFile(schema, path);
    if (!state.ok())
        fuzzsupport::check(state.error().message.contains(QDir::toNativeSeparators(path)));
    return 0;
}
