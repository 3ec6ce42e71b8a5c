// Feeds arbitrary bytes to the reader of a program's Info.json, as a file.
// Every value must read as a text of the right type or as absent.
#include "fuzz/FuzzSupport.h"
#include "platform/bundle/BundleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzzsupport::scratch().filePath(QStringLiteral("Info.json"));
    fuzzsupport::writeFile(path, fuzzsupport::bytes(data, size));
    const platform::bundle::BundleInfo info = platform::bundle::BundleInfo::fromFile(path);
    for (const auto& value : {info.displayName(), info.name(), info.shortVersion(), info.identifier(), info.appGroup()})
        (void)value;
    (void)info.strings(QStringLiteral("CFBundleLocalizations"));
    (void)info.localizations();
    return 0;
}
