// Feeds arbitrary bytes to the place-file decoder. Whatever it accepts must
// answer every lookup and survive a round trip through its own encoding, and
// the fast reader of place records must agree with the strict decoder.
#include "domain/places/PlaceCatalog.h"
#include "domain/places/PlaceDecoding.h"
#include "domain/support/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void exercise(const sitemere::PlaceCatalog& catalog) {
    using namespace sitemere;
    for (const Place& place : catalog.places()) {
        check(catalog[place.id] != nullptr);
        (void)place.glyph();
        (void)CollectionID::style(place);
        (void)catalog.collections(place);
    }
    for (League league : league::allCases)
        (void)catalog.teams(league);
    if (!catalog.places().empty()) {
        const Place& first = catalog.places().front();
        (void)catalog.search(first.name.left(3), 12);
        (void)catalog.search(first.area, catalog.places(), 500);
    }

    const PlaceCatalog::File file{1, catalog.version(), catalog.built(), catalog.places()};
    const auto again = PlaceCatalog::fromData(json::encode(file.toJson()));
    check(again.ok());
    check(again->places() == catalog.places());
}

// Every record the fast reader accepts, the strict decoder gives alike, and
// every record it refuses, the strict decoder refuses too.
void compareReaders(const QByteArray& bytes) {
    using namespace sitemere;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonArray records = document.isArray() ? document.array() : document.object().value("places").toArray();
    for (const QJsonValue& record : records) {
        std::optional<Place> strict;
        try {
            strict = placedecoding::readStrict(record);
        } catch (const json::DecodeFailure&) {
        }
        const std::optional<Place> fast =
            record.isObject() ? placedecoding::readWellFormed(record.toObject()) : std::nullopt;
        check(fast == strict);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = sitemere::PlaceCatalog::fromData(bytes);
    if (result.ok())
        exercise(*result);
    else
        (void)result.error().describe();
    compareReaders(bytes);
    return 0;
}
