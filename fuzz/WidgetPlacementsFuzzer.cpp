// Feeds arbitrary bytes to the reader of where the person put their widgets,
// as the file the widget host reads at start. Whatever the bytes, every
// placement read names a kind, and what is read survives its own writing.
#include "fuzz/FuzzSupport.h"
#include "platform/widgethost/Placements.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::widgethost;
    static const QString path = fuzzsupport::scratch().filePath(QStringLiteral("widgets.json"));
    static const QString again = fuzzsupport::scratch().filePath(QStringLiteral("again/widgets.json"));
    fuzzsupport::writeFile(path, fuzzsupport::bytes(data, size));
    const std::vector<Placement> placements = readPlacements(path);
    for (const Placement& placement : placements)
        fuzzsupport::check(!placement.kind.isEmpty());
    fuzzsupport::check(writePlacements(again, placements));
    fuzzsupport::check(readPlacements(again) == placements);
    return 0;
}
