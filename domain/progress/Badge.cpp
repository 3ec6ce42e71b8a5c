#include "domain/progress/Badge.h"

#include <algorithm>

namespace sitemere {

std::optional<CollectionID> Badge::collection() const {
    switch (rule.kind) {
    case Rule::Case::count:
    case Rule::Case::countOutsideUS:
    case Rule::Case::complete:
        return rule.collection;
    case Rule::Case::eachLeague:
        if (rule.leagues.empty())
            return std::nullopt;
        return CollectionID::league(rule.leagues.front());
    default:
        return std::nullopt;
    }
}

double BadgeStatus::fraction() const {
    if (target == 0)
        return 0;
    return std::min(1.0, static_cast<double>(current) / static_cast<double>(target));
}

} // namespace sitemere
