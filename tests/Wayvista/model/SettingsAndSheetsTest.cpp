/*
 * Checks how the app model reads its settings from a defaults store, pushes them to a globe and
 * writes them back, along with the value types around it: start-up catalogs, sheet ids and visit
 * filters. The tests on the fixture share its model, store and globe, and build a further model
 * with makeModel() where a fresh read of the store is the point. The other tests need no fixture.
 * The last one takes the process-wide shared model and holds it against catalogs loaded directly.
 */
#include "AppModelFixture.h"

#include <QFile>
#include <QJsonValue>
#include <QLocale>

using namespace wayvista;
using appmodeltest::AppModelTest;

TEST_F(AppModelTest, AFreshInstallStartsOnItsDefaultsAndPushesThemToTheGlobe) {
    EXPECT_EQ(model->look(), GlobeLook::day);
    EXPECT_TRUE(model->spin());
    EXPECT_TRUE(model->seasonal());
    EXPECT_TRUE(model->useMiles()); // the tests run in US English
    EXPECT_TRUE(globe().spinAllowed());
    EXPECT_TRUE(globe().seasonalEnabled());
    // Look, spin and seasonal arrive together at start-up and must not cost one apply each.
    EXPECT_EQ(globe().scene().applyCount(), 1);
    // Nothing is written back at start-up.
    EXPECT_TRUE(defaults->suite().values().isEmpty());

    // With no stored value, the unit follows QLocale's default at the time the model is made, so
    // the locale is switched before makeModel(). It is global to the process and is put back for
    // the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(makeModel()->useMiles());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(AppModelTest, StoredSettingsOfTheWrongTypeReadAsAbsent) {
    struct Case {
        const char* key;
        QJsonValue stored;
        GlobeLook look;
        bool spin, seasonal, miles;
    };
    // A row stores one key and lists all four settings expected afterwards, so a bad value must
    // fall back to its own default and leave the others alone. The look is matched by exact
    // spelling: "night" gives night, "Night" gives day. The string "false" for spin and the number
    // 0 for miles are not booleans, so both settings stay true.
    const Case cases[] = {
        {"look", QStringLiteral("night"), GlobeLook::night, true, true, true},
        {"look", QStringLiteral("Night"), GlobeLook::day, true, true, true},
        {"look", 1, GlobeLook::day, true, true, true},
        {"spin", false, GlobeLook::day, false, true, true},
        {"spin", QStringLiteral("false"), GlobeLook::day, true, true, true},
        {"seasonalScenes", false, GlobeLook::day, true, false, true},
        {"miles", false, GlobeLook::day, true, true, false},
        {"miles", 0, GlobeLook::day, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        defaults->flush(); // the last case's write must not land after the removal
        // A row sets a single key and expects defaults for the rest, so the key of the row before
        // has to go.
        QFile::remove(defaults->suite().filePath());
        defaults->setValue(QString::fromLatin1(c.key), c.stored);
        const auto fresh = makeModel();
        const GlobeBinding freshGlobe(*fresh);
        EXPECT_EQ(fresh->look(), c.look);
        EXPECT_EQ(fresh->spin(), c.spin);
        EXPECT_EQ(fresh->seasonal(), c.seasonal);
        EXPECT_EQ(fresh->useMiles(), c.miles);
        EXPECT_EQ(freshGlobe.globe().seasonalEnabled(), c.seasonal);
        EXPECT_EQ(freshGlobe.globe().spinAllowed(), c.spin);
    }
}

TEST_F(AppModelTest, SettingAssignmentsWriteAndPushEvenTheSameValue) {
    appmodeltest::SignalCount lookChanged(&model->settings(), &UserSettings::lookChanged);
    model->setLook(GlobeLook::night);
    model->setLook(GlobeLook::night);
    // The second assignment of night changes nothing and emits no signal, yet it still applies the
    // scene: one signal, but a third apply.
    EXPECT_EQ(lookChanged.count(), 1);
    EXPECT_EQ(globe().scene().look(), GlobeLook::night);
    EXPECT_EQ(globe().scene().applyCount(), 3); // start-up and both assignments
    EXPECT_EQ(defaults->value(QStringLiteral("look")), QJsonValue(QStringLiteral("night")));

    // The globe's flag is turned off while the model still holds true. Setting true again must
    // therefore reach the globe although the model's own value does not change.
    globe().setSpinAllowed(false);
    model->setSpin(true);
    EXPECT_TRUE(globe().spinAllowed());
    EXPECT_EQ(defaults->value(QStringLiteral("spin")), QJsonValue(true));

    // Miles were true already, from the locale and without a stored value. Assigning true still
    // has to put the key into the store.
    model->setUseMiles(true);
    EXPECT_EQ(defaults->value(QStringLiteral("miles")), QJsonValue(true));

    model->setSeasonal(true);
    EXPECT_EQ(defaults->value(QStringLiteral("seasonalScenes")), QJsonValue(true));
    EXPECT_TRUE(globe().seasonalEnabled());
    model->setSeasonal(false);
    EXPECT_FALSE(globe().seasonalEnabled());
}

TEST(StartupCatalogsTest, AnUnreadableCatalogGivesAnEmptyTestCatalogAndARememberedReason) {
    // One error serves for both catalogs. from() must turn it into empty catalogs plus a kept
    // reason, not into a failure.
    const placesdata::FileError missing{placesdata::FileError::Code::fileNoSuchFile, QStringLiteral("places.json"),
                                        QStringLiteral("no such file")};
    const auto catalogs = StartupCatalogs::from(placesdata::PlaceLoadError{missing, missing.path},
                                                placesdata::PortLoadError{missing, missing.path});
    EXPECT_EQ(catalogs.places.version(), QStringLiteral("test"));
    EXPECT_TRUE(catalogs.places.places().empty());
    EXPECT_EQ(catalogs.ports.version(), QStringLiteral("test"));
    EXPECT_TRUE(catalogs.ports.ports().empty());
    ASSERT_TRUE(catalogs.placesError.has_value());
    EXPECT_FALSE(catalogs.placesError->isEmpty());
    EXPECT_TRUE(catalogs.portsError.has_value());
}

TEST(AppSheetTest, IdsNameTheCaseAndItsPayload) {
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    // Coordinates carry at least one decimal and no exponent, with enough digits to tell 0.1 + 0.2
    // from 0.3. A cluster is named by the first place given, z2 here and not the smallest, and an
    // empty one has nothing after the dot. UUIDs come out in upper case without braces.
    const std::pair<AppSheet, const char*> cases[] = {
        {AppSheet::localMap({48.5, 2}, QStringLiteral("Paris")), "map.48.5,2.0"},
        {AppSheet::localMap({0.1 + 0.2, -0.00001}, {}), "map.0.30000000000000004,-0.00001"},
        {AppSheet::cluster({}), "cluster."},
        {AppSheet::cluster({QStringLiteral("z2"), QStringLiteral("z1")}), "cluster.z2"},
        {AppSheet::place(QStringLiteral("z1")), "place.z1"},
        {AppSheet::cruiseEditor(std::nullopt), "cruiseEditor.new"},
        {AppSheet::cruiseEditor(id), "cruiseEditor.0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {AppSheet::cruise(id), "cruise.0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {AppSheet::share(), "share"},
        {AppSheet::photoScan(), "photoScan"},
        {AppSheet::checkIn(), "checkIn"},
    };
    for (const auto& [sheet, expected] : cases)
        EXPECT_EQ(sheet.id(), QString::fromLatin1(expected));
    // The title takes no part in the id, but in equality.
    EXPECT_EQ(AppSheet::localMap({1, 2}, QStringLiteral("a")).id(),
              AppSheet::localMap({1, 2}, QStringLiteral("b")).id());
    EXPECT_FALSE(AppSheet::localMap({1, 2}, QStringLiteral("a")) == AppSheet::localMap({1, 2}, QStringLiteral("b")));
}

TEST(VisitFilterTest, AcceptsExactlyItsRawValues) {
    for (const auto& entry : visitFilter::table)
        EXPECT_EQ(visitFilter::fromRawValue(visitFilter::rawValue(entry.filter)), entry.filter);
    // Text that differs from the raw values gives nullopt, not some default filter.
    EXPECT_FALSE(visitFilter::fromRawValue(QStringLiteral("All")).has_value());
}

TEST(SharedAppModelTest, TakesTheBuiltInCatalogsReadAheadOnThePool) {
    AppModel::readSharedCatalogsAhead();
    AppModel::readSharedCatalogsAhead(); // a second call reads nothing again
    const AppModel& model = AppModel::shared();
    // A separate load to compare the shared model with. It must have worked itself, or equal sizes
    // would prove little.
    const StartupCatalogs direct = StartupCatalogs::fromBundle();
    ASSERT_FALSE(direct.placesError);
    EXPECT_FALSE(model.catalogLoadError());
    EXPECT_FALSE(model.portCatalogLoadError());
    EXPECT_GT(model.catalog().places().size(), 1000u);
    EXPECT_EQ(model.catalog().places().size(), direct.places.places().size());
    EXPECT_EQ(model.ports().ports().size(), direct.ports.ports().size());
    // Addresses are compared because shared() must hand out one object, not an equal copy.
    EXPECT_EQ(&AppModel::shared(), &model);
}
