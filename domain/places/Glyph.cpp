#include "domain/places/Glyph.h"

#include "domain/support/Json.h"
#include "domain/support/RawValueTable.h"

namespace sitemere::glyph {

namespace {

// Raw strings in the order of the enumeration.
constexpr const char* rawValues[] = {"paw",    "fish",   "mountain", "baseball", "football", "basketball",
                                     "hockey", "soccer", "flag",     "stadium",  "globe",    "ship"};
static_assert(std::size(rawValues) == allCases.size());

} // namespace

QString rawValue(Glyph glyph) {
    return rawvalues::rawValue(rawValues, glyph);
}

std::optional<Glyph> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<Glyph>(rawValues, raw);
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
