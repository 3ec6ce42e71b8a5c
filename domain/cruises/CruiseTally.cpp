#include "domain/cruises/CruiseTally.h"

#include <algorithm>
#include <limits>

namespace sitemere {

CruiseTally::CruiseTally(const std::vector<Cruise>& cruises) {
    for (const Cruise& cruise : cruises) {
        switch (cruise.status) {
        case CruiseStatus::sailed:
            ++sailed;
            break;
        case CruiseStatus::booked:
            ++booked;
            break;
        case CruiseStatus::wishlist:
            ++wishlist;
            break;
        }
        if (cruise.status != CruiseStatus::sailed)
            continue;
        for (const CruisePort& port : cruise.uniquePorts()) {
            const bool known =
                std::any_of(ports.begin(), ports.end(), [&](const CruisePort& kept) { return kept.isSamePort(port); });
            if (!known)
                ports.push_back(port);
        }
        // Saturate: dates far apart in a damaged record must not overflow the sum.
        const qint64 total = qint64(nights) + cruise.nights().value_or(0);
        nights = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    }
    for (const CruisePort& port : ports) {
        if (!port.country.isEmpty())
            countries.insert(port.country);
    }
}

CollectionProgress CruiseTally::progress(const PortCatalog& catalog) const {
    const auto visited =
        std::count_if(ports.begin(), ports.end(), [&](const CruisePort& port) { return catalog.contains(port.id); });
    return {int(visited), int(catalog.ports().size())};
}

} // namespace sitemere
