// Venues in cities on a state border, read from the shipped place and region
// files through the real loaders: the place detail and the photo scan name
// the state each venue lies in, not the one across the river.
#include "PlacesData/DataBundle.h"
#include "PlacesData/PlacesData.h"
#include "domain/photos/PhotoMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>

using namespace sitemere;

namespace {

// Holds both data sets by value, so references and place pointers taken from them stay valid as
// long as the one shared instance does.
struct Shipped {
    PlaceCatalog places;
    RegionAtlas atlas;
};

// Loads the files on the first call and hands the same instance to each later test, so the
// parameterised cases don't parse the files again.
const Shipped& shipped() {
    static const Shipped loaded = [] {
        // Has to come before the two loaders, which take no path of their own.
        placesdata::setBundlePathForTesting(
            QStringLiteral(WAYVISTA_SOURCE_DIR "/PlacesData/Sitemere_PlacesData.bundle"));
        auto places = placesdata::loadPlaceCatalog();
        auto atlas = placesdata::loadRegionAtlas();
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this lambda
        // returns a value. The failure is recorded against whichever test calls shipped() first.
        EXPECT_TRUE(places.ok()) << (places.ok() ? std::string() : places.error().describe().toStdString());
        EXPECT_TRUE(atlas.ok()) << (atlas.ok() ? std::string() : atlas.error().describe().toStdString());
        return Shipped{places.ok() ? places.value() : PlaceCatalog(), atlas.ok() ? atlas.value() : RegionAtlas()};
    }();
    return loaded;
}

// One case: the id of a place in the catalog, and the id and display name of the state that both
// the detail line and the photo scan must give.
struct BorderVenue {
    const char* id;
    const char* stateId;
    const char* stateName;
};

// GoogleTest finds this overload by argument lookup and prints the id for a failing case. Without
// it the struct would be shown as raw bytes.
void PrintTo(const BorderVenue& venue, std::ostream* out) {
    *out << venue.id;
}

class ShippedBorderVenues : public testing::TestWithParam<BorderVenue> {};

TEST_P(ShippedBorderVenues, DetailAndPhotoScanNameTheStateItLiesIn) {
    const BorderVenue& venue = GetParam();
    const Place* place = shipped().places.place(QString::fromLatin1(venue.id));
    // The pointer is dereferenced from here on, so an id gone from the catalog must stop the test.
    ASSERT_NE(place, nullptr) << venue.id;

    // Stands in for the country name lookup that locationLine takes. It knows only US, which is
    // enough because each venue in the list lies there.
    const auto countryName = [](const QString& code) -> std::optional<QString> {
        return code == QLatin1String("US") ? std::optional<QString>(QStringLiteral("United States")) : std::nullopt;
    };
    // For venue:busch-stadium the whole line must read "Missouri, United States".
    EXPECT_EQ(place->locationLine(countryName), QString::fromUtf8(venue.stateName) + QStringLiteral(", United States"));

    // The photo is taken exactly at the venue's own coordinates, at a fixed time so that the
    // result doesn't depend on the clock.
    const PhotoPoint photo{place->latitude, place->longitude, Date::fromUnixSeconds(1.75e9)};
    const PhotoMatch::Result scan = PhotoMatch::match({photo}, shipped().places.places(), &shipped().atlas);
    // Looks the venue up by id, since the scan may report other places near the same point.
    const auto hit = std::find_if(scan.places.begin(), scan.places.end(),
                                  [&](const PhotoMatch::PlaceHit& found) { return found.id() == place->id; });
    ASSERT_NE(hit, scan.places.end());
    EXPECT_EQ(hit->place.area, QString::fromUtf8(venue.stateName));
    // One photo must count for one country. The check is also fatal because front() on an empty
    // list is undefined.
    ASSERT_EQ(scan.countries.size(), 1u);
    EXPECT_EQ(scan.countries.front().region.id, QStringLiteral("US"));
    // Near a border this catches a scan that reports the states on both sides for a single photo.
    ASSERT_EQ(scan.states.size(), 1u);
    EXPECT_EQ(scan.states.front().region.id, QString::fromLatin1(venue.stateId));
    EXPECT_EQ(scan.states.front().region.name, QString::fromUtf8(venue.stateName));
}

INSTANTIATE_TEST_SUITE_P(Venues, ShippedBorderVenues,
                         testing::Values(BorderVenue{"venue:busch-stadium", "US-MO", "Missouri"},
                                         BorderVenue{"venue:enterprise-center", "US-MO", "Missouri"},
                                         BorderVenue{"nps:jeff", "US-MO", "Missouri"},
                                         BorderVenue{"venue:great-american-ball-park", "US-OH", "Ohio"},
                                         BorderVenue{"venue:paycor-stadium", "US-OH", "Ohio"},
                                         BorderVenue{"aq:newport-kentucky", "US-KY", "Kentucky"},
                                         BorderVenue{"venue:kauffman-stadium", "US-MO", "Missouri"},
                                         BorderVenue{"venue:childrens-mercy-park", "US-KS", "Kansas"},
                                         BorderVenue{"aq:adventure", "US-NJ", "New Jersey"},
                                         BorderVenue{"venue:citizens-bank-park", "US-PA", "Pennsylvania"},
                                         BorderVenue{"venue:nationals-park", "US-DC", "District of Columbia"},
                                         BorderVenue{"venue:northwest-stadium", "US-MD", "Maryland"}),
                         [](const testing::TestParamInfo<BorderVenue>& venue) {
                             // Test names may not hold punctuation, so venue:busch-stadium becomes
                             // venue_busch_stadium. Two ids that differ only in punctuation would
                             // give the same name, which GoogleTest refuses.
                             std::string name;
                             // The cast below matters because isalnum is undefined for negative
                             // char values.
                             for (const char* c = venue.param.id; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
