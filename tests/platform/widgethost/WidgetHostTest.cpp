// The real widget host and plug-in: the headless checks, and a placed widget
// that follows what Wayvista publishes.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/bridge/WidgetBridge.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/defaults/SharedSuite.h"
#include "platform/widgethost/PluginFolders.h"
#include "platform/widgethost/WidgetHost.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace platform::widgethost;
using apptest::AppTest;

namespace {

struct HostRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

HostRun runHost(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), QDir(home).filePath(QString::fromLatin1(name)));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WIDGET_HOST_PROGRAM), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(WidgetHostProgram, TimelineIsOneEntryNowWithTheReloadSixHoursLater) {
    QTemporaryDir home;
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const HostRun run = runHost({"--timeline"}, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject timeline = QJsonDocument::fromJson(run.out).object();
    const QJsonArray entries = timeline.value("entries").toArray();
    ASSERT_EQ(entries.size(), 1);
    const QDateTime date = QDateTime::fromString(entries[0].toObject().value("date").toString(), Qt::ISODateWithMs);
    const QDateTime reload = QDateTime::fromString(timeline.value("reloadAt").toString(), Qt::ISODateWithMs);
    EXPECT_GE(date, before);
    EXPECT_LE(date, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(date.secsTo(reload), 21600);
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
    EXPECT_EQ(runHost({"--render", "large", "x.png"}, home.path()).exitCode, 2);
    EXPECT_EQ(runHost({"--bogus"}, home.path()).exitCode, 2);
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

class PlacedWidgetTest : public AppTest {};

TEST_F(PlacedWidgetTest, RepaintsSoonAfterWayvistaPublishesAndSaysACorruptSnapshotCannotBeRead) {
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    WidgetPlugin& plugin = *loaded[0].plugin;
    WidgetHost host(plugin, QDir(home()).filePath("widgets.json"));
    // The plug-in's information file names the program's group; publish into it.
    setAppGroup(QStringLiteral("group.app.wayvista"));

    PlacedWidget* placed = host.place({plugin.kinds()[0].kind, Family::medium, QPoint(10, 10)});
    // The plug-in's own types live in the plug-in; read what it shows as JSON.
    const auto shown = [&] { return plugin.describe(*placed->currentEntry()).toObject(); };
    ASSERT_TRUE(placed->view());
    ASSERT_TRUE(placed->currentEntry());
    EXPECT_EQ(shown().value("placesVisited").toInt(-1), 0);

    addVisit("z1", std::nullopt);
    model->reload(context());
    ASSERT_EQ(wayvista::WidgetBridge::publish(*model, QStringLiteral("group.app.wayvista"), sitemere::Date::now()),
              wayvista::WidgetBridge::Outcome::written);
    QElapsedTimer clock;
    clock.start();
    while (shown().value("placesVisited").toInt() != 1 && clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(shown().value("placesVisited").toInt(), 1) << "no repaint within 1.5 s of the publish";

    // Damaged data is said to be unreadable, never drawn as zeros; the host carries on.
    auto shared = platform::defaults::SharedSuite::open(QStringLiteral("group.app.wayvista"));
    ASSERT_TRUE(shared);
    ASSERT_TRUE(shared->set(sitemere::WidgetSnapshot::defaultsKey, QStringLiteral("{\"placesVisited\": \"lots\"}")));
    clock.restart();
    while (!shown().value("unreadable").toBool() && clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(shown().value("unreadable").toBool());
    EXPECT_FALSE(shown().contains("placesVisited"));
}
