// The pin-drop view through its widgets: before a pin, a click on the map,
// the lookups (newest only, a typed name kept, failures), the open sea with
// the real offline geocoder, and "Use This Pin".
#include "CruiseScreensFixture.h"

#include "Wayvista/screens/cruises/CruiseEditor.h"
#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/cruises/PortPicker.h"
#include "Wayvista/screens/kit/Label.h"
#include "platform/geocode/OfflineGeocoder.h"
#include "platform/geocode/SeaNames.h"
#include "platform/maps/MapView.h"

#include <QLineEdit>
#include <QPromise>
#include <QPushButton>

using namespace wayvista;
using namespace cruisetest;

namespace {

class PinDropViewTest : public CruiseScreensTest {
  protected:
    std::unique_ptr<PinDropView> openView(PortSearchSources with) {
        auto view = std::make_unique<PinDropView>(std::move(with));
        // The view is also the connection's context object, so the connection ends with the view.
        // Picks are copied into the fixture and can be read after the view has closed.
        QObject::connect(view.get(), &PinDropView::picked, view.get(),
                         [this](const sitemere::CruisePort& port) { picks.push_back(port); });
        view->resize(560, 640);
        view->show();
        apptest::settle();
        return view;
    }

    // Clicks the map where `point` is drawn.
    static void clickMap(PinDropView& view, const sitemere::GeoPoint& point) {
        // Asks the map where the point is drawn, so the click works with whatever camera the view
        // opened on. Rounding to a whole pixel shifts the pin slightly, which is why tests compare
        // clicked pins with a tolerance.
        const QPointF at = view.map()->point({point.latitude, point.longitude});
        QTest::mouseClick(view.map(), Qt::LeftButton, {}, at.toPoint());
    }

    static platform::geocode::GeocodeAnswer found(const QString& locality, const QString& country) {
        // One placemark with the same text as locality and name, and no error text.
        return {{placemark(locality, locality, country)}, false, std::nullopt};
    }

    // Ports the view emitted through picked, in order.
    std::vector<sitemere::CruisePort> picks;
};

TEST_F(PinDropViewTest, BeforeAClickThereIsNoPinAndNothingToUse) {
    auto view = openView(sources());
    EXPECT_FALSE(view->pin().has_value());
    EXPECT_TRUE(view->map()->pins().empty());
    EXPECT_EQ(view->nameField()->placeholderText(), PinDropView::promptBeforePin);
    EXPECT_EQ(view->caption()->text(), PinDropView::captionBeforePin);
    EXPECT_FALSE(view->useButton()->isEnabled());
    // Return does nothing without a pin, even with a name.
    QTest::keyClicks(view->nameField(), QStringLiteral("Somewhere"));
    QTest::keyClick(view->nameField(), Qt::Key_Return);
    EXPECT_TRUE(picks.empty());
}

TEST_F(PinDropViewTest, TheCaptionShowsFourDecimalsNegativeSouthAndWest) {
    auto view = openView(sources());
    struct Case {
        sitemere::GeoPoint point;
        const char* text;
    };
    // -33.85678 rounds to -33.8568, and 64.1 is padded to 64.1000. -0.00004 rounds to zero but
    // keeps its minus sign.
    for (const Case& c : {Case{{-33.85678, -151.21531}, "-33.8568, -151.2153"}, Case{{64.1, 21.9}, "64.1000, 21.9000"},
                          Case{{0, -0.00004}, "0.0000, -0.0000"}}) {
        view->dropPin(c.point);
        EXPECT_EQ(view->caption()->text(), QString::fromUtf8(c.text));
    }
    // A point off the map's world is no pin.
    view->dropPin({91, 0});
    // Latitude 91 is past the pole, so the pin from the last case, at latitude 0, is still there.
    EXPECT_EQ(view->pin()->latitude, 0);
}

TEST_F(PinDropViewTest, AClickDropsThePinAndTheLookupNamesItUnlessTheUserTypedAName) {
    auto view = openView(sources());
    clickMap(*view, {59.9, 10.7});
    ASSERT_TRUE(view->pin().has_value());
    EXPECT_NEAR(view->pin()->latitude, 59.9, 0.5);
    ASSERT_EQ(view->map()->pins().size(), 1u);
    EXPECT_EQ(view->nameField()->placeholderText(), PinDropView::promptWithPin);
    EXPECT_EQ(view->caption()->text(), PinDropView::coordinateText(*view->pin()));
    EXPECT_FALSE(view->useButton()->isEnabled()) << "no name yet";
    // One click starts one lookup. dropPin() starts one as well, so the indexes below follow the
    // order of the pins.
    ASSERT_EQ(geocoder->reverses.size(), 1u);
    FakeGeocoder::answer(geocoder->reverses[0], found(QStringLiteral("Oslo"), QStringLiteral("NO")));
    // qWaitFor runs the event loop while it waits, giving the view a chance to receive the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->name().isEmpty(); }));
    EXPECT_EQ(view->name(), QStringLiteral("Oslo"));
    EXPECT_EQ(view->country(), QStringLiteral("NO"));
    EXPECT_TRUE(view->useButton()->isEnabled());

    // A filled-in name follows the pin; the country always does.
    view->dropPin({57.7, 11.97});
    FakeGeocoder::answer(geocoder->reverses[1], found(QStringLiteral("Gothenburg"), QStringLiteral("SE")));
    // Waits on the country, since the name is already filled with "Oslo" and being non-empty would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->country() == QStringLiteral("SE"); }));
    EXPECT_EQ(view->name(), QStringLiteral("Gothenburg"));

    // A typed name stays whatever the next pin's lookup says.
    view->nameField()->selectAll();
    QTest::keyClicks(view->nameField(), QStringLiteral("Our anchorage"));
    view->dropPin({55.68, 12.57});
    FakeGeocoder::answer(geocoder->reverses[2], found(QStringLiteral("Copenhagen"), QStringLiteral("DK")));
    // The name must not change here, so the new country is the sign that the answer has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->country() == QStringLiteral("DK"); }));
    EXPECT_EQ(view->name(), QStringLiteral("Our anchorage"));

    // A failed lookup empties the country and keeps the name.
    view->dropPin({0, -30});
    // No placemark and an error text: the form a failed lookup takes.
    FakeGeocoder::answer(geocoder->reverses[3], {{}, false, QStringLiteral("unreadable")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->country().isEmpty(); }));
    EXPECT_EQ(view->name(), QStringLiteral("Our anchorage"));
}

TEST_F(PinDropViewTest, OnlyTheNewestPinsLookupIsApplied) {
    auto view = openView(sources());
    view->dropPin({59.9, 10.7});
    view->dropPin({57.7, 11.97});
    int finished = 0;
    // Connected after both drops, so it counts just the two answers given below.
    QObject::connect(view.get(), &PinDropView::lookupFinished, view.get(), [&] { ++finished; });
    FakeGeocoder::answer(geocoder->reverses[1], found(QStringLiteral("Gothenburg"), QStringLiteral("SE")));
    FakeGeocoder::answer(geocoder->reverses[0], found(QStringLiteral("Oslo"), QStringLiteral("NO")));
    // lookupFinished comes for the outdated lookup too. Waiting for both means Oslo's late answer
    // has been handled before the name is checked; stopping at one could miss it overwriting
    // Gothenburg.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }));
    EXPECT_EQ(view->name(), QStringLiteral("Gothenburg"));
    EXPECT_EQ(view->country(), QStringLiteral("SE"));
}

TEST_F(PinDropViewTest, AClickInTheMidAtlanticGivesTheOceansNameAndNoCountry) {
    // The real offline geocoder over a gazetteer with no town near the click.
    const QByteArray gazetteer =
        "{\"format\":1,\"version\":\"t\",\"columns\":[\"name\",\"country\",\"area\",\"latitude\",\"longitude\","
        "\"population\"],\"countries\":{\"NO\":\"Norway\"},\"areas\":{},\"cities\":[[\"Bergen\",\"NO\",\"\",60.39,"
        "5.32,213585]]}";
    // The loader captures the JSON by value, so the source does not depend on this function's
    // local variable. Bergen, the one city in it, is far from the click at 30, -40.
    auto source = std::make_shared<platform::geocode::GazetteerSource>(
        [gazetteer](QString* error) { return platform::geocode::Gazetteer::fromJson(gazetteer, error); });
    auto offline = std::make_shared<platform::geocode::OfflineGeocoder>(source);
    auto view = openView({offline, {}});
    clickMap(*view, {30, -40});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->name().isEmpty(); }, 5000));
    // The expected name is worked out from the pin itself, because the click may land a little off
    // 30, -40.
    EXPECT_EQ(view->name(), platform::geocode::seaName(view->pin()->latitude, view->pin()->longitude));
    EXPECT_TRUE(view->name().contains(QStringLiteral("Atlantic")));
    EXPECT_TRUE(view->country().isEmpty());

    // With a pin and a name, Return picks the port just as the button does, and an empty country
    // does not prevent it.
    QTest::keyClick(view->nameField(), Qt::Key_Return);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_TRUE(picks[0].country.isEmpty());
}

TEST_F(PinDropViewTest, UseThisPinMakesTheUsersOwnPortWithTheNameTrimmed) {
    auto view = openView(sources());
    view->dropPin({-17.5358, -149.5696});
    // The name is typed before the lookup is answered, so the answer may supply the country but
    // must leave the name alone.
    QTest::keyClicks(view->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(view->useButton()->isEnabled()) << "a name of spaces is no name";
    QTest::keyClicks(view->nameField(), QStringLiteral("Papeete\t "));
    ASSERT_TRUE(view->useButton()->isEnabled());
    FakeGeocoder::answer(geocoder->reverses[0], found(QStringLiteral("Papeete"), QStringLiteral("PF")));
    // The country has to arrive before the button is clicked, or the picked port would be made
    // without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->country() == QStringLiteral("PF"); }));
    QTest::mouseClick(view->useButton(), Qt::LeftButton);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].name, QStringLiteral("Papeete"));
    EXPECT_EQ(picks[0].country, QStringLiteral("PF"));
    // The user's own port is marked by the "custom:" prefix of its id and belongs to no catalog
    // region.
    EXPECT_TRUE(picks[0].id.startsWith(QStringLiteral("custom:")));
    EXPECT_TRUE(picks[0].region.isEmpty());
    EXPECT_DOUBLE_EQ(picks[0].latitude, -17.5358);
}

TEST_F(PinDropViewTest, TheMapShowsItsPicturesWhenTheyArriveAndNotAfterTheViewClosed) {
    QPromise<MapSources::Layers> first;
    QPromise<MapSources::Layers> second;
    // Taken from the back: the first view gets `first`, the next gets `second`. A third request
    // would find the vector empty, so this test opens just two views with `layers`.
    std::vector<QPromise<MapSources::Layers>*> pending{&second, &first};
    auto layers = [&pending] {
        QPromise<MapSources::Layers>* promise = pending.back();
        pending.pop_back();
        promise->start();
        return promise->future();
    };
    // The layers are empty because the test compares the pointer, not what is drawn.
    const auto pictures = std::make_shared<const platform::maps::MapLayers>(
        QImage(), std::vector<platform::maps::MapOutline>{}, std::vector<platform::maps::MapPlaceLabel>{});

    auto open = openView({geocoder, layers});
    // While the map says it is loading, a click there drops no pin over the words.
    clickMap(*open, {0, 0});
    EXPECT_FALSE(open->pin());
    EXPECT_TRUE(open->map()->pins().empty());
    first.addResult(pictures);
    first.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open->map()->layers() == pictures; }));
    // The same kind of click now drops a pin, as the layers have replaced the loading words.
    clickMap(*open, {10, 20});
    ASSERT_TRUE(open->pin());
    EXPECT_NEAR(open->pin()->latitude, 10, 1);

    // A view closed while its map loads drops the answer.
    auto closed = openView({geocoder, layers});
    // The result is stored in the promise before the holders are counted, so the promise's own
    // copy is part of the count. If the closed view's map took the layers after finish(), the
    // count would be higher.
    second.addResult(pictures);
    const long holders = pictures.use_count();
    closed.reset();
    second.finish();
    apptest::settle();
    EXPECT_EQ(pictures.use_count(), holders) << "a closed view's map took the answer";
}

// From the editor of a cruise, the map opens over its ports, not over the
// whole world; a new cruise's map opens over the world.
TEST_F(PinDropViewTest, TheMapOpensOverTheCruisesPorts) {
    sitemere::Cruise alaska;
    alaska.name = QStringLiteral("Alaska");
    // The ids are not from the small catalog, so the coordinates to open over come from the
    // cruise's own ports.
    alaska.start = sitemere::CruisePort{
        QStringLiteral("custom:a"), QStringLiteral("Seattle"), QStringLiteral("US"), QString(), 47.6, -122.3};
    alaska.calls = {sitemere::CruisePort{QStringLiteral("custom:b"), QStringLiteral("Skagway"), QStringLiteral("US"),
                                         QString(), 59.45, -135.3}};
    struct Case {
        std::optional<sitemere::Cruise> cruise;
        double latitude;
        double longitude;
        double widestDistance;
    };
    // For Seattle and Skagway the plain midpoints are (47.6 + 59.45) / 2 = 53.525 and (-122.3 -
    // 135.3) / 2 = -128.8, both within 1.5 degrees of the expected centre. The distance limit
    // keeps the cruise's map closer in than the world view may be.
    const Case cases[] = {
        {stored(alaska), 53.8, -127.9, 8'000'000},
        {std::nullopt, 25, -30, 16'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cruise ? "a cruise with ports" : "a new cruise");
        auto editor = openEditor(c.cruise);
        editor->openPicker(PortSlot::call);
        ASSERT_TRUE(editor->picker());
        // The pin-drop view is reached through the editor and its picker, so this covers handing
        // the cruise's ports on from one to the next.
        editor->picker()->showPinDrop();
        const platform::maps::MapCamera camera = editor->picker()->pinDropView()->map()->camera();
        EXPECT_NEAR(camera.center.latitude, c.latitude, 1.5);
        EXPECT_NEAR(camera.center.longitude, c.longitude, 1.5);
        EXPECT_LE(camera.distance, c.widestDistance);
        // Closes the picker and lets pending events run before the editor is destroyed at the end
        // of the pass.
        editor->picker()->reject();
        apptest::settle();
    }
}

} // namespace
