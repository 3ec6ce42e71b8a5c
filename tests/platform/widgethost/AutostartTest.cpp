// The host's login entry: it starts the version in use, also after an update, and an entry another copy wrote is kept up.
#include "platform/widgethost/Autostart.h"
#include "platform/widgethost/GalleryWindow.h"
#include "platform/widgethost/Placements.h"
#include "platform/widgethost/PluginFolders.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

using namespace platform::widgethost;

namespace {

const QString program = QStringLiteral("wayvista-widget-host");

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A temporary home with XDG_CONFIG_HOME in it and a per-user install laid out
// as the installer lays it: two versions, "current" a link to the newer.
class AutostartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home.emplace(dir, std::initializer_list<const char*>{"XDG_CONFIG_HOME", "XDG_DATA_HOME"});
        root = dir.filePath(QStringLiteral("XDG_DATA_HOME/Wayvista"));
        for (const char* version : {"0.9.0", "1.0.0"})
            writeFile(versioned(QString::fromLatin1(version)), "#!/bin/sh\n", true);
        // A relative link, as the installer makes it.
        ASSERT_EQ(
            ::symlink("versions/1.0.0", QFile::encodeName(QDir(root).filePath(QStringLiteral("current"))).constData()),
            0);
    }

    QString versioned(const QString& version) const {
        return QDir(root).filePath(QStringLiteral("versions/%1/bin/%2").arg(version, program));
    }
    QString throughCurrent() const { return QDir(root).filePath(QStringLiteral("current/bin/") + program); }
    QString entryPath() const { return autostartFilePath(hostDesktopID); }

    QTemporaryDir dir;
    std::optional<testsupport::ScopedXdgHome> home;
    QString root;
};

} // namespace

TEST_F(AutostartTest, APerUserInstallsEntryStartsTheHostThroughCurrent) {
    // The running host knows itself by its version's own path.
    const QString command = autostartCommand(versioned(QStringLiteral("1.0.0")));
    EXPECT_EQ(command, throughCurrent());
    ASSERT_TRUE(setAutostartEnabled(hostDesktopID, command, QStringLiteral("Wayvista Widgets"), true));
    const QString entry = QString::fromUtf8(readFile(entryPath()));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"%1\"\n").arg(throughCurrent()))) << entry.toStdString();
    EXPECT_FALSE(entry.contains(QStringLiteral("versions/"))) << entry.toStdString();
}

TEST_F(AutostartTest, AProgramOutsideAPerUserInstallIsStartedByItsNameOnThePathElseByItsPath) {
    // A build, or a folder that only looks like an install: no "current" beside it.
    const QString loose = dir.filePath(QStringLiteral("build/versions/2.0/bin/") + program);
    writeFile(loose, "#!/bin/sh\n", true);
    EXPECT_EQ(autostartCommand(loose), loose);

    // A system install: the program $PATH finds.
    const QString system = dir.filePath(QStringLiteral("usr/bin/") + program);
    writeFile(system, "#!/bin/sh\n", true);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QFileInfo(system).absolutePath()) + ':' + path);
    EXPECT_EQ(autostartCommand(system), program);
    qputenv("PATH", path);
}

TEST_F(AutostartTest, AStaleEntryIsMadeToStartTheCommandAndKeepsTheRest) {
    const QString command = throughCurrent();
    struct Case {
        const char* name;
        QByteArray entry;
        QByteArray expected;
    };
    const QByteArray rest = "NoDisplay=true\nX-GNOME-Autostart-enabled=false\n";
    const QByteArray wanted = "Exec=\"" + command.toUtf8() + "\"\n";
    const Case cases[] = {
        {"an older version's own path",
         "[Desktop Entry]\nType=Application\nName=Wayvista Widgets\nExec=\"" + versioned("0.9.0").toUtf8() + "\"\n" +
             rest,
         "[Desktop Entry]\nType=Application\nName=Wayvista Widgets\n" + wanted + rest},
        {"another copy",
         "[Desktop Entry]\nName=Wayvista Widgets\nExec=/opt/elsewhere/" + program.toUtf8() +
             "\n[Desktop Action x]\nExec=other\n",
         "[Desktop Entry]\nName=Wayvista Widgets\n" + wanted + "[Desktop Action x]\nExec=other\n"},
        {"no Exec key", "[Desktop Entry]\nName=Wayvista Widgets\n",
         "[Desktop Entry]\n" + wanted + "Name=Wayvista Widgets\n"},
        {"already right", "[Desktop Entry]\n" + wanted + rest, "[Desktop Entry]\n" + wanted + rest},
        {"not a desktop entry", "Exec=/somewhere\n", "Exec=/somewhere\n"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        writeFile(entryPath(), entry.entry);
        EXPECT_TRUE(keepAutostartCurrent(hostDesktopID, command));
        EXPECT_EQ(readFile(entryPath()), entry.expected);
    }

    // No entry: the person did not ask for one, and gets none.
    ASSERT_TRUE(QFile::remove(entryPath()));
    EXPECT_TRUE(keepAutostartCurrent(hostDesktopID, command));
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
}

// The gallery's box, ticked for an entry an earlier version wrote, makes that
// entry start the host that shows it.
TEST_F(AutostartTest, TheGalleryShowsAStaleEntryTickedAndRewritesIt) {
    writeFile(entryPath(), "[Desktop Entry]\nType=Application\nName=Wayvista Widgets\nExec=\"" +
                               versioned("0.9.0").toUtf8() + "\"\nX-GNOME-Autostart-enabled=true\n");
    const auto loaded = loadPlugins({QStringLiteral(WIDGET_PLUGIN_FOLDER)});
    ASSERT_EQ(loaded.size(), 1u);
    GalleryWindow gallery(*loaded[0].plugin);
    auto* box = gallery.findChild<QCheckBox*>(QStringLiteral("autostart"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    const QString entry = QString::fromUtf8(readFile(entryPath()));
    EXPECT_TRUE(entry.contains(
        QStringLiteral("\nExec=\"%1\"\n").arg(autostartCommand(QCoreApplication::applicationFilePath()))))
        << entry.toStdString();
    EXPECT_FALSE(entry.contains(QStringLiteral("0.9.0"))) << entry.toStdString();
}

// The real host, installed for this user and started as a login does, mends
// the entry an earlier version wrote, with no gallery shown.
TEST_F(AutostartTest, TheHostStartedFromAPerUserInstallMendsAStaleEntry) {
    const QString installed = versioned(QStringLiteral("1.0.0"));
    ASSERT_TRUE(QFile::remove(installed));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WIDGET_HOST_PROGRAM), installed));
    const QDir plugins(QStringLiteral(WIDGET_PLUGIN_FOLDER));
    const QDir besideHost(QFileInfo(installed).absoluteDir().filePath(QStringLiteral("widgets")));
    ASSERT_TRUE(QDir().mkpath(besideHost.path()));
    for (const QString& file : plugins.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(plugins.filePath(file), besideHost.filePath(file)));
    const QByteArray stale = "[Desktop Entry]\nType=Application\nName=Wayvista Widgets\nExec=\"" +
                             versioned(QStringLiteral("0.9.0")).toUtf8() + "\"\n";
    writeFile(entryPath(), stale);
    // A widget already on the desktop: the host shows it, and no gallery.
    ASSERT_TRUE(
        writePlacements(placementsFilePath(), {{QStringLiteral("WayvistaProgress"), Family::small, QPoint(40, 40)}}));

    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(throughCurrent());
    ASSERT_TRUE(host.waitForStarted());
    const QByteArray mended =
        "[Desktop Entry]\nType=Application\nName=Wayvista Widgets\nExec=\"" + throughCurrent().toUtf8() + "\"\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(entryPath()) == mended; }, 20000))
        << readFile(entryPath()).toStdString() << host.readAllStandardError().toStdString();
    host.terminate();
    if (!host.waitForFinished(10000)) {
        host.kill();
        host.waitForFinished();
    }
}
