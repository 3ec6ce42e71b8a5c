// The shipped region file loads through the region atlas and places known
// points in the right country and state.
#include "domain/regions/RegionAtlas.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cctype>
#include <set>

using sitemere::GeoPoint;
using sitemere::GeoRegion;
using sitemere::RegionAtlas;

namespace {

// Builds the atlas from the raw file on the first call and keeps it for the whole run, so region
// pointers handed out by its lookups stay valid between tests.
const RegionAtlas& shipped() {
    static const RegionAtlas atlas = [] {
        QFile file(QStringLiteral(WAYVISTA_SOURCE_DIR "/PlacesData/Sitemere_PlacesData.bundle/regions.json"));
        // Does not stop on failure, as the lambda has to return an atlas. An unopened file reads
        // as empty bytes, which then go to the parser.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        auto loaded = RegionAtlas::fromData(file.readAll());
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error().describe().toStdString());
        // value() is only called on success; otherwise the tests get an empty atlas, and the size
        // check in the last test fails as well.
        return loaded.ok() ? loaded.value() : RegionAtlas();
    }();
    return atlas;
}

// One point with the region ids it must resolve to. Coordinates are in degrees, south and west
// negative, and the label becomes the test's name.
struct KnownPoint {
    const char* label;
    double latitude;
    double longitude;
    const char* country; // "" for none
    const char* state;   // "" for none
    // When set, the test also demands that no country's own outline contains the point.
    bool offshore;       // found only through the coastal margin
};

// A point outside the regions gives a null pointer, which becomes a null QString. Qt compares null
// and empty strings as equal, so it matches the "" used in the table for none.
QString idOf(const GeoRegion* region) {
    return region ? region->id : QString();
}

class ShippedRegions : public testing::TestWithParam<KnownPoint> {};

TEST_P(ShippedRegions, KnownPointFallsInItsCountryAndState) {
    const KnownPoint& known = GetParam();
    const GeoPoint point{known.latitude, known.longitude};
    const RegionAtlas& atlas = shipped();
    // Country and state are looked up separately, so a point near a border can fail one check and
    // pass the other. Neither is fatal, and both results are shown.
    EXPECT_EQ(idOf(atlas.country(point)), QString::fromLatin1(known.country));
    EXPECT_EQ(idOf(atlas.state(point)), QString::fromLatin1(known.state));
    // The lookup above must still name the country although its outline misses the point, which
    // proves that the answer came from the margin. Without this check a coarser outline that
    // covered the water would pass unnoticed.
    if (known.offshore) {
        for (const GeoRegion& country : atlas.countries())
            EXPECT_FALSE(country.contains(point)) << country.id.toStdString();
    }
}

// Several points come in close pairs, so that a small shift of a border fails one of them. The two
// Bristols are the tightest, 0.0014 degrees of latitude or about 155 m apart, and Konstanz and
// Kreuzlingen are about 1.1 km apart. "off Key West" lies 0.0251 degrees, some 2.8 km, south of
// the Key West point. The Chukotka point has a western longitude in a country that lies mostly in
// eastern ones, so it tests the far side of the 180th meridian. The mid-Atlantic point must find
// nothing.
INSTANTIATE_TEST_SUITE_P(Points, ShippedRegions,
                         testing::Values(KnownPoint{"Yellowstone", 44.60, -110.50, "US", "US-WY", false},
                                         KnownPoint{"central London", 51.5074, -0.1278, "GB", "GB-ENG", false},
                                         KnownPoint{"Edinburgh", 55.9533, -3.1883, "GB", "GB-SCT", false},
                                         KnownPoint{"Key West", 24.5551, -81.7800, "US", "US-FL", false},
                                         KnownPoint{"off Key West", 24.5300, -81.7800, "US", "US-FL", true},
                                         KnownPoint{"Santorini", 36.4166, 25.4322, "GR", "GR-L", false},
                                         KnownPoint{"Paris", 48.8566, 2.3522, "FR", "FR-IDF", false},
                                         KnownPoint{"Madrid", 40.4168, -3.7038, "ES", "ES-MD", false},
                                         KnownPoint{"Viti Levu", -17.7134, 178.0650, "FJ", "FJ-W", false},
                                         KnownPoint{"Chukotka beyond 180", 65.0, -175.0, "RU", "RU-CHU", false},
                                         KnownPoint{"mid-Atlantic", 0.0, -30.0, "", "", false},
                                         // Border towns at their gazetteer positions, across rivers or streets
                                         // from a town of the neighbouring country.
                                         KnownPoint{"El Paso", 31.7587, -106.4869, "US", "US-TX", false},
                                         KnownPoint{"Brownsville", 25.9017, -97.4975, "US", "US-TX", false},
                                         KnownPoint{"Laredo", 27.5064, -99.5075, "US", "US-TX", false},
                                         KnownPoint{"Nuevo Laredo", 27.4763, -99.5164, "MX", "MX-TAM", false},
                                         KnownPoint{"Detroit", 42.3314, -83.0457, "US", "US-MI", false},
                                         KnownPoint{"Windsor", 42.3001, -83.0165, "CA", "CA-ON", false},
                                         KnownPoint{"Tijuana", 32.5027, -117.0037, "MX", "MX-BCN", false},
                                         KnownPoint{"Strasbourg", 48.5839, 7.7455, "FR", "FR-GES", false},
                                         KnownPoint{"Kehl", 48.5730, 7.8152, "DE", "DE-BW", false},
                                         KnownPoint{"Basel", 47.5584, 7.5733, "CH", "CH-BS", false},
                                         KnownPoint{"Konstanz", 47.6603, 9.1758, "DE", "DE-BW", false},
                                         KnownPoint{"Kreuzlingen", 47.6505, 9.1750, "CH", "CH-TG", false},
                                         KnownPoint{"Hyesan", 41.4017, 128.1778, "KP", "KP-10", false},
                                         KnownPoint{"Drobeta-Turnu Severin", 44.6269, 22.6529, "RO", "RO-MH", false},
                                         // Towns on state lines, in the state GeoNames gives them.
                                         KnownPoint{"St. Louis", 38.6273, -90.1979, "US", "US-MO", false},
                                         KnownPoint{"Cincinnati", 39.1271, -84.5144, "US", "US-OH", false},
                                         KnownPoint{"Covington", 39.0837, -84.5085, "US", "US-KY", false},
                                         KnownPoint{"Columbus, Georgia", 32.4610, -84.9877, "US", "US-GA", false},
                                         KnownPoint{"Phenix City", 32.4710, -85.0008, "US", "US-AL", false},
                                         KnownPoint{"Bristol, Virginia", 36.5965, -82.1885, "US", "US-VA", false},
                                         KnownPoint{"Bristol, Tennessee", 36.5951, -82.1887, "US", "US-TN", false}),
                         [](const testing::TestParamInfo<KnownPoint>& known) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "St. Louis" becomes St__Louis, with one underscore for the dot and
                             // one for the space. Labels must stay distinct after this step, so
                             // both Bristols carry their state.
                             std::string name;
                             for (const char* c = known.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(ShippedRegionsFile, EveryStateBelongsToACountryOfTheFile) {
    const RegionAtlas& atlas = shipped();
    EXPECT_FALSE(atlas.version().isEmpty());
    // A floor rather than an exact count, so the file may gain or lose a few regions. It also
    // stops an empty atlas from passing the two loops below, which would then check nothing.
    ASSERT_GT(atlas.countries().size(), 200u);
    // Filled by the first loop and read by the second, so the countries have to be gone through
    // before the states. insert() reports false in second for an id already present, which is how
    // a duplicate shows up.
    std::set<QString> countryIds;
    for (const GeoRegion& country : atlas.countries())
        EXPECT_TRUE(countryIds.insert(country.id).second) << "duplicate " << country.id.toStdString();
    // Each state must lead back to a country id collected above; an orphan would give a point a
    // state whose country the file doesn't list.
    for (const GeoRegion& state : atlas.states())
        EXPECT_TRUE(countryIds.count(state.country())) << state.id.toStdString();
}

} // namespace
