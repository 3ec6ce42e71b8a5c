// Feeds arbitrary bytes to the decoder of a cruise record's stored route.
// Damaged bytes give the empty route; a route that decodes and can be written
// again must come back unchanged.
#include "domain/cruises/Cruise.h"
#include "fuzz/FuzzSupport.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sitemere::Cruise::Route route = sitemere::Cruise::decodeRoute(fuzzsupport::bytes(data, size));
    sitemere::Cruise cruise;
    cruise.setRoute(route);
    (void)cruise.routeTitle();
    (void)cruise.routeSummary();
    (void)cruise.routePath();

    const QByteArray encoded = sitemere::Cruise::encodeRoute(route);
    if (encoded != "{}")
        check(sitemere::Cruise::decodeRoute(encoded) == route);
    return 0;
}
