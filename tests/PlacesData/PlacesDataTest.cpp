/*
 * Tests the loaders of places, ports and regions, and the search for the folder they read from.
 * Most tests write small files into a temporary bundle and point the loaders at it through an
 * override that has to be taken back afterwards. Others check the search itself, on folders made
 * for the purpose or on the real candidates. The last two hold the region outlines against the
 * atlas loaded from the same file, for good content and for failures.
 */
#include "PlacesData/PlacesData.h"
#include "PlacesData/DataBundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace placesdata;

namespace {

// One place in format 1, which the loader accepts; a test below uses format 2 to be refused.
const QByteArray placesFile =
    R"({"format": 1, "version": "v1", "built": "today", "places": [
        {"i": "zoo-a", "n": "Zoo A", "a": 48, "o": 11, "k": ["zoo"]}]})";

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it, though the test is
    // still marked as failed. The file is closed on return, so a loader called next sees all the
    // bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A bundle in a temporary folder that the loaders read instead of the real one.
class TemporaryBundle : public ::testing::Test {
  protected:
    void SetUp() override {
        // When an ASSERT fails in here, GoogleTest skips the test body but still runs TearDown().
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QLatin1String(bundleName)));
        bundle = QDir(root.path()).filePath(QLatin1String(bundleName));
        setBundlePathForTesting(bundle);
    }
    // Brings back the normal search. Without it, later tests in the same process would look in a
    // folder that is gone.
    void TearDown() override { setBundlePathForTesting(std::nullopt); }

    void writeFile(const QString& name, const QByteArray& bytes) { write(QDir(bundle).filePath(name), bytes); }

    // Deletes its folder when the fixture goes, so each test starts with an empty bundle.
    QTemporaryDir root;
    QString bundle;
};

} // namespace

TEST_F(TemporaryBundle, MissingFileFailsWithNoSuchFileWhileOthersLoad) {
    writeFile(QStringLiteral("places.json"), placesFile);

    const auto places = loadPlaceCatalog();
    ASSERT_TRUE(places.ok()) << places.error().describe().toStdString();
    EXPECT_EQ(places->places().size(), 1u);

    const auto ports = loadPortCatalog();
    ASSERT_FALSE(ports.ok());
    // The pointer is null for an error of another kind, so it is checked before the code is read.
    ASSERT_NE(ports.error().fileError(), nullptr);
    EXPECT_EQ(ports.error().fileError()->code, FileError::Code::fileNoSuchFile);

    const auto regions = loadRegionAtlas();
    ASSERT_FALSE(regions.ok());
    ASSERT_NE(regions.error().fileError(), nullptr);
    EXPECT_EQ(regions.error().fileError()->code, FileError::Code::fileNoSuchFile);
}

TEST_F(TemporaryBundle, DecoderErrorsPassThroughUnchanged) {
    // Both files are well-formed JSON and fail on one value each: format 2 for the places, 0 for
    // "s" in the regions.
    writeFile(QStringLiteral("places.json"), R"({"format": 2, "version": "v", "built": "b", "places": []})");
    writeFile(QStringLiteral("regions.json"), R"({"v": "1", "s": 0, "r": []})");

    const auto places = loadPlaceCatalog();
    ASSERT_FALSE(places.ok());
    ASSERT_NE(places.error().decodeError(), nullptr);
    ASSERT_NE(places.error().decodeError()->catalogError(), nullptr);
    EXPECT_EQ(*places.error().decodeError()->catalogError(), sitemere::CatalogError::unsupportedFormat(2));

    const auto regions = loadRegionAtlas();
    ASSERT_FALSE(regions.ok());
    ASSERT_NE(regions.error().decodeError(), nullptr);
    // The path has to name the key that was refused.
    EXPECT_EQ(regions.error().decodeError()->decoding.path, "s");
}

TEST_F(TemporaryBundle, EveryCallReadsTheFileAgain) {
    writeFile(QStringLiteral("regions.json"), R"({"v": "first", "s": 1, "r": []})");
    const auto first = loadRegionAtlas();
    const auto again = loadRegionAtlas();
    ASSERT_TRUE(first.ok() && again.ok());
    EXPECT_EQ(first.value(), again.value());

    // Replaces the whole content of the file. A loader that kept its first result would still
    // answer "first" below.
    writeFile(QStringLiteral("regions.json"), R"({"v": "second", "s": 1, "r": []})");
    const auto changed = loadRegionAtlas();
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(changed->version(), "second");
}

TEST(DataBundle, FirstCandidateHoldingTheBundleWins) {
    QTemporaryDir root;
    const QDir dir(root.path());
    for (const char* folder : {"empty", "resources", "top"})
        ASSERT_TRUE(dir.mkdir(QLatin1String(folder)));
    ASSERT_TRUE(QDir(dir.filePath("resources")).mkdir(QLatin1String(bundleName)));
    ASSERT_TRUE(QDir(dir.filePath("top")).mkdir(QLatin1String(bundleName)));
    // A plain file of that name is no bundle.
    write(QDir(dir.filePath("empty")).filePath(QLatin1String(bundleName)), "x");

    // In order: a folder that does not exist, one with a plain file of the right name, and two
    // with a real bundle. "resources" has to win because it comes before "top".
    const QStringList candidates{dir.filePath("missing"), dir.filePath("empty"), dir.filePath("resources"),
                                 dir.filePath("top")};
    EXPECT_EQ(findBundle(candidates), QDir(dir.filePath("resources")).filePath(QLatin1String(bundleName)));
    EXPECT_EQ(findBundle({dir.filePath("empty")}), std::nullopt);
}

TEST(DataBundle, InstalledShareFolderComesFirstAndTheBuildTreeLast) {
    const QStringList folders = candidateFolders();
    ASSERT_GE(folders.size(), 3);
    EXPECT_TRUE(folders.front().endsWith(QLatin1String("/share/wayvista"))) << folders.front().toStdString();
    // On Linux this link leads to the running program, here the test itself.
    const QString programFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    // indexOf() gives -1 for a missing entry and 0 for the first, so this asks that the program's
    // folder is listed and comes after the installed one.
    EXPECT_GT(folders.indexOf(programFolder), 0);
    EXPECT_TRUE(folders.back().endsWith(QLatin1String("/share/wayvista"))) << folders.back().toStdString();
}

// Without its bundle the program still starts: every loader says why it has
// nothing, and the app shows that instead of stopping.
TEST(DataBundle, NoBundleFailsEveryLoaderWithAClearError) {
    setNoBundleForTesting();
    const auto places = loadPlaceCatalog();
    const auto ports = loadPortCatalog();
    const auto regions = loadRegionAtlas();
    // Taken back before the first ASSERT, since a failed one would leave the test with the
    // override still set, and no fixture is here to clear it.
    setBundlePathForTesting(std::nullopt);

    // All three have to fail before error() is read from each.
    ASSERT_FALSE(places.ok() || ports.ok() || regions.ok());
    for (const FileError* error :
         {places.error().fileError(), ports.error().fileError(), regions.error().fileError()}) {
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code, FileError::Code::fileNoSuchFile);
        EXPECT_TRUE(error->describe().contains(QLatin1String(missingBundleMessage))) << error->describe().toStdString();
    }
    // The error names the file that was asked for, even though there is no bundle folder to put in
    // front of it.
    EXPECT_EQ(places.error().fileError()->path, QStringLiteral("places.json"));
}

TEST(DataBundle, TheBuildTreeFindsTheShippedBundle) {
    const QString shipped = QStringLiteral(WAYVISTA_SOURCE_DIR "/PlacesData/") + QLatin1String(bundleName);
    if (!QFileInfo(shipped).isDir())
        GTEST_SKIP() << "no data bundle in the source tree yet";
    const auto found = bundlePath();
    ASSERT_TRUE(found);
    EXPECT_TRUE(QFileInfo(*found).isDir());
    // Canonical paths follow symbolic links, so a bundle that is linked into the build tree counts
    // as the same folder.
    EXPECT_EQ(QFileInfo(*found).canonicalFilePath(), QFileInfo(shipped).canonicalFilePath());
}

TEST_F(TemporaryBundle, TheOutlinesAreTheAtlasRingsFromAFileOfManyRuns) {
    // Rows enough for the file to be read in several runs, each with rings.
    QByteArray rows;
    // Every third row, starting with row 0, is of kind "s" and the others are "c": 2000 and 4000
    // of the 6000. The numbers differ from row to row, so a ring that is lost or swapped shows up.
    // Row 5 has the ring 5,0, 5,10, 12,10, 5,0, which ends where it began.
    for (int i = 0; i < 6000; ++i) {
        if (i)
            rows += ',';
        // Each arg() call fills every place of its marker, so the row number is given once for all
        // its uses.
        rows += QStringLiteral(R"({"i":"r%1","n":"Region %1","k":"%2","p":[[%1,0,%1,10,%3,10,%1,0]]})")
                    .arg(i)
                    .arg(i % 3 ? QStringLiteral("c") : QStringLiteral("s"))
                    .arg(i + 7)
                    .toLatin1();
    }
    writeFile(QStringLiteral("regions.json"), R"({"v": "1", "s": 4, "r": [)" + rows + "]}");

    const auto atlas = loadRegionAtlas();
    const auto outlines = loadRegionOutlines();
    ASSERT_TRUE(atlas.ok() && outlines.ok());
    ASSERT_EQ(outlines->countries.size(), 4000u);
    ASSERT_EQ(outlines->states.size(), 2000u);
    // Compared by position, so the order has to match as well. The atlas ring goes through
    // narrowed() first to have the form the outlines are kept in.
    for (std::size_t k = 0; k < outlines->countries.size(); ++k)
        EXPECT_EQ(outlines->countries[k], sitemere::RegionOutlines::narrowed(atlas->countries()[k].rings.at(0)));
    for (std::size_t k = 0; k < outlines->states.size(); ++k)
        EXPECT_EQ(outlines->states[k], sitemere::RegionOutlines::narrowed(atlas->states()[k].rings.at(0)));
}

TEST_F(TemporaryBundle, OutlinesOfAMissingEmptyOrBadFileFailAsTheAtlasDoes) {
    // Null stands for no file at all, "" for a file of zero bytes, and the last is refused for its
    // 0. The cast lets the list deduce one element type.
    for (const char* bytes : {static_cast<const char*>(nullptr), "", R"({"v": "1", "s": 0, "r": []})"}) {
        SCOPED_TRACE(bytes ? bytes : "(no file)");
        // Clears what the round before wrote, so the case without a file does not depend on coming
        // first. Removing a file that is not there just returns false.
        QFile::remove(QDir(bundle).filePath(QStringLiteral("regions.json")));
        if (bytes)
            writeFile(QStringLiteral("regions.json"), bytes);
        const auto atlas = loadRegionAtlas();
        const auto outlines = loadRegionOutlines();
        ASSERT_FALSE(atlas.ok());
        ASSERT_FALSE(outlines.ok());
        // Asks only that both loaders report the same error, whatever its wording.
        EXPECT_EQ(outlines.error().describe(), atlas.error().describe());
        EXPECT_EQ(outlines.error().path, atlas.error().path);
    }
}
