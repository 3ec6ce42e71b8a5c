#include "domain/places/PlaceKind.h"

namespace sitemere::placeKind {

namespace {
constexpr const char* rawValues[] = {"zoo", "aquarium", "park", "venue"};
static_assert(std::size(rawValues) == allCases.size());
} // namespace

QString rawValue(PlaceKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(rawValues) ? QString::fromLatin1(rawValues[index]) : QString();
}

std::optional<PlaceKind> fromRawValue(const QString& raw) {
    for (PlaceKind kind : allCases) {
        if (raw == QLatin1String(rawValues[static_cast<std::size_t>(kind)]))
            return kind;
    }
    return std::nullopt;
}

} // namespace sitemere::placeKind
