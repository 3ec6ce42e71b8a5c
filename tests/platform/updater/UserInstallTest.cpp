// The install that scripts/install-for-user makes is the one the updater recognises and updates.
#include "platform/bundle/BundleInfo.h"
#include "platform/updater/UpdateBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::updater::UpdateBackend;
using Kind = platform::updater::UpdateBackend::Kind;

// A stand-in build folder whose install step lays down only the program and
// its Info.json, so the script's own work is tested without a release build.
void writeStandInBuild(const QString& folder) {
    QDir().mkpath(folder);
    QFile script(QDir(folder).filePath("cmake_install.cmake"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The raw string leaves ${CMAKE_INSTALL_PREFIX} for CMake to fill in when the script runs.
    // file(WRITE) creates missing parent folders, so none have to be made first.
    script.write(
        R"(file(WRITE "${CMAKE_INSTALL_PREFIX}/share/wayvista/Info.json" "{\"CFBundleShortVersionString\": \"1.2.0\"}")
file(WRITE "${CMAKE_INSTALL_PREFIX}/bin/Wayvista" "")
)");
}

bool installForUser(const QString& dataHome, const QString& build, const QStringList& options) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    // Feed settings in the environment of whoever runs the tests are taken out, so the install is
    // configured by the options alone.
    environment.remove("WAYVISTA_UPDATE_FEED_URL");
    environment.remove("WAYVISTA_UPDATE_PUBLIC_KEY");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Arguments go as a list with no shell to split them, so a folder with a space in its name
    // arrives whole.
    process.start("bash", QStringList{WAYVISTA_SOURCE_DIR "/scripts/install-for-user", "--build-dir", build} + options);
    // The exit code means something only after a normal exit, so a timeout or a crash is ruled out
    // first.
    return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

UpdateBackend backendOfInstalledProgram(const QString& root) {
    // Both paths go through "current", so the answer is about the version that link points to.
    const auto info = platform::bundle::BundleInfo::fromFile(root + "/current/share/wayvista/Info.json");
    return UpdateBackend::choose(UpdateBackend::detect(info, root + "/current/bin/Wayvista"));
}

TEST(UserInstall, IsAPerUserInstallTheUpdaterUpdatesOnceAFeedAndKeyAreGiven) {
    QTemporaryDir work;
    // The space in the name is deliberate work for the script's quoting.
    const QString dataHome = work.filePath("data home");
    const QString build = work.filePath("build");
    writeStandInBuild(build);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The guard puts the variable back on every way out, including an assertion that returns
    // early, so later tests do not see this temporary folder.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", saved); });
    // The script gets the folder through its own environment, but detection runs inside this
    // process and needs the variable here as well.
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    const QString root = dataHome + "/Wayvista";

    // Without a feed and key the install is already recognised as per-user but has nothing to
    // update from. The second run below installs the same version over it and adds both.
    ASSERT_TRUE(installForUser(dataHome, build, {}));
    EXPECT_EQ(backendOfInstalledProgram(root).kind, Kind::notConfigured);
    EXPECT_TRUE(backendOfInstalledProgram(root).perUserInstall);

    const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    ASSERT_TRUE(installForUser(dataHome, build,
                               {"--feed-url", "https://updates.wayvista.example/feed.json", "--public-key", key}));
    const UpdateBackend backend = backendOfInstalledProgram(root);
    EXPECT_EQ(backend.kind, Kind::updater);
    EXPECT_EQ(backend.feedURL, QUrl("https://updates.wayvista.example/feed.json"));
    // The key travels as base64 text and comes back as the 32 raw bytes.
    EXPECT_EQ(backend.publicKey, QByteArray(32, 'k'));
    // The temporary folder may itself lie behind a link, so the expected root is the resolved
    // path.
    EXPECT_EQ(backend.installRoot, QFileInfo(root).canonicalFilePath());
    EXPECT_EQ(backend.programPath, "bin/Wayvista");
    // The link the updater swaps is the one the script made.
    EXPECT_EQ(QFileInfo(root + "/current").symLinkTarget(), QFileInfo(root + "/versions/1.2.0").canonicalFilePath());
}

TEST(UserInstall, StaysPerUserWhenTheDataFolderIsReachedThroughALink) {
    QTemporaryDir work;
    const QString build = work.filePath("build");
    writeStandInBuild(build);
    QDir(work.path()).mkpath("real data");
    // The same folder now has two spellings, one through the link and one direct. Comparing the
    // paths as plain text would take them for different places.
    ASSERT_TRUE(QFile::link(work.filePath("real data"), work.filePath("linked data")));
    const QString dataHome = work.filePath("linked data");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", saved); });
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());

    const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    ASSERT_TRUE(installForUser(dataHome, build,
                               {"--feed-url", "https://updates.wayvista.example/feed.json", "--public-key", key}));
    // Had the link hidden that the install is per-user, the kind would differ even though feed and
    // key are given.
    EXPECT_EQ(backendOfInstalledProgram(dataHome + "/Wayvista").kind, Kind::updater);
}

} // namespace
