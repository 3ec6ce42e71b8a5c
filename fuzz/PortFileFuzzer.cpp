// Feeds arbitrary bytes to the port-file decoder. Whatever it accepts must
// answer every lookup and survive a round trip through its own encoding.
#include "domain/cruises/PortCatalog.h"
#include "domain/support/Json.h"
#include "fuzz/FuzzSupport.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = sitemere::PortCatalog::fromData(fuzzsupport::bytes(data, size));
    if (!result.ok()) {
        (void)result.error().describe();
        return 0;
    }
    const sitemere::PortCatalog& catalog = *result;
    for (const sitemere::CruisePort& port : catalog.ports()) {
        check(catalog.contains(port.id));
        (void)catalog.search(port.name.left(3), {}, 8);
        (void)catalog.nearest(sitemere::GeoPoint{port.latitude, port.longitude}, 50);
    }
    for (const QString& region : catalog.regions())
        (void)catalog.portsIn(region);

    const sitemere::PortCatalog::File file{sitemere::PortCatalog::supportedFormat, catalog.version(), catalog.regions(),
                                           catalog.ports()};
    const auto again = sitemere::PortCatalog::fromData(sitemere::json::encode(file.toJson()));
    check(again.ok());
    check(again->ports() == catalog.ports());
    return 0;
}
