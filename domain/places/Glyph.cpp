#include "domain/places/Glyph.h"

#include "domain/support/Json.h"

namespace sitemere::glyph {

namespace {

// Raw strings in the order of the enumeration.
constexpr const char* rawValues[] = {"paw",    "fish",   "mountain", "baseball", "football", "basketball",
                                     "hockey", "soccer", "flag",     "stadium",  "globe",    "ship"};
static_assert(std::size(rawValues) == allCases.size());

} // namespace

QString rawValue(Glyph glyph) {
    const auto index = static_cast<std::size_t>(glyph);
    return index < std::size(rawValues) ? QString::fromLatin1(rawValues[index]) : QString();
}

std::optional<Glyph> fromRawValue(const QString& raw) {
    for (Glyph glyph : allCases) {
        if (raw == QLatin1String(rawValues[static_cast<std::size_t>(glyph)]))
            return glyph;
    }
    return std::nullopt;
}

QJsonValue toJson(Glyph glyph) {
    return rawValue(glyph);
}

Glyph fromJson(const QJsonValue& value, const QString& path) {
    const QString raw = json::toString(value, path);
    if (const auto glyph = fromRawValue(raw))
        return *glyph;
    json::fail(path, QStringLiteral("unknown glyph \"%1\"").arg(raw));
}

} // namespace sitemere::glyph
