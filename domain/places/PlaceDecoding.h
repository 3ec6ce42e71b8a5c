#pragma once

// Decoding helpers shared by the place record and the place file; not for use
// outside domain/places.

#include "domain/places/Place.h"
#include "domain/support/Json.h"

#include <optional>

namespace sitemere::placedecoding {

// Re-throws a failure found while decoding a value with an empty path, with
// the value's own path in front ("places[12]" + "k[1]" → "places[12].k[1]").
// Decoding with an empty path builds no strings on the way, which matters for
// a file of thousands of places.
[[noreturn]] void rethrowUnder(const QString& path, const json::DecodeError& error);

// A tenant pair, checked value by value.
Tenant readTenant(const QJsonValue& value, const QString& path);

// The decoder that checks every value and throws json::DecodeFailure naming
// the first bad one, with paths relative to the record.
Place readStrict(const QJsonValue& value);

// Reads a well-formed place record straight from the parsed document, without
// copying values out of it; nothing for a record that is in any way not
// well-formed, which the strict decoder then reads to say what is wrong.
std::optional<Place> readWellFormed(const QJsonObject& record);

} // namespace sitemere::placedecoding
