// Totals over the user's cruises: sailed, ports and countries.
#pragma once

#include "domain/cruises/Cruise.h"
#include "domain/cruises/PortCatalog.h"
#include "domain/progress/CollectionProgress.h"

#include <QString>

#include <set>
#include <vector>

namespace sitemere {

// Totals over the user's cruises. Ports, countries and nights count only the
// sailed cruises; booked and wishlist cruises count towards their status only.
struct CruiseTally {
    int sailed = 0;
    int booked = 0;
    int wishlist = 0;
    // Distinct ports of the sailed cruises, the first one seen kept.
    std::vector<CruisePort> ports;
    // Their non-empty country codes.
    std::set<QString> countries;
    int nights = 0;

    CruiseTally() = default;
    explicit CruiseTally(const std::vector<Cruise>& cruises);

    int portCount() const { return int(ports.size()); }
    // Only tallied ports whose id the catalog knows count as visited: a
    // user-made port next to a catalog port does not.
    CollectionProgress progress(const PortCatalog& catalog) const;

    bool operator==(const CruiseTally&) const = default;
};

} // namespace sitemere
