/*
 * Checks the values the model works out for display: distance text, focus progress, pin colours,
 * cruise tallies, custom ports and the input of the share card. Tests add visits or cruises
 * through the model and then read the derived value, so the expected numbers follow from the
 * fixture's six places: three zoos, an aquarium, an NBA venue and an MLB venue. The distance test
 * also changes the process-wide default locale and has to put it back.
 */
#include "AppModelFixture.h"

#include <QLocale>

using namespace wayvista;
using appmodeltest::AppModelTest;
using sitemere::CollectionID;
using sitemere::CruiseStatus;
using sitemere::League;

TEST_F(AppModelTest, DistancesReadInTheUsersUnit) {
    struct Case {
        double km;
        bool miles;
        const char* text;
    };
    // Values under 10 keep one decimal and larger ones are whole and grouped. 5 km is 3.107 miles,
    // shown as 3.1; 9.96 is still under 10, so it rounds to 10.0 and not 10. Halves round up: 10.5
    // gives 11 and 1234.5 gives 1,235, where rounding to even would give 10 and 1,234.
    const Case cases[] = {
        {5, true, "3.1 mi"},         {9.96, false, "10.0 km"}, {10.5, false, "11 km"},
        {1234.5, false, "1,235 km"}, {0, false, "0.0 km"},     {20000, true, "12,427 mi"},
    };
    for (const Case& c : cases) {
        model->setUseMiles(c.miles);
        EXPECT_EQ(model->formatDistance(c.km), QString::fromUtf8(c.text)) << c.km;
    }
    // Short distances take the locale's decimal mark; long ones group as the locale does.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The last row of the table left miles switched on.
    model->setUseMiles(false);
    EXPECT_EQ(model->formatDistance(2.26), QStringLiteral("2,3 km"));
    EXPECT_EQ(model->formatDistance(1234.5), QStringLiteral("1.235 km"));
    // The default locale outlives this test, and texts such as "1,235 km" depend on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(AppModelTest, FocusProgressAndPinColoursFollowTheFocus) {
    model->reload(context());
    // With no focus, all six places count.
    EXPECT_EQ(model->focusProgress(), (sitemere::CollectionProgress{0, 6}));
    model->addVisit(catalogPlace("z1"), std::nullopt, context());
    model->setFocus(CollectionID::zoos());
    EXPECT_EQ(model->focusProgress(), (sitemere::CollectionProgress{1, 3}));

    const sitemere::Place& knicks = catalogPlace("v1");
    model->setFocus(CollectionID::league(League::nba));
    // Under a league focus the pin takes the colour of the whole sport, while the share card uses
    // the league's own. Under all stadiums it falls back to the place's own style.
    EXPECT_EQ(model->displayCollection(knicks), CollectionID::sport(sitemere::Sport::basketball));
    model->setFocus(CollectionID::allStadiums());
    EXPECT_EQ(model->displayCollection(knicks), CollectionID::style(knicks));
    // Outside the focus a place keeps its own colour.
    model->setFocus(CollectionID::zoos());
    EXPECT_EQ(model->displayCollection(knicks), CollectionID::style(knicks));
    EXPECT_EQ(model->displayCollection(catalogPlace("z1")), CollectionID::zoos());
}

TEST_F(AppModelTest, TallyTextAndCustomPorts) {
    EXPECT_EQ(model->cruiseTallyText(), QStringLiteral("0 sailed · 0 ports · 0 countries"));

    // The helper uses the id as the name, so this port is called "custom:1", which matters for the
    // sorting below.
    const auto harbour = appmodeltest::port("custom:1", 10, 10);
    auto zeta = appmodeltest::port("custom:2", 20, 20);
    zeta.name = QStringLiteral("Zeta Bay");
    auto alpha = appmodeltest::port("custom:3", 30, 30);
    alpha.name = QStringLiteral("Alpha Cove");
    model->saveCruise(appmodeltest::cruise("One", CruiseStatus::sailed, {appmodeltest::port("oslo", 59.9, 10.7, "NO")}),
                      context());
    // Each count picks its own singular: "1 port" and "1 country", against "0 ports" above.
    EXPECT_EQ(model->cruiseTallyText(), QStringLiteral("1 sailed · 1 port · 1 country"));

    model->saveCruise(
        appmodeltest::cruise("Two", CruiseStatus::booked, {zeta, harbour, appmodeltest::port("oslo", 59.9, 10.7)}),
        context());
    model->saveCruise(appmodeltest::cruise("Three", CruiseStatus::wishlist, {harbour, alpha}), context());
    std::vector<QString> names;
    for (const auto& port : model->customPorts())
        names.push_back(port.name);
    // The harbour is called at by two cruises but listed once, and Oslo is not a custom port. The
    // order ignores case: by character code "Zeta Bay" would come before "custom:1". Booked and
    // wishlist cruises contribute as well as sailed ones.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Alpha Cove"), QStringLiteral("custom:1"),
                                           QStringLiteral("Zeta Bay")}));
}

TEST_F(AppModelTest, ShareInputWithoutVisits) {
    model->reload(context());
    const auto input = model->shareInput(QStringLiteral("My year"));
    EXPECT_EQ(input.headline, QStringLiteral("My year"));
    EXPECT_TRUE(input.rows.empty());
    EXPECT_EQ(input.bigNumber, QStringLiteral("0"));
    EXPECT_EQ(input.bigLabel, QStringLiteral("places visited"));
    EXPECT_EQ(input.facts,
              (std::vector<sitemere::ShareCard::Fact>{{QStringLiteral("0"), QStringLiteral("countries")},
                                                      {QStringLiteral("0"), QStringLiteral("continents")}}));
    // With no visit to centre on, the card uses this fixed point. The pins still show the whole
    // catalog, all unvisited.
    EXPECT_EQ(input.center, (sitemere::GeoPoint{30, -40}));
    EXPECT_EQ(input.pins.size(), 6u);
    for (const auto& pin : input.pins)
        EXPECT_FALSE(pin.visited);
    EXPECT_TRUE(input.tagline.startsWith(QStringLiteral("Zoos · Aquariums · National Parks · Stadiums · ")));
}

TEST_F(AppModelTest, ShareInputRowsCentreAndFacts) {
    model->reload(context());
    model->addVisit(catalogPlace("z3"), std::nullopt, context()); // far south
    auto input = model->shareInput({});
    // z3 lies at 60 south, but the centre stops at 35 south.
    EXPECT_EQ(input.center.latitude, -35);
    EXPECT_EQ(input.bigLabel, QStringLiteral("place visited"));
    EXPECT_EQ(input.facts.front(), (sitemere::ShareCard::Fact{QStringLiteral("1"), QStringLiteral("country")}));

    model->addVisit(catalogPlace("a1"), std::nullopt, context());
    model->addVisit(catalogPlace("v1"), std::nullopt, context());
    input = model->shareInput({});
    // Aquariums 1 of 1 and NBA 1 of 1 stay in checklist order ahead of zoos at 1 of 3.
    std::vector<QString> titles;
    for (const auto& row : input.rows)
        titles.push_back(row.title);
    // The MLB venue has no visit, so its league gets no row.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles.back(), QStringLiteral("Zoos"));
    EXPECT_EQ(titles.front(), CollectionID::league(League::nba).title());

    // A league focus colours the card's pins in the league's own colour.
    model->setFocus(CollectionID::league(League::nba));
    input = model->shareInput({});
    // The focus also narrows the pins, to the one NBA venue of the catalog.
    ASSERT_EQ(input.pins.size(), 1u);
    EXPECT_EQ(input.pins.front().colorHex, CollectionID::league(League::nba).colorHex());
    EXPECT_TRUE(input.pins.front().visited);
}
