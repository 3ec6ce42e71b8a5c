// A temporary home, a store and an app model over a few real-looking places, for the place, map and bucket screens.
#pragma once

#include "Wayvista/model/AppModel.h"
#include "Wayvista/root/Screens.h"
#include "tests/Wayvista/app/AppFixture.h"

#include <QDir>
#include <sqlite3.h>

namespace placetest {

inline sitemere::Place makePlace(const char* id, const char* name, double latitude, double longitude,
                                 sitemere::PlaceKind kind = sitemere::PlaceKind::zoo) {
    sitemere::Place place = apptest::place(id, name);
    place.latitude = latitude;
    place.longitude = longitude;
    place.kinds = {kind};
    return place;
}

class PlaceScreenTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        useCatalog(
            {makePlace("zoo:denver", "Denver Zoo", 39.75, -104.95),
             makePlace("aq:denver", "Downtown Aquarium", 39.75, -105.01, sitemere::PlaceKind::aquarium),
             makePlace("nps:romo", "Rocky Mountain National Park", 40.34, -105.68, sitemere::PlaceKind::nationalPark),
             makePlace("zoo:portland", "Oregon Zoo", 45.51, -122.72),
             makePlace("zoo:bronx", "Bronx Zoo", 40.85, -73.88)});
    }

    void useCatalog(std::vector<sitemere::Place> places) {
        model = makeModel(wayvista::StartupCatalogs::of(
            sitemere::PlaceCatalog(std::move(places), QStringLiteral("7"), QStringLiteral("today"))));
        model->reload(context());
    }

    wayvista::ScreenEnvironment environment() { return {*model, context(), globe()}; }
    const sitemere::Place& place(const char* id) const { return *model->catalog().place(QString::fromUtf8(id)); }

    // Runs SQL on the store file behind the context's back (a trigger that
    // makes the next save fail).
    void sql(const char* statement) {
        sqlite3* db = nullptr;
        const QString store = QDir(dataHome()).filePath(apptest::testGroup + QStringLiteral("/Wayvista.store"));
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

} // namespace placetest
