#pragma once

#include "domain/support/Json.h"

namespace sitemere::decodepath {

// Re-throws a failure found while decoding a value with an empty path, with
// the value's own path in front ("places[12]" + "k[1]" → "places[12].k[1]").
// Decoding with an empty path builds no strings on the way, which matters for
// a file of thousands of places.
[[noreturn]] void rethrowUnder(const QString& path, const json::DecodeError& error);

} // namespace sitemere::decodepath
