// Feeds arbitrary bytes to the shared defaults of the application group, as
// the widget reads them: the shared file, then the widget snapshot stored in
// it. Publishing a snapshot afterwards keeps every other readable member.
#include "domain/widget/WidgetSnapshot.h"
#include "fuzz/FuzzSupport.h"
#include "platform/defaults/SharedSuite.h"

#include <QtGlobal>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString dataHome = [] {
        fuzzsupport::silenceQtMessages();
        const QString home = fuzzsupport::scratch().filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_HOME", home.toUtf8());
        return home;
    }();
    const QString group = QStringLiteral("group.fuzz");
    QDir(dataHome).removeRecursively();
    check(QDir().mkpath(dataHome + QLatin1Char('/') + group));

    auto shared = platform::defaults::SharedSuite::open(group);
    check(shared.has_value());
    fuzzsupport::writeFile(shared->filePath(), fuzzsupport::bytes(data, size));

    const QString& key = sitemere::WidgetSnapshot::defaultsKey;
    if (const auto stored = shared->stringValue(key)) {
        const auto snapshot = sitemere::WidgetSnapshot::decode(stored->toUtf8());
        if (!snapshot.ok())
            (void)snapshot.error().describe();
    }
    (void)shared->objectValue(key);

    QJsonObject expected = shared->suite().values();
    const QString published = QString::fromUtf8(sitemere::WidgetSnapshot::sample().encode());
    check(shared->set(key, published).ok);
    expected.insert(key, published);
    check(shared->suite().values() == expected);
    check(QFile::exists(shared->stampFilePath()));
    return 0;
}
