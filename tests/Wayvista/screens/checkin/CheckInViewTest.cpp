// The "I'm Here" sheet through its widgets, with fixes replayed by Qt's NMEA
// position source: what the list offers, what a check-in stores, and what is
// said when there is no fix.
#include "Wayvista/screens/checkin/CheckInView.h"
#include "Wayvista/app/AppCommands.h"
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/Wayvista/screens/HostileScreens.h"
#include "tests/support/NmeaReplay.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QNmeaPositionInfoSource>
#include <QPushButton>
#include <QTest>

using namespace wayvista;
using namespace std::chrono_literals;
using platform::location::OneShotLocation;

namespace {

constexpr double fixLatitude = 40.0;
constexpr double fixLongitude = -75.0;

// Nine venues 100 m apart going north of the fix, all within a venue's 1 km.
sitemere::PlaceCatalog venueCatalog() {
    std::vector<sitemere::Place> places;
    // Counts down, so the catalog lists the farthest venue first. The nearest-first order expected
    // later therefore cannot come from the catalog.
    for (int i = 9; i >= 1; --i) {
        sitemere::Place venue = apptest::place("", "");
        venue.id = QStringLiteral("venue-%1").arg(i);
        venue.name = QStringLiteral("Venue %1").arg(i);
        venue.kinds = {sitemere::PlaceKind::venue};
        // A degree of latitude is about 111 km, so 0.0009 is about 0.1 km: venue-1 lies 0.1 km
        // from the fix and venue-9 about 0.9 km.
        venue.latitude = fixLatitude + i * 0.0009;
        venue.longitude = fixLongitude;
        places.push_back(venue);
    }
    sitemere::Place far = apptest::place("far", "Far Zoo");
    // A whole degree north, about 111 km, so this zoo must not appear among the places close by.
    far.latitude = fixLatitude + 1;
    places.push_back(far);
    return sitemere::PlaceCatalog(places, QStringLiteral("1"), QStringLiteral("today"));
}

// A replayed fix; Qt's NMEA source gives twice the HDOP times this range
// error as its accuracy.
OneShotLocation::Options replayedFix(const QString& path, std::optional<double> accuracyMetres = std::nullopt,
                                     std::chrono::milliseconds timeout = 5s) {
    OneShotLocation::Options options;
    // The source belongs to the given parent and the file to the source, so both go when the
    // parent goes. The path is captured by value because the lambda runs later, when the search
    // starts. A file that cannot be opened yields no source.
    options.makeSource = [path, accuracyMetres](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* file = new QFile(path, source);
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        source->setDevice(file);
        // Without this value the source reports no accuracy and the sheet treats the fix as exact.
        // With 1000 and the replay's HDOP of 1.0 the accuracy becomes 2 x 1.0 x 1000 = 2000 m.
        if (accuracyMetres)
            source->setUserEquivalentRangeError(*accuracyMetres);
        return source;
    };
    // The default of 5 s is shorter than the 8 s the tests wait, so a search without a fix ends by
    // its own timeout first.
    options.timeout = timeout;
    return options;
}

class CheckInViewTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        // The base fixture has already made a model; this one replaces it, with the venues as its
        // catalog. Kilometres are set because the tests compare texts such as "0.1 km away".
        model = makeModel(StartupCatalogs::of(venueCatalog()));
        model->setUseMiles(false);
        model->reload(context());
        replay = home() + QStringLiteral("/fix.nmea");
        ASSERT_TRUE(testsupport::writeNmeaReplay(replay, fixLatitude, fixLongitude, 1.0));
    }

    std::unique_ptr<CheckInView> open(OneShotLocation::Options location) {
        auto view = std::make_unique<CheckInView>(ScreenEnvironment{*model, context(), globe()}, std::move(location));
        view->resize(700, 760);
        view->show();
        return view;
    }

    // Returns void because ASSERT_TRUE can only be used in such a function. The title and the
    // disabled state are checked straight after the click, so the sheet has to change them before
    // any fix arrives.
    static void findPlaces(CheckInView& view) {
        QTest::mouseClick(view.findButton(), Qt::LeftButton);
        EXPECT_EQ(view.findButton()->text(), CheckInView::lookingTitle);
        EXPECT_FALSE(view.findButton()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isBusy(); }, 8000));
        apptest::settle();
    }

    QString replay;
};

TEST_F(CheckInViewTest, NineVenuesInReachListTheEightNearestAndACheckInIsDatedToday) {
    auto view = open(replayedFix(replay));
    findPlaces(*view);
    ASSERT_TRUE(view->found());
    // All nine venues are in reach, so it is the limit of eight that leaves out venue-9, the
    // farthest.
    ASSERT_EQ(view->found()->size(), 8u);
    EXPECT_EQ(view->found()->front().place.id, QStringLiteral("venue-1"));
    EXPECT_EQ(view->found()->back().place.id, QStringLiteral("venue-8"));
    EXPECT_EQ(view->sectionTitle(), QStringLiteral("Close by"));
    EXPECT_EQ(view->noteText(), QString());
    // No range error was set, so the accuracy is 0 and the distance text stands alone.
    EXPECT_EQ(view->searchAccuracyKm(), 0);
    // Every row says how far; an exact fix says nothing of its accuracy.
    EXPECT_EQ(view->distanceText(QStringLiteral("venue-1")), QStringLiteral("0.1 km away"));

    QPushButton* checkIn = view->checkInButton(QStringLiteral("venue-3"));
    ASSERT_NE(checkIn, nullptr);
    QTest::mouseClick(checkIn, Qt::LeftButton);
    apptest::settle();
    EXPECT_TRUE(model->log().visited(QStringLiteral("venue-3")));
    // The row of the checked-in venue loses its button while its neighbour keeps one, so the
    // pointer taken above must not be used any more.
    EXPECT_EQ(view->checkInButton(QStringLiteral("venue-3")), nullptr);
    EXPECT_NE(view->checkInButton(QStringLiteral("venue-4")), nullptr);
    const auto& visits = model->records().at(QStringLiteral("venue-3")).visits();
    ASSERT_EQ(visits.size(), 1u);
    ASSERT_TRUE(visits[0].date());
    // The stored time is turned into local time before the comparison, since near midnight the UTC
    // day can differ from the local one.
    EXPECT_EQ(visits[0].date()->toDateTime().toLocalTime().date(), QDate::currentDate());
}

TEST_F(CheckInViewTest, ASecondClickOnCheckInAddsNoSecondVisit) {
    auto view = open(replayedFix(replay));
    findPlaces(*view);
    QPushButton* checkIn = view->checkInButton(QStringLiteral("venue-1"));
    ASSERT_NE(checkIn, nullptr);
    // Two clicks queued before the first is handled.
    QMetaObject::invokeMethod(checkIn, &QPushButton::click, Qt::QueuedConnection);
    // Both clicks are waiting when settle() runs, so the second comes up after the first has
    // stored its visit. Qt drops a queued call whose receiver is already destroyed; in any case
    // the count has to stay at 1.
    QMetaObject::invokeMethod(checkIn, &QPushButton::click, Qt::QueuedConnection);
    apptest::settle();
    EXPECT_EQ(model->records().at(QStringLiteral("venue-1")).visits().size(), 1u);
}

TEST_F(CheckInViewTest, ACoarseFixWidensTheSearchAndShowsItsAccuracy) {
    auto view = open(replayedFix(replay, 1000.0));
    findPlaces(*view);
    // 2000 m from the range error, shown as 2.0 km. The distance itself stays 0.1 km, and the
    // accuracy is added to the text.
    EXPECT_DOUBLE_EQ(view->searchAccuracyKm(), 2.0);
    EXPECT_EQ(view->distanceText(QStringLiteral("venue-1")), QStringLiteral("0.1 km away, give or take 2.0 km"));
}

TEST_F(CheckInViewTest, WithoutAFixTheSheetSaysWhyAndNeverNothingCloseBy) {
    struct Case {
        const char* name;
        OneShotLocation::Options options;
        QString expected;
    };
    // The missing file is never opened, as the source is replaced just below by one without a
    // device. It delivers nothing, so the 200 ms timeout ends the search.
    OneShotLocation::Options silent = replayedFix(home() + QStringLiteral("/missing.nmea"), std::nullopt, 200ms);
    silent.makeSource = [](QObject* parent) -> QGeoPositionInfoSource* {
        return new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, parent);
    };
    // This one has a usable replay, but the probe reports no service, and that answer decides
    // which text is shown.
    OneShotLocation::Options absent = replayedFix(replay);
    absent.probe = [](QObject*, std::function<void(bool)> present) { present(false); };
    // Each says what to do next.
    for (const Case& c :
         {Case{"silent", silent, QStringLiteral("Couldn't find your location. Try again.")},
          Case{"no service", absent,
               QStringLiteral("No location service is available on this computer. Find the place by searching, or "
                              "mark visits from the globe.")}}) {
        SCOPED_TRACE(c.name);
        auto view = open(c.options);
        QTest::mouseClick(view->findButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isBusy(); }, 8000));
        EXPECT_EQ(view->noteText(), c.expected);
        EXPECT_EQ(view->sectionTitle(), QString());
        // found() holds no value here, which is different from an empty list: no search took
        // place, so the sheet cannot claim that nothing is close by.
        EXPECT_FALSE(view->found());
        // A failed attempt must leave the button usable for another try.
        EXPECT_TRUE(view->findButton()->isEnabled());
    }
}

// Counts the times a widget is enabled or disabled.
class EnabledChanges : public QObject {
  public:
    int count = 0;
    // Returning false lets each event go on to the button, so counting does not change its
    // behaviour.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::EnabledChange ? 1 : 0;
        return false;
    }
};

TEST_F(CheckInViewTest, AnAnswerAfterTheSheetClosedIsDropped) {
    auto view = open(replayedFix(replay));
    QTest::mouseClick(view->findButton(), Qt::LeftButton);
    ASSERT_TRUE(view->isBusy());
    // An answer applied while the sheet closes would enable its button again.
    EnabledChanges changes;
    // Installed after the click, so the disabling that starts the search is not counted and any
    // change seen comes from closing.
    view->findButton()->installEventFilter(&changes);
    view.reset();
    apptest::settle(); // whatever the closing sheet left queued
    EXPECT_EQ(changes.count, 0);
}

TEST_F(CheckInViewTest, TheImHereCommandOfThePlacesMenuOpensTheSheet) {
    // The action is found by its object name, so the test does not depend on its position in the
    // menu. Triggering it only sets the model's sheet, which is what is checked.
    auto window = openWindow(storeReport);
    auto* action = window->menuBar()->findChild<QAction*>(QStringLiteral("imHere"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&I'm Here\u2026"));
    action->trigger();
    apptest::settle();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, AppSheet::Kind::checkIn);
}

const bool registered =
    screenstest::registerHostileScreen("check-in sheet", [](screenstest::HostileWorld& world) -> QWidget* {
        // A fix at the hostile place, so that its name shows in a row.
        static QTemporaryDir dir;
        // The directory is static, so the replay file lasts until the program ends and outlives
        // this function and the view it returns.
        const QString path = dir.filePath(QStringLiteral("hostile.nmea"));
        testsupport::writeNmeaReplay(path, world.place().latitude, world.place().longitude);
        auto* view = new CheckInView(world.environment(), replayedFix(path));
        // The search runs before the view is handed over, so its rows exist when the walk reads
        // them. The result of the wait is ignored: after 8 s the view is returned as it is.
        view->findButton()->click();
        (void)QTest::qWaitFor([&] { return !view->isBusy(); }, 8000);
        return view;
    });

} // namespace
