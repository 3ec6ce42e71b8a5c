// The real widget host and plug-in: the headless checks, and a placed widget
// that follows what Wayvista publishes.
#include "tests/Wayvista/app/AppFixture.h"
#include "tests/platform/widgethost/HostRun.h"

#include "Wayvista/bridge/WidgetBridge.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/defaults/SharedSuite.h"
#include "platform/widgethost/PluginFolders.h"
#include "platform/widgethost/WidgetHost.h"
#include "tests/support/ProgramHome.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace platform::widgethost;
using apptest::AppTest;
using widgethosttest::HostRun;
using widgethosttest::runHost;

TEST(WidgetHostProgram, TimelineIsOneEntryNowWithTheReloadSixHoursLater) {
    QTemporaryDir home;
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const HostRun run = runHost({"--timeline"}, home.path());
    // runHost gives -1 when the host did not finish in time, so this stops on a hang as well as on
    // a failure, before the empty output is read as JSON.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject timeline = QJsonDocument::fromJson(run.out).object();
    const QJsonArray entries = timeline.value("entries").toArray();
    ASSERT_EQ(entries.size(), 1);
    const QDateTime date = QDateTime::fromString(entries[0].toObject().value("date").toString(), Qt::ISODateWithMs);
    const QDateTime reload = QDateTime::fromString(timeline.value("reloadAt").toString(), Qt::ISODateWithMs);
    EXPECT_GE(date, before);
    EXPECT_LE(date, QDateTime::currentDateTimeUtc());
    // Six hours are 6 * 3600 = 21600 seconds. secsTo() gives 0 when either date is invalid, so a
    // text that does not parse fails here too.
    EXPECT_EQ(date.secsTo(reload), 21600);
    // No snapshot was stored in this new home, so the count is 0. The default of -1 keeps a
    // missing or non-numeric field from passing as that 0.
    EXPECT_EQ(entries[0].toObject().value("content").toObject().value("placesVisited").toInt(-1), 0);
}

TEST(WidgetHostProgram, RendersEachFamilyWithoutADisplayAndRefusesMistakes) {
    QTemporaryDir home;
    for (const auto& [family, size] : {std::pair{"small", QSize(170, 170)}, std::pair{"medium", QSize(364, 170)}}) {
        const QString out = QDir(home.path()).filePath(QStringLiteral("%1.png").arg(family));
        const HostRun run = runHost({"--render", family, out}, home.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(out);
        EXPECT_EQ(image.size(), size);
        // The card's navy, not an empty picture.
        EXPECT_LT(QColor(image.pixel(size.width() / 2, size.height() - 30)).blue(), 90);
        EXPECT_GT(QColor(image.pixel(size.width() / 2, size.height() - 30)).alpha(), 200);
    }
    // Exit code 2 marks a request the host refuses, here a family other than the two above and an
    // unknown option. It differs from the -1 runHost gives for a host that hung.
    EXPECT_EQ(runHost({"--render", "large", "x.png"}, home.path()).exitCode, 2);
    EXPECT_EQ(runHost({"--bogus"}, home.path()).exitCode, 2);
}

// The host says the version of the Wayvista it came with, as Wayvista does.
TEST(WidgetHostProgram, SaysItsVersionAndListsTheOptionInItsHelp) {
    QTemporaryDir home;
    const QString version =
        platform::bundle::BundleInfo::fromFile(QStringLiteral(WAYVISTA_INFO)).shortVersion().value_or(QString());
    // Without a version in the information file value_or() gives an empty text; stopping here
    // keeps a host that prints no version from matching it.
    ASSERT_FALSE(version.isEmpty());
    const HostRun run = runHost({"--version"}, home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("wayvista-widget-host %1\n").arg(version));
    EXPECT_TRUE(runHost({"--help"}, home.path()).out.contains("--version"));
}

TEST(WidgetHostPlugins, LoadOnlyFromThePluginFolderBesideTheProgram) {
    EXPECT_EQ(pluginFolders("/opt/w/bin"), (QStringList{"/opt/w/bin/widgets", "/opt/w/lib/wayvista/widgets"}));
    // Relative folders (the working folder) are never searched.
    EXPECT_TRUE(loadPlugins({"widgets", "."}).empty());
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].plugin->kinds().size(), 1u);
    EXPECT_EQ(loaded[0].plugin->kinds()[0].displayName, "Your progress");
}

// Unlike the tests that start the host as a program, these run it inside the test process, so they
// can look at its widgets directly and have to let the event loop run for it to notice changes.
class PlacedWidgetTest : public AppTest {};

// Follows one number along its whole way: a visit goes into the records, the model loads it, the
// bridge publishes a snapshot, and the placed widget finds it without being told by the test.
TEST_F(PlacedWidgetTest, RepaintsSoonAfterWayvistaPublishesAndSaysACorruptSnapshotCannotBeRead) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetPlugin& plugin = *loaded[0].plugin;
    WidgetHost host(plugin, QDir(home()).filePath("widgets.json"));
    // Wayvista publishes into the group its own information file names; the
    // plug-in reads the group its file names: the same folder, where the
    // records live.
    const auto group = platform::bundle::BundleInfo::fromFile(QStringLiteral(WAYVISTA_INFO)).appGroup();
    ASSERT_EQ(group, QStringLiteral("Wayvista"));
    setAppGroup(*group);

    PlacedWidget* placed = host.place({plugin.kinds()[0].kind, Family::medium, QPoint(10, 10)});
    // The plug-in's own types live in the plug-in; read what it shows as JSON.
    const auto shown = [&] { return plugin.describe(*placed->currentEntry()).toObject(); };
    // shown() dereferences the entry, so it has to exist before the first call. It is there as
    // soon as place() returns, with no turn of the event loop in between.
    ASSERT_TRUE(placed->view());
    ASSERT_TRUE(placed->currentEntry());
    EXPECT_EQ(shown().value("placesVisited").toInt(-1), 0);

    addVisit("z1", std::nullopt);
    // publish() takes its numbers from the model it is given, so the model has to load the new
    // visit first.
    model->reload(context());
    ASSERT_EQ(wayvista::WidgetBridge::publish(*model, group, sitemere::Date::now()),
              wayvista::WidgetBridge::Outcome::written);
    // qWaitFor() runs the event loop between looks, which lets events reach the host. It ends as
    // soon as the count is 1; 20 seconds is only the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().value("placesVisited").toInt() == 1; }, 20000))
        << "no repaint after the publish";

    // Damaged data is said to be unreadable, never drawn as zeros; the host carries on.
    auto shared = platform::defaults::SharedSuite::open(*group);
    ASSERT_TRUE(shared);
    EXPECT_EQ(QFileInfo(shared->filePath()).absolutePath(), QDir(dataHome()).filePath(QStringLiteral("Wayvista")));
    // This is well-formed JSON with a word where the count belongs, so it is the decoding of the
    // snapshot that fails and not the parser. It is stored directly, without going through the
    // bridge.
    ASSERT_TRUE(shared->set(sitemere::WidgetSnapshot::defaultsKey, QStringLiteral("{\"placesVisited\": \"lots\"}")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().value("unreadable").toBool(); }, 20000));
    EXPECT_FALSE(shown().contains("placesVisited"));
}

TEST_F(PlacedWidgetTest, APlacedWidgetIsAWindowNamedAsTheGalleryNamesIt) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetPlugin& plugin = *loaded[0].plugin;
    WidgetHost host(plugin, QDir(home()).filePath("widgets.json"));
    const WidgetKind kind = plugin.kinds()[0];
    PlacedWidget* placed = host.place({kind.kind, Family::small, QPoint(10, 10)});
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(placed);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // Two empty names would be equal too, so the kind's own name is checked first.
    EXPECT_FALSE(kind.displayName.isEmpty());
    EXPECT_EQ(window->text(QAccessible::Name), kind.displayName);
}

// The host started twice, as autostart and the applications menu both do:
// the second start hands over to the first and leaves, so one set shows.
TEST(WidgetHostProgram, ASecondStartLeavesTheFirstAlone) {
    QTemporaryDir home;
    // Both processes get this same environment. The shared runtime folder is where the second
    // start can find the first; with different folders each would run as if alone.
    const QProcessEnvironment environment = testsupport::programEnvironment(home.path());
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // One widget on the desktop already.
    ASSERT_TRUE(writePlacements(QDir(home.path()).filePath("XDG_CONFIG_HOME/wayvista-widget-host/widgets.json"),
                                {{QStringLiteral("WayvistaProgress"), Family::small, QPoint(40, 40)}}));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(WIDGET_HOST_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // Ready once it listens for later starts (or, lacking that, after a while).
    QElapsedTimer clock;
    clock.start();
    // Sockets are listed only with QDir::System. The loop looks about every 50 ms and ends when a
    // socket appears, when 5 seconds have passed or when the first host quits, which the check
    // below then reports.
    while (QDir(runtime).entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty() && clock.elapsed() < 5000 &&
           first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(WIDGET_HOST_PROGRAM), {});
    const bool left = second.waitForFinished(15000);
    EXPECT_TRUE(left) << "the second host stayed and shows its own widgets";
    if (left) {
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    // For a process that has already ended terminate() does nothing and waitForFinished() returns
    // false at once, so the kill and the second wait have no effect. For one that ignores
    // terminate() they make sure no host outlives the test.
    for (QProcess* process : {&second, &first}) {
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished();
        }
    }
}

TEST_F(PlacedWidgetTest, WidgetsAddedFromTheGalleryNeverOverlap) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetHost host(*loaded[0].plugin, QDir(home()).filePath("widgets.json"));
    // No widgets.json has been written, and a start with nothing to place opens the gallery by
    // itself; nothing here calls showGallery().
    host.start();
    GalleryWindow* gallery = host.gallery();
    ASSERT_TRUE(gallery && gallery->isVisible());

    // A person adds each size, then each again: no widget covers another.
    const QString kind = loaded[0].plugin->kinds()[0].kind;
    for (const char* family : {"small", "medium", "small", "medium"}) {
        auto* add = gallery->findChild<QPushButton*>(QStringLiteral("add-%1-%2").arg(kind, QLatin1String(family)));
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    ASSERT_EQ(host.placed().size(), 4u);
    for (std::size_t a = 0; a < host.placed().size(); ++a) {
        // Starting at a + 1 compares each pair once, 6 pairs for 4 widgets, and never a widget
        // with itself, which would always intersect.
        for (std::size_t b = a + 1; b < host.placed().size(); ++b)
            EXPECT_FALSE(host.placed()[a]->geometry().intersects(host.placed()[b]->geometry()))
                << a << " overlaps " << b;
    }
    // Where they were put is where they come back.
    std::vector<Placement> expected;
    for (const auto& widget : host.placed())
        expected.push_back(widget->placement());
    EXPECT_EQ(readPlacements(QDir(home()).filePath("widgets.json")), expected);
}

// A placements file that lists far more widgets than anyone places (here as
// many as fit under its size limit) opens only the first few, and says once
// that it left the others out.
TEST_F(PlacedWidgetTest, AHugePlacementsFileOpensOnlyTheCapOfWidgets) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    const QString path = QDir(home()).filePath("widgets.json");
    QJsonArray entries;
    for (int index = 0; index < 17000; ++index)
        entries.append(
            QJsonObject{{"kind", loaded[0].plugin->kinds()[0].kind}, {"family", "small"}, {"x", 0}, {"y", 0}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has to stay under 1048576 bytes, because one over the limit is read as no widgets
    // and would never reach the cap. With the kind WayvistaProgress an entry takes 56 bytes, so
    // 17000 of them with 16999 commas and two brackets make 969001.
    ASSERT_LT(file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact)), 1 << 20);
    file.close();

    // The handler is a plain function pointer and cannot capture, so it reaches the list as a
    // static. That list outlives one run of the test, hence the clear.
    static QStringList placementWarnings;
    placementWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && QByteArray(context.category) == "widgethost.placements")
                placementWarnings << message;
        });
    WidgetHost host(*loaded[0].plugin, path);
    host.start();
    // The handler is for the whole process, so the previous one goes back before the checks below.
    // The warnings counted therefore came from making and starting the host.
    qInstallMessageHandler(previous);

    EXPECT_EQ(host.placed().size(), maximumPlacements);
    EXPECT_EQ(placementWarnings.size(), 1) << placementWarnings.join('\n').toStdString();
}

// A widget dragged past an edge of the screen stops at it, whole on the
// screen; where it stopped is where it comes back.
TEST_F(PlacedWidgetTest, AWidgetDraggedPastAnEdgeStaysWholeOnTheScreen) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    const QString path = QDir(home()).filePath("widgets.json");
    WidgetHost host(*loaded[0].plugin, path);
    PlacedWidget* placed = host.place({loaded[0].plugin->kinds()[0].kind, Family::medium, QPoint(300, 300)});
    placed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(placed));
    const QRect room = placed->screen()->availableGeometry();
    const QSize size = placed->frameGeometry().size();

    const QPoint start = room.topLeft() + QPoint(300, 300);
    // QRect::right() is the last column inside, one less than left plus width, hence the + 1. In a
    // room of 800 by 600 at 0, 0 a window of 364 by 170 stops at x = 799 + 1 - 364 = 436 and y =
    // 599 + 1 - 170 = 430.
    const struct {
        const char* name;
        QPoint by;
        QPoint expected;
    } cases[] = {
        {"past the bottom right", QPoint(5000, 5000),
         QPoint(room.right() + 1 - size.width(), room.bottom() + 1 - size.height())},
        {"past the top left", QPoint(-9000, -9000), room.topLeft()},
        {"within", QPoint(-40, -30), start + QPoint(-40, -30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placed->move(start);
        const QPoint grip(20, 20);
        const QPoint from = start + grip;
        const QPoint to = from + c.by;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(placed, &press);
        // The local position stays at the grip and only the global one moves, so the distance has
        // to come from the global positions. A move names no button of its own, but the left one
        // is still listed as held.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(placed, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grip), QPointF(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(placed, &release);
        EXPECT_TRUE(room.contains(placed->frameGeometry()));
        EXPECT_EQ(placed->pos(), c.expected);
        EXPECT_EQ(readPlacements(path).front().position, placed->pos());
    }
}

TEST_F(PlacedWidgetTest, TheGalleryWearsTheApplicationsDarkLook) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetHost host(*loaded[0].plugin, QDir(home()).filePath("widgets.json"));
    host.start();
    GalleryWindow* gallery = host.gallery();
    ASSERT_TRUE(gallery && gallery->isVisible());
    // A dark ground and light words, as in Wayvista's own windows.
    const QImage picture = gallery->grab().toImage();
    EXPECT_LT(QColor(picture.pixel(4, 4)).lightness(), 80);
    EXPECT_GT(gallery->palette().color(QPalette::WindowText).lightness(), 180);
    // A control can have a palette of its own, so the words of this one are checked apart from the
    // window's.
    auto* autostart = gallery->findChild<QWidget*>(QStringLiteral("autostart"));
    ASSERT_TRUE(autostart);
    EXPECT_GT(autostart->palette().color(QPalette::WindowText).lightness(), 180);
}

// The gallery's pictures follow what the program publishes, as the placed widgets do.
TEST_F(PlacedWidgetTest, TheGalleryShowsWhatThePlacedWidgetsShow) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetPlugin& plugin = *loaded[0].plugin;
    const auto group = platform::bundle::BundleInfo::fromFile(QStringLiteral(WAYVISTA_INFO)).appGroup();
    ASSERT_TRUE(group);
    setAppGroup(*group);
    WidgetHost host(plugin, QDir(home()).filePath("widgets.json"));
    const QString kind = plugin.kinds()[0].kind;
    PlacedWidget* placed = host.place({kind, Family::medium, QPoint(10, 10)});
    host.showGallery();
    GalleryWindow* gallery = host.gallery();
    ASSERT_TRUE(gallery);

    // An entry without a count, as for an unreadable snapshot, gives -1 and so never passes for a
    // number of places.
    const auto placesIn = [&](const TimelineEntry& entry) {
        return plugin.describe(entry).toObject().value("placesVisited").toInt(-1);
    };
    addVisit("z1", std::nullopt);
    addVisit("z2", std::nullopt);
    model->reload(context());
    ASSERT_EQ(wayvista::WidgetBridge::publish(*model, group, sitemere::Date::now()),
              wayvista::WidgetBridge::Outcome::written);
    // Only the placed widget is waited for. The gallery is then read with no further wait, so it
    // has to have changed by the same time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return placesIn(*placed->currentEntry()) == 2; }, 5000));
    // The small size is not placed on the desktop, so this also covers a picture no placed widget
    // shares.
    for (const Family family : {Family::small, Family::medium}) {
        const auto shown = gallery->shownEntry(kind, family);
        ASSERT_TRUE(shown);
        EXPECT_EQ(placesIn(*shown), 2) << familyName(family).toStdString();
    }
}
