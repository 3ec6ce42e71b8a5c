// Feeds arbitrary bytes to the place-file decoder. Whatever it accepts must
// answer every lookup and survive a round trip through its own encoding.
#include "domain/places/PlaceCatalog.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = sitemere::PlaceCatalog::fromData(bytes);
    if (result.ok())
        exercise(*result);
    else
        (void)result.error().describe();
    return 0;
}
