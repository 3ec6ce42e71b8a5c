// Feeds arbitrary bytes to the settings reader, as the defaults file. Values
// read with their own types; the member reader agrees with Qt wherever both
// read the whole file, and reads back in full every object Qt writes (Qt
// reads more than strict JSON, such as "-.5" or raw line breaks in strings,
// which the member reader refuses); and a write keeps every member that could
// be read.
#include "fuzz/FuzzSupport.h"
#include "platform/defaults/JsonMembers.h"
#include "platform/defaults/Suite.h"

#include <QJsonDocument>
#include <QtGlobal>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString folder = [] {
        fuzzsupport::silenceQtMessages();
        return fuzzsupport::scratch().filePath(QStringLiteral("config"));
    }();
    const QByteArray bytes = fuzzsupport::bytes(data, size);

    QJsonParseError error{};
    const QJsonDocument whole = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && whole.isObject()) {
        const auto members = platform::defaults::readableMembers(bytes);
        check(!members || *members == whole.object());
        const auto written = platform::defaults::readableMembers(whole.toJson(QJsonDocument::Indented));
        check(written.has_value() && *written == whole.object());
    }

    QDir(folder).removeRecursively();
    check(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/defaults.json");
    fuzzsupport::writeFile(path, bytes);
    platform::defaults::Suite suite(path);
    const QJsonObject before = suite.values();
    for (auto it = before.begin(); it != before.end(); ++it) {
        (void)suite.boolValue(it.key());
        (void)suite.integerValue(it.key());
        (void)suite.stringValue(it.key());
        (void)suite.objectValue(it.key());
    }

    check(suite.set(QStringLiteral("fuzz.written"), true).ok);
    QJsonObject expected = before;
    expected.insert(QStringLiteral("fuzz.written"), true);
    check(suite.values() == expected);
    return 0;
}
