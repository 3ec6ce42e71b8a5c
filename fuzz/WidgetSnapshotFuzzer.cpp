// Feeds arbitrary bytes to the widget snapshot decoder, as the widget reads
// them from the shared defaults. A snapshot it accepts must survive a round
// trip through its own encoding.
#include "domain/widget/WidgetSnapshot.h"
#include "fuzz/FuzzSupport.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto snapshot = sitemere::WidgetSnapshot::decode(fuzzsupport::bytes(data, size));
    if (!snapshot.ok()) {
        (void)snapshot.error().describe();
        return 0;
    }
    const auto again = sitemere::WidgetSnapshot::decode(snapshot->encode());
    check(again.ok());
    check(*again == *snapshot);
    return 0;
}
