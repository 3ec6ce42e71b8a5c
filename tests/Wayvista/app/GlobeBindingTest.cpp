// The globe bound to the app model: either of the two may go first.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/globe/GlobeController.h"

using apptest::AppTest;

TEST_F(AppTest, TheModelRunsOnWithoutItsBinding) {
    model->reload(context());
    auto* binding = model->findChild<wayvista::GlobeBinding*>();
    ASSERT_TRUE(binding);

    delete binding;
    // Nothing hears what the model announces now; its own state is as ever.
    addVisit("z1", sitemere::Date::now());
    model->reload(context());
    model->setFocus(sitemere::CollectionID::zoos());
    model->setSelectedPlaceID(QStringLiteral("z1"));
    model->setLook(wayvista::GlobeLook::night);
    model->setCruisesShown(true);
    EXPECT_TRUE(model->log().visited(QStringLiteral("z1")));
    EXPECT_FALSE(model->selectedPlaceID().has_value());
    EXPECT_EQ(model->look(), wayvista::GlobeLook::night);
}

TEST_F(AppTest, ABindingThatOutlivesItsModelLeavesItAlone) {
    auto gone = std::make_unique<wayvista::AppModel>(wayvista::SuiteDefaults::standard(),
                                                     wayvista::StartupCatalogs::of(apptest::smallCatalog()));
    wayvista::GlobeBinding outliving(*gone);
    gone.reset();
    // A click reported after the model went reaches no one.
    emit outliving.globe().placeClicked(QStringLiteral("z1"));
    emit outliving.globe().seasonalTapped(QStringLiteral("Ho ho ho"));
    EXPECT_FALSE(outliving.globe().selected().has_value());
}
