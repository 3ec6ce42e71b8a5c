// One location fix, driven by Qt's NMEA plug-in replaying a recorded drive
// (re-stamped with the current time) and by a source that fails on purpose.
#include "platform/location/OneShotLocation.h"

#include <QGeoPositionInfoSource>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::location;
using namespace std::chrono_literals;

namespace {

// A few seconds recorded by a GPS receiver near a zoo: RMC and GGA pairs.
// "TIME" and "DATE" stand for the moment of replay; a negative age moves it
// into the past.
const char* const recordedDrive[] = {
    "$GPRMC,TIME,A,5132.118,N,00009.204,W,0.0,0.0,DATE,,,A",
    "$GPGGA,TIME,5132.118,N,00009.204,W,1,08,0.9,35.0,M,46.9,M,,",
};
// Well-formed sentences without a position: the status is V, the quality 0 and the coordinate
// fields are empty. The source has input to read but no usable fix comes of it, so a request stays
// open until something else ends it.
const char* const noFixDrive[] = {
    "$GPRMC,TIME,V,,,,,,,DATE,,,N",
    "$GPGGA,TIME,,,,,0,00,99.9,,M,,M,,",
};

// The checksum is the XOR of the characters after the leading "$", written as two upper-case hex
// digits; the padding turns 7 into "07". It must run on the finished body, since putting in the
// time or date afterwards would change the sum.
QByteArray sentence(const QByteArray& body) {
    quint8 checksum = 0;
    for (char c : body.mid(1))
        checksum ^= quint8(c);
    return body + '*' + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Writes the lines three times, stamped one second apart, and returns the file's path, or an empty
// string if it cannot be opened. Only the age is in the file name, so two replays of equal age in
// one folder overwrite each other; callers that need both at once must use different ages.
template <std::size_t N>
QString writeReplay(const QTemporaryDir& dir, const char* const (&lines)[N], std::chrono::seconds age = 0s) {
    // The age is subtracted: 10min gives stamps from 600 seconds ago, and the default 0s starts at
    // the present. The time is UTC, as NMEA stamps are.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    QByteArray replay;
    for (int second = 0; second < 3; ++second) {
        const QDateTime stamp = at.addSecs(second);
        for (const char* line : lines) {
            QByteArray body(line);
            body.replace("TIME", stamp.toString(QStringLiteral("HHmmss.00")).toLatin1());
            body.replace("DATE", stamp.toString(QStringLiteral("ddMMyy")).toLatin1());
            replay += sentence(body);
        }
    }
    const QString path = dir.filePath(QStringLiteral("drive-%1.nmea").arg(age.count()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(replay);
    return path;
}

// The path is captured by value because the factory is called later, when the caller's string may
// be gone.
OneShotLocation::Options replaying(const QString& path, std::chrono::milliseconds timeout = 5s) {
    OneShotLocation::Options options;
    options.makeSource = [path](QObject* parent) {
        return QGeoPositionInfoSource::createSource(QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), path}},
                                                    parent);
    };
    options.timeout = timeout;
    return options;
}

// Collects the answers one caller receives.
struct Caller : QObject {
    // Keeps empty answers too, so that a size of one with no value inside means "answered with
    // none", while an empty vector means "not answered yet".
    std::vector<std::optional<LocationFix>> answers;
    OneShotLocation::Answer answer() {
        return [this](std::optional<LocationFix> fix) { answers.push_back(std::move(fix)); };
    }
};

// A source that refuses this program, as GeoClue does when the user said no.
class RefusingSource : public QGeoPositionInfoSource {
  public:
    explicit RefusingSource(QObject* parent) : QGeoPositionInfoSource(parent) {}
    void setUpdateInterval(int) override {}
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return AccessError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    // The error is queued, so it arrives from the event loop after this call has returned, and a
    // test has to turn the loop to see it. With the source as context, the call is dropped if the
    // source is destroyed first.
    void requestUpdate(int = 0) override {
        QMetaObject::invokeMethod(
            this, [this] { emit errorOccurred(AccessError); }, Qt::QueuedConnection);
    }
};

class OneShotLocationTest : public ::testing::Test {
  protected:
    // A fresh folder for each test. Being a fixture member, it outlives the services in the test
    // body, so a replay file is there as long as its source.
    QTemporaryDir m_dir;
};

TEST_F(OneShotLocationTest, AReplayedDriveGivesOneFixWithItsCoordinateAndNoAccuracy) {
    OneShotLocation location(replaying(writeReplay(m_dir, recordedDrive)));
    Caller caller;
    location.request(&caller, caller.answer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caller.answers.empty(); }, 5000));
    QCoreApplication::processEvents(); // the updates already queued
    // The replay holds three seconds of fixes, yet one request must give one answer.
    ASSERT_EQ(caller.answers.size(), 1u);
    ASSERT_TRUE(caller.answers[0]);
    // Degrees and minutes become decimal degrees: 5132.118 N is 51 + 32.118 / 60 = 51.5353, and
    // 00009.204 W is 9.204 / 60 = 0.1534, negative for west.
    EXPECT_NEAR(caller.answers[0]->latitude, 51.5353, 1e-4);
    EXPECT_NEAR(caller.answers[0]->longitude, -0.1534, 1e-4);
    EXPECT_FALSE(caller.answers[0]->horizontalAccuracy);
    EXPECT_EQ(location.access(), Access::allowed);
}

TEST_F(OneShotLocationTest, ANewerRequestAnswersTheWaitingOneWithNone) {
    OneShotLocation location(replaying(writeReplay(m_dir, recordedDrive)));
    Caller first;
    Caller second;
    location.request(&first, first.answer());
    location.request(&second, second.answer());
    // No event loop turns between the two requests, so the second one must answer the first caller
    // before it returns.
    ASSERT_EQ(first.answers.size(), 1u);
    EXPECT_FALSE(first.answers[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.answers.empty(); }, 5000));
    EXPECT_TRUE(second.answers[0]);
    EXPECT_EQ(first.answers.size(), 1u);
}

// Two ways to have nothing usable: sentences without a position, and good positions stamped ten
// minutes ago. The ages differ, so both files exist side by side. Running out of time says nothing
// about permission, hence access stays unknown.
TEST_F(OneShotLocationTest, NoUsableFixGivesNoneWhenTheTimeRunsOut) {
    for (const QString& path : {writeReplay(m_dir, noFixDrive), writeReplay(m_dir, recordedDrive, 10min)}) {
        SCOPED_TRACE(path.toStdString());
        OneShotLocation location(replaying(path, 300ms));
        Caller caller;
        location.request(&caller, caller.answer());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caller.answers.empty(); }, 5000));
        EXPECT_FALSE(caller.answers[0]);
        EXPECT_EQ(location.access(), Access::unknown);
    }
}

TEST_F(OneShotLocationTest, ADestroyedSourceAnswersNone) {
    QGeoPositionInfoSource* made = nullptr;
    OneShotLocation::Options options = replaying(writeReplay(m_dir, noFixDrive));
    // Wraps the factory to keep hold of the source it makes. The pointer must be set by the time
    // request() returns, as it is used without waiting.
    options.makeSource = [inner = options.makeSource, &made](QObject* parent) { return made = inner(parent); };
    OneShotLocation location(options);
    Caller caller;
    location.request(&caller, caller.answer());
    ASSERT_NE(made, nullptr);
    // A QObject leaves its parent when deleted, so the service will not delete it again. The
    // answer has to come during this delete, since no events are processed before the check.
    delete made;
    ASSERT_EQ(caller.answers.size(), 1u);
    EXPECT_FALSE(caller.answers[0]);
}

TEST_F(OneShotLocationTest, ADestroyedServiceAnswersItsWaiterAndACallerThatLeftHearsNothing) {
    Caller stays;
    {
        OneShotLocation location(replaying(writeReplay(m_dir, noFixDrive)));
        location.request(&stays, stays.answer());
    }
    // The service's destructor has to give this answer itself, as no event loop runs after the
    // block.
    ASSERT_EQ(stays.answers.size(), 1u);
    EXPECT_FALSE(stays.answers[0]);

    OneShotLocation location(replaying(writeReplay(m_dir, recordedDrive)));
    bool answered = false;
    {
        // This context object dies at the end of the block, while the request is still open.
        QObject leaves;
        location.request(&leaves, [&](std::optional<LocationFix>) { answered = true; });
    }
    // The fix comes, and finds nobody to answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return location.access() == Access::allowed; }, 5000));
    // This proves something only because access has already turned to allowed, which shows that
    // the fix did arrive.
    EXPECT_FALSE(answered);
}

TEST_F(OneShotLocationTest, ARefusalIsDeniedAndAMissingServiceIsUnavailable) {
    OneShotLocation::Options refusing;
    refusing.makeSource = [](QObject* parent) { return new RefusingSource(parent); };
    OneShotLocation refused(refusing);
    Caller caller;
    refused.request(&caller, caller.answer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caller.answers.empty(); }, 2000));
    EXPECT_FALSE(caller.answers[0]);
    EXPECT_TRUE(refused.isDenied());

    OneShotLocation::Options absent = refusing;
    // The probe reports absence at once. The factory is still the refusing one, so unavailable
    // instead of denied shows that the probe's result decides.
    absent.probe = [](QObject*, std::function<void(bool)> present) { present(false); };
    OneShotLocation missingService(absent);
    missingService.request(&caller, caller.answer());
    EXPECT_EQ(missingService.access(), Access::unavailable);

    OneShotLocation noPlugin(OneShotLocation::Options{[](QObject*) { return nullptr; }, {}, 30s, 120s});
    noPlugin.request(&caller, caller.answer());
    EXPECT_EQ(noPlugin.access(), Access::unavailable);
    // One caller served all three services, so its answers add up in order and the last one
    // belongs to the missing plug-in.
    ASSERT_EQ(caller.answers.size(), 3u);
    EXPECT_FALSE(caller.answers[2]);
}

TEST(LocationFixTest, AccuracyIsANumberOrNothing) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto accuracy = [&](std::optional<double> value) {
        QGeoPositionInfo info(QGeoCoordinate(48.2, 16.4), now);
        if (value)
            info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, *value);
        // The fix is as old as "now", so age cannot reject it. value() throws if there is no fix
        // at all: a bad accuracy must cost only the accuracy, not the position.
        return fixFrom(info, now, 120s).value().horizontalAccuracy;
    };
    EXPECT_EQ(accuracy(2000.0), 2000.0);
    EXPECT_EQ(accuracy(0.0), 0.0);
    EXPECT_FALSE(accuracy(std::nullopt));
    EXPECT_FALSE(accuracy(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(accuracy(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(accuracy(-5.0));
}

// With a limit of 120 seconds, a fix 100 seconds old passes and one of 130 does not. Passing the
// same "now" to both sides keeps the result independent of how fast the test runs. The last case
// is current but has an invalid coordinate.
TEST(LocationFixTest, ACachedFixOlderThanTwoMinutesIsNotUsed) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(fixFrom(QGeoPositionInfo(QGeoCoordinate(1, 2), now.addSecs(-100)), now, 120s));
    EXPECT_FALSE(fixFrom(QGeoPositionInfo(QGeoCoordinate(1, 2), now.addSecs(-130)), now, 120s));
    EXPECT_FALSE(fixFrom(QGeoPositionInfo(QGeoCoordinate(), now), now, 120s));
}

} // namespace
