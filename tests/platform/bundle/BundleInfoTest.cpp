/*
 * Checks typed reading of a JSON bundle description and the search for resources through an
 * ordered list of folders. Bad input, whether a wrong type, a missing file or broken JSON, reads
 * as absent values.
 */
#include "platform/bundle/BundleInfo.h"
#include "platform/bundle/Resources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace platform::bundle;

TEST(BundleInfo, ValuesOfTheWrongTypeReadAsAbsent) {
    const BundleInfo info(QJsonObject{{"CFBundleDisplayName", 3},
                                      {"CFBundleName", "Wayvista"},
                                      {"WayvistaAppGroup", "group.test"},
                                      {"CFBundleLocalizations", QJsonArray{"en", "es"}}});
    EXPECT_FALSE(info.displayName());
    EXPECT_EQ(info.name(), "Wayvista");
    EXPECT_EQ(info.appGroup(), "group.test");
    EXPECT_EQ(info.localizations(), (QStringList{"en", "es"}));
    // One element that is not a string empties the whole list; "en" is not kept on its own.
    EXPECT_TRUE(BundleInfo(QJsonObject{{"CFBundleLocalizations", QJsonArray{"en", 1}}}).localizations().isEmpty());
}

TEST(BundleInfo, MissingOrBrokenFileIsEmpty) {
    QTemporaryDir dir;
    EXPECT_FALSE(BundleInfo::fromFile(dir.filePath("none.json")).name());
    QFile broken(dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"CFBundleName\": ");
    broken.close();
    EXPECT_FALSE(BundleInfo::fromFile(broken.fileName()).name());
}

TEST(Resources, FirstFolderHoldingTheFileWins) {
    QTemporaryDir first, second;
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. The
    // first folder lacks earth.jpg, so that lookup must go on to the second, while data.bundle
    // shows that a directory is found as well as a file.
    QFile(second.filePath("earth.jpg")).open(QIODevice::WriteOnly);
    QDir(first.path()).mkdir("data.bundle");
    setResourceFoldersForTesting({first.path(), second.path()});
    EXPECT_EQ(resourcePath("earth", "jpg"), QDir(second.path()).filePath("earth.jpg"));
    EXPECT_EQ(resourcePath("data", "bundle"), QDir(first.path()).filePath("data.bundle"));
    EXPECT_FALSE(resourcePath("missing", "jpg"));
}
