#include "domain/places/PlaceKind.h"

#include "domain/support/RawValueTable.h"

namespace sitemere::placeKind {

namespace {
constexpr const char* rawValues[] = {"zoo", "aquarium", "park", "venue"};
static_assert(std::size(rawValues) == allCases.size());
} // namespace

QString rawValue(PlaceKind kind) {
    return rawvalues::rawValue(rawValues, kind);
}

std::optional<PlaceKind> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<PlaceKind>(rawValues, raw);
}

} // namespace sitemere::placeKind
