// A main window over a store in a temporary home, for tests that click through screens.
#pragma once

#include "Wayvista/app/GlobeBinding.h"
#include "Wayvista/app/MainWindow.h"
#include "Wayvista/app/Updater.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "platform/bundle/BundleInfo.h"
#include "records/PlaceRecords.h"
#include "records/SharedModelContainer.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace apptest {

inline const QString testGroup = QStringLiteral("group.test.wayvista");

inline sitemere::Place place(const char* id, const char* name) {
    sitemere::Place place;
    place.id = QString::fromUtf8(id);
    place.name = QString::fromUtf8(name);
    place.latitude = 40;
    place.longitude = -75;
    place.country = QStringLiteral("US");
    place.kinds = {sitemere::PlaceKind::zoo};
    return place;
}

inline sitemere::PlaceCatalog smallCatalog() {
    return sitemere::PlaceCatalog({place("z1", "Bronx Zoo"), place("z2", "San Diego Zoo")}, QStringLiteral("1"),
                                  QStringLiteral("today"));
}

// Runs posted events, deferred deletes included.
inline void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A temporary home (XDG_* point into it), a bundle with an application
// group, a record store in the group's folder and an app model over a small
// catalog, with its globe bound to it.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_home.emplace(m_dir, std::initializer_list<const char*>{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                                 "XDG_STATE_HOME"});
        setAppGroup(testGroup);
        auto opened = records::openModelContainer({testGroup, dataHome(), false});
        ASSERT_TRUE(opened.container);
        container = std::move(opened.container);
        storeReport = opened.report;
        model = makeModel(wayvista::StartupCatalogs::of(smallCatalog()));
    }

    void TearDown() override {
        model.reset();
        container.reset();
        platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo());
        m_home.reset();
    }

    static void setAppGroup(const std::optional<QString>& group) {
        QJsonObject info{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Wayvista")}};
        if (group)
            info.insert(QStringLiteral("WayvistaAppGroup"), *group);
        platform::bundle::BundleInfo::setMainForTesting(platform::bundle::BundleInfo(info));
    }

    // A model with a globe bound to it as the application binds one. The
    // binding is the model's child, so the globe goes with its model.
    // Settings that earlier models are still writing land first, as those of
    // a program that went away before this one started.
    std::unique_ptr<wayvista::AppModel> makeModel(wayvista::StartupCatalogs catalogs) {
        for (const auto& earlier : m_defaultsMade)
            if (const auto alive = earlier.lock())
                alive->flush();
        auto defaults = std::make_shared<wayvista::SuiteDefaults>(
            platform::defaults::Suite(m_dir.filePath(QStringLiteral("defaults.json"))));
        m_defaultsMade.push_back(defaults);
        auto made = std::make_unique<wayvista::AppModel>(defaults, std::move(catalogs));
        new wayvista::GlobeBinding(*made, made.get());
        return made;
    }

    // The globe bound to `model`.
    wayvista::GlobeController& globe() {
        return model->findChild<wayvista::GlobeBinding*>(QString(), Qt::FindDirectChildrenOnly)->globe();
    }

    std::unique_ptr<wayvista::MainWindow> openWindow(const records::ContainerReport& report) {
        auto window =
            std::make_unique<wayvista::MainWindow>(*model, context(), globe(), report, wayvista::Updater::shared());
        window->show();
        settle();
        return window;
    }

    // A visit to a place, saved.
    void addVisit(const char* placeID, std::optional<sitemere::Date> date) {
        records::PlaceRecord record(QString::fromUtf8(placeID));
        ASSERT_TRUE(context().insert(record));
        records::VisitEntry visit(date);
        ASSERT_TRUE(context().insert(visit));
        ASSERT_TRUE(visit.setRecord(record));
        ASSERT_TRUE(context().save());
    }

    // A cruise from Seattle, "Inside Passage", saved; its id is null when it
    // could not be saved.
    sitemere::Cruise saveInsidePassage() {
        sitemere::Cruise cruise;
        cruise.id = QUuid::createUuid();
        cruise.name = QStringLiteral("Inside Passage");
        cruise.start = sitemere::CruisePort{
            QStringLiteral("custom:a"), QStringLiteral("Seattle"), QStringLiteral("US"), QString(), 47.6, -122.3};
        if (!model->saveCruise(cruise, context()))
            cruise.id = QUuid();
        return cruise;
    }

    platform::store::Context& context() { return container->mainContext(); }
    QString dataHome() const { return m_dir.filePath(QStringLiteral("XDG_DATA_HOME")); }
    QString home() const { return m_dir.path(); }

    std::unique_ptr<platform::store::Container> container;
    records::ContainerReport storeReport;
    std::unique_ptr<wayvista::AppModel> model;

  private:
    QTemporaryDir m_dir;
    std::vector<std::weak_ptr<wayvista::SuiteDefaults>> m_defaultsMade;
    std::optional<testsupport::ScopedXdgHome> m_home;
};

} // namespace apptest
