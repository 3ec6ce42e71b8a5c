// The built-in badge table and its evaluation against the visit log.
#pragma once

#include "domain/progress/Badge.h"

#include <vector>

namespace sitemere {

class PlaceCatalog;
class VisitLog;

// The built-in badge table and its evaluation.
struct Badges {
    Badges() = delete;

    // The 31 badges, in table order. The catalog supplies the member counts
    // that some details show ("All 63 US national parks").
    static std::vector<Badge> all(const PlaceCatalog& catalog);
    // One status per badge of all(), in the same order.
    static std::vector<BadgeStatus> evaluate(const PlaceCatalog& catalog, const VisitLog& log);
};

} // namespace sitemere
