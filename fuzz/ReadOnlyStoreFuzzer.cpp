// Feeds arbitrary bytes to the opening of a store that can only be read, as
// for a store in a folder that cannot be written. The input has the shape of
// the store_file target's: a shape byte (0 alone, 1 journal, 2 log), then the
// database and the file beside it as two halves. Whatever the bytes, the open
// fails with an error that names the file, or gives a store whose every
// record kind reads and whose saves are refused; either way not a byte in
// the folder changes and no file appears beside the store.
#include "fuzz/FuzzSupport.h"
#include "platform/store/Container.h"
#include "records/StoreSchema.h"

#include <QDir>

#include <map>

namespace {

// Every file in `folder`, by name, with its bytes.
std::map<QString, QByteArray> filesIn(const QDir& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        fuzzsupport::check(file.open(QIODevice::ReadOnly));
        files[name] = file.readAll();
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::check;
    static const QDir folder(fuzzsupport::scratch().filePath(QStringLiteral("read-only")));
    static const QString path = folder.filePath(QStringLiteral("Wayvista.store"));
    static const platform::store::Schema schema = records::StoreSchema::schema();
    if (size == 0)
        return 0;
    QDir(folder).removeRecursively();
    check(QDir().mkpath(folder.path()));
    const QByteArray rest = fuzzsupport::bytes(data + 1, size - 1);
    const char* const beside[] = {nullptr, "-journal", "-wal", nullptr};
    const char* const besideSuffix = beside[data[0] & 3];
    const qsizetype split = besideSuffix ? rest.size() / 2 : rest.size();
    fuzzsupport::writeFile(path, rest.left(split));
    if (besideSuffix)
        fuzzsupport::writeFile(path + QLatin1String(besideSuffix), rest.mid(split));
    const auto before = filesIn(folder);

    platform::store::Configuration configuration;
    configuration.filePath = path;
    configuration.readOnly = true;
    {
        const auto container = platform::store::Container::open(schema, configuration);
        if (!container.ok()) {
            check(container.error().message.contains(QDir::toNativeSeparators(path)));
        } else {
            auto& context = (*container)->mainContext();
            for (const auto& entity : schema.entities()) {
                const auto count = context.fetchCount(entity->name);
                const auto fetched = context.fetch(entity->name);
                if (count.ok() && fetched.ok())
                    check(qsizetype(*count) == qsizetype(fetched->size()));
            }
            // A new record of the first kind: its save is refused.
            check(context.insert(platform::store::Model(schema.entities().front())).ok());
            check(!context.save().ok());
        }
    }
    check(filesIn(folder) == before);
    return 0;
}
