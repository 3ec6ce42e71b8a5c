// Feeds arbitrary bytes to the reader of what the more-apps loader keeps
// beside its cached feed (validators, the time of the last check, the feed's
// address), as the file the loader reads at start. Whatever the bytes, the
// loader reads what the decoder reads, a value it reads survives its own
// writing, and the refresh check answers.
#include "fuzz/FuzzSupport.h"
#include "moreapps/loader/MoreAppsLoader.h"
#include "moreapps/loader/MoreAppsMeta.h"

#include <QTimeZone>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fellbrook::MoreAppsLoader;
    using fellbrook::MoreAppsMeta;
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    MoreAppsLoader loader;
    loader.cacheDirectory = fuzzsupport::scratch().path();
    loader.transport = nullptr;
    loader.now = [] { return QDateTime(QDate(2026, 12, 17), QTime(4, 0), QTimeZone::utc()); };
    fuzzsupport::writeFile(QDir(loader.cacheDirectory).filePath(MoreAppsLoader::metaFileName), bytes);

    const std::optional<MoreAppsMeta> meta = MoreAppsMeta::fromJson(bytes);
    fuzzsupport::check(loader.readMeta() == meta);
    (void)loader.needsRefresh();
    if (!meta)
        return 0;
    if (meta->checkedAt)
        fuzzsupport::check(meta->checkedAt->isValid());
    fuzzsupport::check(MoreAppsMeta::fromJson(meta->toJson()) == meta);
    return 0;
}
