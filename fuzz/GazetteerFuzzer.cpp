// Feeds arbitrary bytes to the gazetteer reader. Whatever it accepts must
// answer searches by its own cities' names, with and without a qualifier.
#include "fuzz/FuzzSupport.h"
#include "platform/geocode/Gazetteer.h"

#include <algorithm>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const auto gazetteer = platform::geocode::Gazetteer::fromJson(fuzzsupport::bytes(data, size), &error);
    if (!gazetteer) {
        check(!error.isEmpty());
        return 0;
    }
    const auto& cities = gazetteer->cities();
    const int all = static_cast<int>(cities.size());
    for (size_t i = 0; i < std::min<size_t>(cities.size(), 8); ++i) {
        const platform::geocode::City& city = cities[i];
        (void)gazetteer->countryName(city.countryCode);
        (void)gazetteer->areaName(city.areaCode);
        check(gazetteer->find(city.name, 5).size() <= 5);
        // A name typed as it is written finds its city, whatever it holds
        // (commas too), unless its spacing is one a search would tidy away.
        const QString folded = platform::geocode::foldForSearch(city.name);
        if (folded.simplified() == folded) {
            const auto found = gazetteer->find(city.name, all);
            check(std::find(found.begin(), found.end(), city) != found.end());
        }
        (void)gazetteer->find(city.name.left(2) + QStringLiteral(", ") + city.countryCode, 5);
        (void)gazetteer->find(city.name + QStringLiteral(",") + city.areaCode, 5);
    }
    return 0;
}
