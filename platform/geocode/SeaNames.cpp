/*
 * Names the water at a coordinate in steps: the first sea box that holds the point, then the polar
 * oceans by latitude, then the Indian and Atlantic by rough borders, and the Pacific for whatever
 * remains. Some name is therefore always returned.
 */
#include "platform/geocode/SeaNames.h"

#include <array>

namespace platform::geocode {

namespace {

// Bounds are in degrees and inclusive. The test is a plain range check, so west must not exceed
// east; a sea that crosses the 180th meridian needs two entries, as the Bering Sea has.
struct SeaBox {
    const char* name;
    double south, north, west, east;
};

// Smaller seas inside or beside larger ones come first.
constexpr std::array seas{
    SeaBox{"Black Sea", 40.5, 47.0, 27.0, 42.0},          SeaBox{"Caspian Sea", 36.5, 47.5, 46.5, 55.0},
    SeaBox{"Mediterranean Sea", 30.0, 46.0, -6.0, 36.5},  SeaBox{"Red Sea", 12.0, 30.0, 32.0, 44.0},
    SeaBox{"Persian Gulf", 23.5, 30.5, 47.5, 57.0},       SeaBox{"Baltic Sea", 53.0, 66.0, 9.5, 30.5},
    SeaBox{"North Sea", 51.0, 61.5, -4.0, 9.5},           SeaBox{"Gulf of Mexico", 18.0, 31.0, -98.0, -80.5},
    SeaBox{"Caribbean Sea", 9.0, 22.0, -89.0, -60.0},     SeaBox{"Hudson Bay", 51.0, 64.0, -95.0, -76.0},
    SeaBox{"Gulf of Alaska", 50.0, 61.0, -160.0, -130.0}, SeaBox{"Bering Sea", 51.0, 66.0, 162.0, 180.0},
    SeaBox{"Bering Sea", 51.0, 66.0, -180.0, -157.0},     SeaBox{"Sea of Japan", 33.0, 52.0, 127.0, 142.0},
    SeaBox{"South China Sea", 0.0, 23.0, 99.0, 121.0},    SeaBox{"Arabian Sea", 5.0, 25.0, 50.0, 77.0},
    SeaBox{"Bay of Bengal", 5.0, 23.0, 79.0, 95.0},       SeaBox{"Coral Sea", -30.0, -9.0, 142.0, 165.0},
    SeaBox{"Tasman Sea", -47.0, -30.0, 147.0, 175.0},
};

// The western border shifts with latitude to follow the Americas: at 10 degrees north, -75 is
// Atlantic and -80 is not.
bool isAtlantic(double latitude, double longitude) {
    if (longitude >= 20.0)
        return false;
    if (latitude < 0)
        return longitude >= -68.0; // east of Cape Horn
    if (latitude < 15.0)
        return longitude >= -77.0; // east of the Isthmus of Panama
    if (latitude < 30.0)
        return longitude >= -98.0; // the Gulf and the Caribbean side of Mexico
    return longitude >= -82.0;     // east of North America
}

// Nothing west of 20 degrees east passes here and nothing from there eastward passes isAtlantic,
// so the two never both claim a point.
bool isIndian(double latitude, double longitude) {
    if (latitude <= 25.0 && longitude >= 20.0 && longitude < 100.0)
        return true;
    return latitude < 0 && longitude >= 100.0 && longitude < 147.0;
}

} // namespace

QString seaName(double latitude, double longitude) {
    // Boxes overlap and the first hit wins: 41 north, 30 east lies in both the Black Sea and
    // Mediterranean boxes. Longitude must already be within -180 to 180; 190 would miss the Bering
    // Sea box that holds -170.
    for (const SeaBox& sea : seas) {
        if (latitude >= sea.south && latitude <= sea.north && longitude >= sea.west && longitude <= sea.east)
            return QString::fromLatin1(sea.name);
    }
    if (latitude > 66.0)
        return QStringLiteral("Arctic Ocean");
    if (latitude < -60.0)
        return QStringLiteral("Southern Ocean");
    if (isIndian(latitude, longitude))
        return QStringLiteral("Indian Ocean");
    if (isAtlantic(latitude, longitude))
        return latitude >= 0 ? QStringLiteral("North Atlantic Ocean") : QStringLiteral("South Atlantic Ocean");
    return latitude >= 0 ? QStringLiteral("North Pacific Ocean") : QStringLiteral("South Pacific Ocean");
}

} // namespace platform::geocode
