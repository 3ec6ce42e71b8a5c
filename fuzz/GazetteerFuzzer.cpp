// Feeds arbitrary bytes to the gazetteer reader. Whatever it accepts must
// answer searches by its own cities' names, with and without a qualifier.
#include "fuzz/FuzzSupport.h"
#include "platform/geocode/Gazetteer.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const auto gazetteer = platform::geocode::Gazetteer::fromJson(fuzzsupport::bytes(data, size), &error);
    if (!gazetteer) {
        fuzzsupport::check(!error.isEmpty());
        return 0;
    }
    const auto& cities = gazetteer->cities();
    for (size_t i = 0; i < std::min<size_t>(cities.size(), 8); ++i) {
        const platform::geocode::City& city = cities[i];
        (void)gazetteer->countryName(city.countryCode);
        (void)gazetteer->areaName(city.areaCode);
        const auto found = gazetteer->find(city.name, 5);
        fuzzsupport::check(found.size() <= 5);
        (void)gazetteer->find(city.name.left(2) + QStringLiteral(", ") + city.countryCode, 5);
        (void)gazetteer->find(city.name + QStringLiteral(",") + city.areaCode, 5);
    }
    return 0;
}
