/*
 * Checks how the facts about an installed copy decide where its updates come from. Control runs in
 * two steps: detect() turns the program's path and the bundle's settings into InstallFacts, and
 * choose() turns those facts into a backend of one kind, which can then explain itself to the
 * person. The first tests feed choose() facts made by hand, and the last one runs both steps on a
 * temporary data folder. That test changes XDG_DATA_HOME for the whole process, so it puts the
 * saved value back at the end.
 */
#include "platform/bundle/BundleInfo.h"
#include "platform/updater/UpdateBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::updater::InstallFacts;
using platform::updater::UpdateBackend;
using Kind = platform::updater::UpdateBackend::Kind;

// Facts that meet every condition for the built-in updater. Each case below spoils one of them, so
// a different outcome can be traced to that single change.
InstallFacts configuredPerUser() {
    InstallFacts facts;
    facts.perUserInstall = true;
    facts.feedURL = QUrl("https://updates.wayvista.example/feed.json");
    facts.publicKey = QByteArray(32, 'k');
    facts.installRoot = "/home/someone/.local/share/Wayvista";
    facts.programPath = "bin/Wayvista";
    return facts;
}

TEST(UpdateBackend, FollowsHowTheProgramWasInstalled) {
    EXPECT_EQ(UpdateBackend::choose(configuredPerUser()).kind, Kind::updater);
    EXPECT_EQ(UpdateBackend::choose(InstallFacts{}).kind, Kind::notConfigured);

    struct Case {
        std::function<void(InstallFacts&)> change;
        Kind expected;
    };
    // Flatpak and a system install win even though the feed, key and install root are all still
    // set. The other rows each break one requirement: a plain http feed does not count, and a key
    // of 31 bytes is refused where 32 are accepted.
    const Case cases[] = {
        {[](InstallFacts& f) { f.flatpak = true; }, Kind::flatpak},
        {[](InstallFacts& f) { f.systemOrReadOnly = true; }, Kind::packageManager},
        {[](InstallFacts& f) { f.perUserInstall = false; }, Kind::notConfigured},
        {[](InstallFacts& f) { f.feedURL.reset(); }, Kind::notConfigured},
        {[](InstallFacts& f) { f.feedURL = QUrl("http://updates.wayvista.example/feed.json"); }, Kind::notConfigured},
        {[](InstallFacts& f) { f.publicKey = QByteArray(31, 'k'); }, Kind::notConfigured},
        {[](InstallFacts& f) { f.publicKey.reset(); }, Kind::notConfigured},
        {[](InstallFacts& f) { f.installRoot.clear(); }, Kind::notConfigured},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not pile up.
        InstallFacts facts = configuredPerUser();
        c.change(facts);
        EXPECT_EQ(UpdateBackend::choose(facts).kind, c.expected);
    }
}

// Sets only the kind and leaves the other fields at their defaults, which is enough for the
// wording checked below.
UpdateBackend backendOf(Kind kind) {
    UpdateBackend backend;
    backend.kind = kind;
    return backend;
}

TEST(UpdateBackend, SaysWhereUpdatesComeFrom) {
    EXPECT_EQ(backendOf(Kind::flatpak).explanation("Wayvista"), "Updates for this copy of Wayvista come from Flatpak.");
    EXPECT_EQ(backendOf(Kind::packageManager).explanation("Wayvista"),
              "Updates for this copy of Wayvista come from your package manager.");
    EXPECT_EQ(backendOf(Kind::notConfigured).explanation("Wayvista"),
              "Update checks are not set up for this copy of Wayvista.");
    EXPECT_FALSE(backendOf(Kind::notConfigured).checksTheNetwork());
}

TEST(UpdateBackend, ReadsTheInstallFromThePathAndInfoJson) {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // The key is stored as base64 text and has to come back from detect() as the 32 raw bytes.
    const platform::bundle::BundleInfo info(
        QJsonObject{{"WayvistaUpdateFeedURL", "https://updates.wayvista.example/feed.json"},
                    {"WayvistaUpdatePublicKey", QString::fromLatin1(QByteArray(32, 'k').toBase64())}});
    // Only the folders are made, not the program file, so detection has to work from the path
    // alone.
    QDir(home.path()).mkpath("Wayvista/versions/1.0/bin");
    const auto perUser = UpdateBackend::detect(info, home.filePath("Wayvista/versions/1.0/bin/Wayvista"));
    EXPECT_TRUE(perUser.perUserInstall);
    EXPECT_FALSE(perUser.systemOrReadOnly);
    EXPECT_EQ(perUser.publicKey, QByteArray(32, 'k'));
    EXPECT_EQ(UpdateBackend::choose(perUser).kind, Kind::updater);
    // The root is the folder above "versions", and the program path is what follows the version
    // folder: Wayvista/versions/1.0/bin/Wayvista gives the root Wayvista and the path
    // bin/Wayvista. The expected root is made canonical because the temporary folder may be
    // reached through a symbolic link.
    EXPECT_EQ(UpdateBackend::choose(perUser).installRoot, QFileInfo(home.filePath("Wayvista")).canonicalFilePath());
    EXPECT_EQ(UpdateBackend::choose(perUser).programPath, "bin/Wayvista");
    // Under the data folder but not in the versions layout: nothing to swap.
    QDir(home.path()).mkpath("loose/bin");
    EXPECT_FALSE(UpdateBackend::detect(info, home.filePath("loose/bin/Wayvista")).perUserInstall);

    const auto system = UpdateBackend::detect(info, "/usr/bin/Wayvista");
    EXPECT_TRUE(system.systemOrReadOnly);
    EXPECT_EQ(UpdateBackend::choose(system).kind, Kind::packageManager);

    // The default build: nothing configured.
    const auto plain =
        UpdateBackend::detect(platform::bundle::BundleInfo(), home.filePath("Wayvista/versions/1.0/bin/Wayvista"));
    // The path is the same as in the per-user case above, so the missing feed and key alone make
    // the difference.
    EXPECT_EQ(UpdateBackend::choose(plain).kind, Kind::notConfigured);
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
