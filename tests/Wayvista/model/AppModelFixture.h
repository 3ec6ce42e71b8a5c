// An app model over a small catalog and a store in a temporary home.
#pragma once

#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/globe/GlobeController.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "records/Fetch.h"
#include "records/StoreSchema.h"

#include "platform/store/Container.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace appmodeltest {

inline sitemere::Place place(const char* id, std::initializer_list<sitemere::PlaceKind> kinds, double latitude,
                             double longitude, const char* country = "US",
                             std::initializer_list<sitemere::Tenant> tenants = {}) {
    sitemere::Place place;
    place.id = QString::fromUtf8(id);
    place.name = QStringLiteral("Place ") + place.id;
    place.latitude = latitude;
    place.longitude = longitude;
    place.country = QString::fromUtf8(country);
    place.kinds = kinds;
    place.tenants = tenants;
    return place;
}

// Three zoos, one aquarium (a collection of one), a basketball and a baseball
// venue.
inline sitemere::PlaceCatalog smallCatalog() {
    using K = sitemere::PlaceKind;
    return sitemere::PlaceCatalog(
        {place("z1", {K::zoo}, 40, -75), place("z2", {K::zoo}, 34, -118), place("z3", {K::zoo}, -60, -65, "AR"),
         place("a1", {K::aquarium}, 35, 139, "JP"),
         place("v1", {K::venue}, 40.7, -74, "US", {{QStringLiteral("Knicks"), sitemere::League::nba}}),
         place("v2", {K::venue}, 41.9, -87.6, "US", {{QStringLiteral("Cubs"), sitemere::League::mlb}})},
        QStringLiteral("1"), QStringLiteral("today"));
}

inline sitemere::CruisePort port(const char* id, double latitude, double longitude, const char* country = "") {
    return {QString::fromUtf8(id), QString::fromUtf8(id), QString::fromUtf8(country), {}, latitude, longitude};
}

inline sitemere::Cruise cruise(const char* name, sitemere::CruiseStatus status,
                               std::vector<sitemere::CruisePort> stops) {
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QString::fromUtf8(name);
    cruise.status = status;
    if (!stops.empty()) {
        cruise.start = stops.front();
        cruise.end = stops.back();
        cruise.calls.assign(stops.begin() + 1, stops.end() - (stops.size() > 1 ? 1 : 0));
        if (stops.size() == 1)
            cruise.end.reset();
    }
    return cruise;
}

// Counts the emissions of one signal.
class SignalCount {
  public:
    template <class Sender, class Signal>
    SignalCount(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, sender, [this] { ++m_count; });
    }
    int count() const { return m_count; }

  private:
    int m_count = 0;
};

// A model over settings, catalogs and a record store in a temporary home, with
// its globe bound to it as the application binds it.
class AppModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_home.emplace(m_dir);
        auto opened = platform::store::Container::open(
            records::StoreSchema::schema(), {platform::store::Configuration::Storage::onDisk, storePath(), false});
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        m_container = std::move(opened).value();
        defaults = std::make_shared<wayvista::SuiteDefaults>(
            platform::defaults::Suite(m_dir.filePath(QStringLiteral("defaults.json"))));
        model = makeModel();
        binding = std::make_unique<wayvista::GlobeBinding>(*model);
    }
    void TearDown() override {
        binding.reset();
        model.reset();
        m_fresh.reset();
        m_container.reset();
        m_home.reset();
    }

    std::unique_ptr<wayvista::AppModel> makeModel(sitemere::PlaceCatalog catalog = smallCatalog()) {
        return std::make_unique<wayvista::AppModel>(defaults, wayvista::StartupCatalogs::of(std::move(catalog)));
    }

    wayvista::GlobeController& globe() { return binding->globe(); }
    platform::store::Context& context() { return m_container->mainContext(); }
    // Closes the store and opens it again, on new connections.
    void reopenStore() {
        m_fresh.reset();
        m_container.reset();
        auto opened = platform::store::Container::open(
            records::StoreSchema::schema(), {platform::store::Configuration::Storage::onDisk, storePath(), false});
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        m_container = std::move(opened).value();
    }
    // Another context on the store, which has read nothing of what the main
    // one holds.
    std::unique_ptr<platform::store::Context> otherContext() { return m_container->makeContext(); }
    QString storePath() const { return m_dir.filePath(QStringLiteral("Wayvista.store")); }
    const sitemere::Place& catalogPlace(const char* id) { return *model->catalog().place(QString::fromUtf8(id)); }

    template <class Record>
    std::vector<Record> stored() {
        // A fresh context sees only what reached the file; it is kept until
        // the next call so that the records can still reach their links.
        m_fresh = m_container->makeContext();
        auto fetched = records::fetch<Record>(*m_fresh);
        EXPECT_TRUE(fetched.ok());
        return fetched ? *fetched : std::vector<Record>{};
    }

    // Runs SQL on the store file behind the store's back.
    void sql(const char* statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    std::shared_ptr<wayvista::SuiteDefaults> defaults;
    std::unique_ptr<wayvista::AppModel> model;
    std::unique_ptr<wayvista::GlobeBinding> binding;

  private:
    QTemporaryDir m_dir;
    std::optional<testsupport::ScopedXdgHome> m_home;
    std::unique_ptr<platform::store::Container> m_container;
    std::unique_ptr<platform::store::Context> m_fresh;
};

} // namespace appmodeltest
