// The photo library over real folders: what is listed, what is skipped, and
// what the EXIF of real JPEGs (written through exiv2) reads back as.
#include "platform/photos/PhotoLibrary.h"
#include "tests/support/FullDescriptorTable.h"
#include "tools/photo-testdata/TestPhotos.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

using namespace platform::photos;
using phototestdata::TestPhoto;
using phototestdata::writeJpeg;

namespace {

// Runs the photo library and its metadata reader mostly against files made on disk. The folder
// tests build a tree in a temporary folder, fetch a library from it and check which photos are
// listed, which folders count as unreadable and what authorization follows. The parameterised
// tests write a file, often spoil it, and compare what readMetadata() returns with the place, date
// or unreadable flag in their table. This photo, north and west with a UTC offset, is the default
// for the folder tests and the base of many spoiled files.
const TestPhoto zooPhoto{51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"), QStringLiteral("+01:00")};

// GoogleTest makes a new fixture for each test, so each starts with an empty m_dir, and
// QTemporaryDir removes the tree afterwards. That removal needs folders it may enter, which is why
// tests that take permissions away give them back.
class PhotoLibraryTest : public ::testing::Test {
  protected:
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString pictures() const { return path(QStringLiteral("Pictures")); }

    // Missing parents are made too, so asking for Pictures/Album also makes Pictures. A failed
    // ASSERT here leaves just this helper: the failure is recorded, but the calling test goes on.
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // The content is a real JPEG whatever the name says, so a test can give a photo a name that
    // should keep it out of the list.
    void photo(const QString& relative, const TestPhoto& photo = zooPhoto) const {
        ASSERT_TRUE(writeJpeg(path(relative), photo)) << relative.toStdString();
    }
    // Fetches the library and returns its paths relative to the temporary folder. They are sorted
    // because a folder's entries come in no fixed order. The relative path is worked out from the
    // text alone, so it shows the name a photo was reached by and not where a link leads.
    std::vector<QString> listed(const LibraryFolders& folders) const {
        const PhotoLibrary library = PhotoLibrary::fetch(folders);
        std::vector<QString> names;
        for (std::size_t i = 0; i < library.count(); ++i)
            names.push_back(QDir(m_dir.path()).relativeFilePath(QFile::decodeName(library.path(i).c_str())));
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(PhotoLibraryTest, AHostileFolderListsOnlyTheRealPhotosAndReadsTheOneWithALocation) {
    makeFolder(QStringLiteral("Pictures/.thumbnails"));
    makeFolder(QStringLiteral("Pictures/Trips"));
    photo(QStringLiteral("Pictures/Trips/zoo.jpg"));
    photo(QStringLiteral("Pictures/.thumbnails/zoo.jpg"));
    photo(QStringLiteral("Pictures/.hidden.jpg"));
    // Cut inside the EXIF block: the file is listed but has nothing to read.
    photo(QStringLiteral("Pictures/whole.jpg"));
    // The first 60 bytes become truncated.jpg and the source is then removed, so whole.jpg does
    // not add to the count below.
    QFile whole(path(QStringLiteral("Pictures/whole.jpg")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile truncated(path(QStringLiteral("Pictures/truncated.jpg")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(whole.read(60));
    truncated.close();
    whole.remove();
    // Each of these three could hang a scan that went by names alone: a plain open of a fifo waits
    // for a writer, the loop link leads back to Pictures, and /dev/zero has no end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("Pictures/fifo.jpg"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pictures(), path(QStringLiteral("Pictures/Trips/loop"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("Pictures/zero.jpg"))));

    const LibraryFolders folders{pictures(), {}};
    EXPECT_EQ(requestAuthorization(folders), Authorization::authorized);
    const PhotoLibrary library = PhotoLibrary::fetch(folders);
    // The two are Trips/zoo.jpg and truncated.jpg. The hidden file, the photo in the hidden
    // folder, the fifo, the loop and the device link all stay out.
    ASSERT_EQ(library.count(), 2u);
    EXPECT_EQ(library.authorization(), Authorization::authorized);
    int withLocation = 0;
    for (std::size_t i = 0; i < library.count(); ++i)
        withLocation += library.item(i).coordinate ? 1 : 0;
    // The location comes from zoo.jpg; the cut file is an item as well, but one without a
    // coordinate.
    EXPECT_EQ(withLocation, 1);
}

TEST_F(PhotoLibraryTest, AFileReachedTwiceCountsOnce) {
    makeFolder(QStringLiteral("Pictures/Album"));
    photo(QStringLiteral("Pictures/Album/a.jpg"));
    // A hard link is a second name for the same file, with nothing in its path to show it, so
    // comparing paths would count this photo twice.
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("Pictures/Album/a.jpg"))).constData(),
                     QFile::encodeName(path(QStringLiteral("Pictures/b.jpg"))).constData()),
              0);
    // The added folder lies inside Pictures, and is named twice.
    const LibraryFolders folders{pictures(),
                                 {path(QStringLiteral("Pictures/Album")), path(QStringLiteral("Pictures/Album/"))}};
    // Album is reached by the walk through Pictures and again by each added spelling, with and
    // without the slash. Just the count is checked, since which of the two names is kept depends
    // on the order of the walk.
    EXPECT_EQ(listed(folders).size(), 1u);
}

TEST_F(PhotoLibraryTest, FolderSymlinksBelowTheTopAreNotFollowedButTheTopOneIs) {
    makeFolder(QStringLiteral("Elsewhere"));
    makeFolder(QStringLiteral("Real"));
    photo(QStringLiteral("Elsewhere/far.jpg"));
    photo(QStringLiteral("Real/near.jpg"));
    // Pictures itself is a link to Real and must be followed, or a user who keeps the folder
    // elsewhere would see nothing. The link inside it leads to far.jpg, which must not turn up.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Real")), pictures()));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Elsewhere")), path(QStringLiteral("Real/elsewhere"))));
    EXPECT_EQ(listed({pictures(), {}}), std::vector<QString>{QStringLiteral("Pictures/near.jpg")});
}

TEST_F(PhotoLibraryTest, OnlyImageNamesAreListed) {
    makeFolder(QStringLiteral("Pictures"));
    photo(QStringLiteral("Pictures/a.JPG"));
    photo(QStringLiteral("Pictures/b.jpeg"));
    photo(QStringLiteral("Pictures/notes.txt"));
    photo(QStringLiteral("Pictures/noextension"));
    // All four files hold the same JPEG content, so the extension alone decides, in either case of
    // letters.
    EXPECT_EQ(listed({pictures(), {}}),
              (std::vector<QString>{QStringLiteral("Pictures/a.JPG"), QStringLiteral("Pictures/b.jpeg")}));
}

TEST_F(PhotoLibraryTest, AuthorizationFollowsWhatCanBeOpened) {
    makeFolder(QStringLiteral("Added"));
    const QString missing = path(QStringLiteral("Missing"));
    // With no added folder to fall back on, a Pictures path that is missing, empty or relative
    // leaves nothing to open, and the answer is denied.
    EXPECT_EQ(requestAuthorization({missing, {}}), Authorization::denied);
    EXPECT_EQ(requestAuthorization({QString(), {}}), Authorization::denied);
    EXPECT_EQ(requestAuthorization({QStringLiteral("relative/Pictures"), {}}), Authorization::denied);
    // Another folder still opens, so the scan goes on without Pictures.
    EXPECT_EQ(requestAuthorization({missing, {path(QStringLiteral("Added"))}}), Authorization::limited);
    // fetch() has to reach the same answers from its own walk, without relying on an earlier
    // requestAuthorization().
    EXPECT_EQ(PhotoLibrary::fetch({missing, {}}).authorization(), Authorization::denied);
    const PhotoLibrary withoutPictures = PhotoLibrary::fetch({missing, {path(QStringLiteral("Added"))}});
    EXPECT_EQ(withoutPictures.authorization(), Authorization::limited);
    // A top folder that is missing counts as unreadable like any other and is reported by its path
    // in the file system's encoding.
    EXPECT_EQ(withoutPictures.unreadableFolders(), 1);
    EXPECT_EQ(withoutPictures.firstUnreadableFolder(), QFile::encodeName(missing).toStdString());
}

TEST_F(PhotoLibraryTest, AnUnreadableSubfolderLimitsTheLibrary) {
    makeFolder(QStringLiteral("Pictures/Private"));
    photo(QStringLiteral("Pictures/Private/a.jpg"));
    photo(QStringLiteral("Pictures/b.jpg"));
    const QByteArray privateFolder = QFile::encodeName(path(QStringLiteral("Pictures/Private")));
    ASSERT_EQ(::chmod(privateFolder.constData(), 0), 0);
    // A user such as root passes this check in spite of mode 0, and the walk would then find
    // nothing unreadable. The mode is put back before skipping so that the temporary folder can be
    // removed.
    if (::access(privateFolder.constData(), R_OK) == 0) {
        ::chmod(privateFolder.constData(), 0700);
        GTEST_SKIP() << "this user may open any folder";
    }
    const PhotoLibrary library = PhotoLibrary::fetch({pictures(), {}});
    ::chmod(privateFolder.constData(), 0700);
    // One closed folder costs its own photos and no others: b.jpg is still listed, and the result
    // is limited, not denied.
    EXPECT_EQ(library.count(), 1u);
    EXPECT_EQ(library.unreadableFolders(), 1);
    EXPECT_EQ(library.firstUnreadableFolder(), privateFolder.toStdString());
    EXPECT_EQ(library.authorization(), Authorization::limited);
}

TEST_F(PhotoLibraryTest, APhotoThatCannotBeLookedAtIsListedToBeFoundUnreadable) {
    makeFolder(QStringLiteral("Pictures"));
    makeFolder(QStringLiteral("Private"));
    photo(QStringLiteral("Private/a.jpg"));
    // The two links fail in different ways. The target of linked.jpg exists behind a folder that
    // will be closed, so looking at it is refused and nobody can say it is no photo. The target of
    // dangling.jpg is plainly not there, so that name is dropped.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Private/a.jpg")), path(QStringLiteral("Pictures/linked.jpg"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Nowhere/b.jpg")), path(QStringLiteral("Pictures/dangling.jpg"))));
    const QByteArray privateFolder = QFile::encodeName(path(QStringLiteral("Private")));
    ASSERT_EQ(::chmod(privateFolder.constData(), 0), 0);
    // A guard, since the skip and the ASSERT below leave the test early and the folder must be
    // open again before the fixture removes it.
    const auto restore = qScopeGuard([&] { ::chmod(privateFolder.constData(), 0700); });
    // Passing through a folder to a file in it takes the execute permission, so X_OK is asked
    // here, where listing a folder would call for R_OK.
    if (::access(privateFolder.constData(), X_OK) == 0)
        GTEST_SKIP() << "this user may enter any folder";
    EXPECT_EQ(listed({pictures(), {}}), std::vector<QString>{QStringLiteral("Pictures/linked.jpg")});
    const PhotoLibrary library = PhotoLibrary::fetch({pictures(), {}});
    ASSERT_EQ(library.count(), 1u);
    // The item is read while the folder is still closed, so the refusal shows up as the unreadable
    // flag and not as a photo without a location.
    EXPECT_TRUE(library.item(0).unreadable);
}

TEST_F(PhotoLibraryTest, AFolderTooDeepToOpenLimitsTheLibraryForAnyUser) {
    makeFolder(QStringLiteral("Pictures"));
    photo(QStringLiteral("Pictures/top.jpg"));
    // Longer than a path may be: made one level at a time from inside, the
    // folder exists but cannot be opened by its whole path.
    const std::string name(200, 'd');
    // levels[0] is Pictures itself and levels[i] the folder i levels below it. The descriptors
    // stay open because they are the way back for the cleanup.
    std::vector<int> levels{::open(QFile::encodeName(pictures()).constData(), O_RDONLY | O_DIRECTORY)};
    ASSERT_GE(levels.back(), 0);
    // 22 levels of 200 letters and a slash make 4422 bytes, past Linux's path limit of 4096, while
    // each name alone stays below the limit of 255. Being too long is no matter of permission, so
    // this fails for root as well and needs no skip.
    for (int level = 0; level < 22; ++level) {
        // The new folder is named relative to its parent's descriptor, so the path given to the
        // kernel stays 200 bytes long at any depth.
        ASSERT_EQ(::mkdirat(levels.back(), name.c_str(), 0700), 0);
        levels.push_back(::openat(levels.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(levels.back(), 0);
    }
    // The temporary folder cannot remove what is this deep; undo it here.
    const auto removeChain = qScopeGuard([&] {
        // Innermost first, because a folder must be empty to be removed. Each one is named from
        // its parent's descriptor, which is therefore still open at that point.
        for (std::size_t i = levels.size() - 1; i > 0; --i) {
            ::close(levels[i]);
            ::unlinkat(levels[i - 1], name.c_str(), AT_REMOVEDIR);
        }
        ::close(levels.front());
    });
    const PhotoLibrary library = PhotoLibrary::fetch({pictures(), {}});
    EXPECT_EQ(library.count(), 1u);
    // One and not several: the walk cannot enter the first folder that is too deep, so it does not
    // learn of those below it.
    EXPECT_EQ(library.unreadableFolders(), 1);
    // Some level down the chain, whichever is the first too deep.
    EXPECT_THAT(library.firstUnreadableFolder(),
                ::testing::StartsWith(QFile::encodeName(pictures()).toStdString() + '/' + name + '/'));
    EXPECT_EQ(library.authorization(), Authorization::limited);
}

TEST_F(PhotoLibraryTest, AStopBeforeTheWalkListsNothing) {
    makeFolder(QStringLiteral("Pictures"));
    photo(QStringLiteral("Pictures/a.jpg"));
    // The stop is asked for before fetch() starts, so the result does not hang on timing.
    // stopped() is what tells this empty library from one of a folder without photos.
    std::stop_source stop;
    stop.request_stop();
    const PhotoLibrary library = PhotoLibrary::fetch({pictures(), {}}, stop.get_token());
    EXPECT_TRUE(library.stopped());
    EXPECT_EQ(library.count(), 0u);
}

// What is written and what must come back. An empty coordinate or date means that the reader must
// report none, not that the check is left out.
struct MetadataCase {
    const char* name;
    TestPhoto photo;
    std::optional<Coordinate> coordinate;
    std::optional<QDateTime> taken;
};

class MetadataTest : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataTest, ReadsBackWhatWasWritten) {
    const MetadataCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeJpeg(file, c.photo));
    const PhotoMetadata metadata = readMetadata(file);
    // An ASSERT, because the lines below dereference both optionals. The same goes for the date.
    ASSERT_EQ(metadata.coordinate.has_value(), c.coordinate.has_value());
    if (c.coordinate) {
        // EXIF keeps degrees as fractions, so the value may come back slightly rounded; a
        // millionth of a degree of latitude is about 0.1 m.
        EXPECT_NEAR(metadata.coordinate->latitude, c.coordinate->latitude, 1e-6);
        EXPECT_NEAR(metadata.coordinate->longitude, c.coordinate->longitude, 1e-6);
    }
    ASSERT_EQ(metadata.taken.has_value(), c.taken.has_value());
    if (c.taken) {
        // 14:30 at +01:00 is the instant 13:30 UTC. The time spec is compared as well, because on
        // a machine one hour ahead of UTC a reader that dropped the offset would give the same
        // instant.
        EXPECT_EQ(metadata.taken->toMSecsSinceEpoch(), c.taken->toMSecsSinceEpoch());
        EXPECT_EQ(metadata.taken->timeSpec(), c.taken->timeSpec());
    }
}

// QTimeZone(3600) is the +01:00 of the first case, in seconds. Dates without a usable offset are
// expected as local time, so the table holds in whatever zone the test runs. A date of zeros loses
// the date and keeps the place, an impossible offset loses just the offset, and half a location
// counts as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, MetadataTest,
    ::testing::Values(MetadataCase{"north_east_with_offset", zooPhoto, Coordinate{51.5353, -0.1534},
                                   QDateTime(QDate(2024, 6, 1), QTime(14, 30), QTimeZone(3600))},
                      MetadataCase{"south_west_local_time",
                                   {-33.8568, -70.5, QStringLiteral("2019:12:31 23:59:59"), {}},
                                   Coordinate{-33.8568, -70.5},
                                   QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59), Qt::LocalTime)},
                      MetadataCase{"no_location",
                                   {std::nullopt, std::nullopt, QStringLiteral("2020:01:02 03:04:05"), {}},
                                   std::nullopt,
                                   QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::LocalTime)},
                      MetadataCase{"clockless_camera",
                                   {10.0, 20.0, QStringLiteral("0000:00:00 00:00:00"), {}},
                                   Coordinate{10.0, 20.0},
                                   std::nullopt},
                      MetadataCase{"bad_offset_falls_back_to_local",
                                   {10.0, 20.0, QStringLiteral("2021:05:05 10:00:00"), QStringLiteral("+99:00")},
                                   Coordinate{10.0, 20.0},
                                   QDateTime(QDate(2021, 5, 5), QTime(10, 0), Qt::LocalTime)},
                      MetadataCase{
                          "latitude_without_longitude", {10.0, std::nullopt, {}, {}}, std::nullopt, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Sets a photo's two GPS reference tags as given; none removes the tag.
void setReferences(const QString& file, const std::optional<std::string>& latitude,
                   const std::optional<std::string>& longitude) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(file).toStdString());
    // The present metadata is read first because writeMetadata() stores the whole set: without
    // this the date and the GPS numbers would be lost.
    image->readMetadata();
    // This is a copy, so the changes reach the file only through setExifData() and writeMetadata()
    // below.
    Exiv2::ExifData exif = image->exifData();
    const auto set = [&exif](const char* key, const std::optional<std::string>& ref) {
        // The old tag goes first, since add() appends without looking for a duplicate and the
        // reader could still find the old letter.
        const auto found = exif.findKey(Exiv2::ExifKey(key));
        if (found != exif.end())
            exif.erase(found);
        // An empty string still writes a tag, with nothing in it, while none leaves the tag out.
        // The table tests both.
        if (ref) {
            Exiv2::AsciiValue value;
            value.read(*ref);
            exif.add(Exiv2::ExifKey(key), &value);
        }
    };
    set("Exif.GPSInfo.GPSLatitudeRef", latitude);
    set("Exif.GPSInfo.GPSLongitudeRef", longitude);
    image->setExifData(exif);
    image->writeMetadata();
}

// The references are the text put into the tags, which need not be a valid letter; an empty
// coordinate means the photo must not be placed at all.
struct ReferenceCase {
    const char* name;
    std::optional<std::string> latitudeRef;
    std::optional<std::string> longitudeRef;
    std::optional<Coordinate> coordinate; // of 51.5353° and 0.1534° under these references
};

// GoogleTest finds this by its argument's type and prints the name in messages; otherwise it would
// dump the struct's bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class ReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTest, OnlyAKnownLetterPlacesThePhoto) {
    const ReferenceCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    // Both numbers are written as positive. EXIF stores them without a sign, so the letters set
    // next are all that decides the hemisphere.
    ASSERT_TRUE(writeJpeg(file, {51.5353, 0.1534, QStringLiteral("2024:06:01 14:30:00"), {}}));
    // exiv2 reports its failures by throwing and setReferences() lets them through, so a file that
    // could not be changed ends the test here.
    ASSERT_NO_THROW(setReferences(file, c.latitudeRef, c.longitudeRef));
    const PhotoMetadata metadata = readMetadata(file);
    EXPECT_FALSE(metadata.unreadable);
    // The photo is read all the same: its date is there.
    EXPECT_TRUE(metadata.taken);
    ASSERT_EQ(metadata.coordinate.has_value(), c.coordinate.has_value());
    if (c.coordinate) {
        EXPECT_NEAR(metadata.coordinate->latitude, c.coordinate->latitude, 1e-6);
        EXPECT_NEAR(metadata.coordinate->longitude, c.coordinate->longitude, 1e-6);
    }
}

// S turns 51.5353 into -51.5353 and W turns 0.1534 into -0.1534. Lower case and a trailing space
// are accepted, but one bad or missing reference on either axis drops the whole coordinate, as a
// guessed sign would put the photo in the wrong hemisphere.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceTest,
                         ::testing::Values(ReferenceCase{"north_east", "N", "E", Coordinate{51.5353, 0.1534}},
                                           ReferenceCase{"south_west", "S", "W", Coordinate{-51.5353, -0.1534}},
                                           ReferenceCase{"lower_case", "s", "e", Coordinate{-51.5353, 0.1534}},
                                           ReferenceCase{"padded_with_a_space", "N ", "W",
                                                         Coordinate{51.5353, -0.1534}},
                                           ReferenceCase{"unknown_latitude_letter", "X", "E", std::nullopt},
                                           ReferenceCase{"unknown_longitude_letter", "N", "Q", std::nullopt},
                                           ReferenceCase{"letters_of_the_other_axis", "E", "N", std::nullopt},
                                           ReferenceCase{"whole_words", "North", "East", std::nullopt},
                                           ReferenceCase{"empty_latitude_reference", "", "E", std::nullopt},
                                           ReferenceCase{"no_latitude_reference", std::nullopt, "E", std::nullopt},
                                           ReferenceCase{"no_longitude_reference", "N", std::nullopt, std::nullopt}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// unreadable and withLocation are separate because three outcomes are wanted: a file that failed,
// one read with a place, and one read without. make returns an empty path if it could not set up
// the file.
struct ReadCase {
    const char* name;
    // Makes the file in the folder and returns the path to read.
    std::function<QString(const QDir&)> make;
    int descriptorsLeft; // while it is read; -1 leaves the table as it is
    bool unreadable;
    bool withLocation;
};

QString zooPhotoIn(const QDir& dir) {
    const QString file = dir.filePath(QStringLiteral("zoo.jpg"));
    return writeJpeg(file, zooPhoto) ? file : QString();
}

// Writes to file.jpg, a name apart from zoo.jpg, so a case can cut a photo down while the source
// is still open. The data is flushed as the QFile closes on return.
QString fileWith(const QDir& dir, const QByteArray& bytes) {
    QFile file(dir.filePath(QStringLiteral("file.jpg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

// A picture that holds nothing to use is read all the same; a file that
// cannot be opened or read, or whose picture header cannot be read (empty,
// not a picture, cut inside its header), is said to be unreadable, whoever
// runs the test.
TEST_P(ReadTest, TellsAFileThatCouldNotBeReadFromOneWithNothingInIt) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = c.make(QDir(dir.path()));
    // An empty path means the setup failed, which must not pass for an unreadable file. The
    // warm-up read that follows writes zoo.jpg next to the case's file, or writes the same photo
    // again where that is the case's file.
    ASSERT_FALSE(file.isEmpty());
    // Whatever exiv2 sets up once is set up before the table fills.
    ASSERT_TRUE(readMetadata(zooPhotoIn(QDir(dir.path()))).coordinate);
    const QByteArray path = QFile::encodeName(file);
    PhotoMetadata metadata;
    if (c.descriptorsLeft >= 0) {
        if (!testsupport::FullDescriptorTable::fitsThisBuild)
            GTEST_SKIP() << "the sanitizers need descriptors of their own";
        // The full table is confined to this block, and metadata is declared outside it so that
        // the checks come after `full` is gone.
        const testsupport::FullDescriptorTable full(c.descriptorsLeft);
        ASSERT_TRUE(full.filled());
        metadata = readMetadata(path.toStdString());
    } else {
        metadata = readMetadata(path.toStdString());
    }
    EXPECT_EQ(metadata.unreadable, c.unreadable);
    EXPECT_EQ(metadata.coordinate.has_value(), c.withLocation);
}

// The last three cases mark out what a read needs: with no descriptor the file cannot be opened,
// with one exiv2 fails, and with two the location comes back. Running out must show as unreadable,
// not as a photo without a place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(
        ReadCase{"a_photo_with_a_location", zooPhotoIn, -1, false, true},
        ReadCase{"a_photo_without_a_location",
                 [](const QDir& dir) {
                     const QString file = dir.filePath(QStringLiteral("plain.jpg"));
                     // A sound JPEG with no place and no date: both flags are false, which sets it
                     // apart from the broken files below.
                     return writeJpeg(file, {std::nullopt, std::nullopt, {}, {}}) ? file : QString();
                 },
                 -1, false, false},
        ReadCase{"content_cut_inside_its_exif",
                 [](const QDir& dir) {
                     QFile whole(zooPhotoIn(dir));
                     return whole.open(QIODevice::ReadOnly) ? fileWith(dir, whole.read(60)) : QString();
                 },
                 -1, true, false},
        ReadCase{"a_jpeg_cut_at_200_bytes",
                 [](const QDir& dir) {
                     QFile whole(zooPhotoIn(dir));
                     return whole.open(QIODevice::ReadOnly) ? fileWith(dir, whole.read(200)) : QString();
                 },
                 -1, true, false},
        // Cut in its pixels, after everything the location is read from.
        ReadCase{"a_jpeg_cut_in_its_picture",
                 [](const QDir& dir) {
                     QFile whole(zooPhotoIn(dir));
                     return whole.open(QIODevice::ReadOnly) ? fileWith(dir, whole.read(whole.size() - 40)) : QString();
                 },
                 -1, false, true},
        ReadCase{"not_an_image", [](const QDir& dir) { return fileWith(dir, "just some words\n"); }, -1, true, false},
        ReadCase{"empty", [](const QDir& dir) { return fileWith(dir, {}); }, -1, true, false},
        ReadCase{"gone_since_it_was_listed", [](const QDir& dir) { return dir.filePath(QStringLiteral("gone.jpg")); },
                 -1, true, false},
        ReadCase{"a_fifo_in_its_place",
                 [](const QDir& dir) {
                     const QString file = dir.filePath(QStringLiteral("fifo.jpg"));
                     // Nothing ever writes to this fifo, so a reader that opened it the plain way
                     // would wait here for good instead of failing.
                     return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0 ? file : QString();
                 },
                 -1, true, false},
        // The kernel's view of this very process's memory answers a read at
        // its start with EIO.
        ReadCase{"an_input_output_error",
                 [](const QDir& dir) {
                     const QString file = dir.filePath(QStringLiteral("memory.jpg"));
                     // The link is followed when the reader opens it, and that happens in this
                     // process, so /proc/self is the test itself. The open succeeds and the read
                     // fails, a path that a missing file does not reach.
                     return QFile::link(QStringLiteral("/proc/self/mem"), file) ? file : QString();
                 },
                 -1, true, false},
        ReadCase{"no_descriptor_left", zooPhotoIn, 0, true, false},
        // The file opens, but exiv2's own open of it finds no descriptor.
        ReadCase{"one_descriptor_left", zooPhotoIn, 1, true, false},
        ReadCase{"two_descriptors_left", zooPhotoIn, 2, false, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PhotoMetadataTest, AFileWithoutReadPermissionIsUnreadable) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("private.jpg"));
    ASSERT_TRUE(writeJpeg(file, zooPhoto));
    const QByteArray path = QFile::encodeName(file);
    // The mode need not be put back: removing a file takes permission on its folder, not on the
    // file.
    ASSERT_EQ(::chmod(path.constData(), 0), 0);
    if (::access(path.constData(), R_OK) == 0)
        GTEST_SKIP() << "this user may read any file";
    const PhotoMetadata metadata = readMetadata(file);
    EXPECT_TRUE(metadata.unreadable);
    EXPECT_FALSE(metadata.coordinate);
}

TEST(PhotoMetadataTest, OnlyAbsoluteLocalPathsAreOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeJpeg(dir.filePath(QStringLiteral("a.jpg")), zooPhoto));
    // From inside the folder a.jpg does name a real photo, so its refusal below comes from the
    // form of the path and not from a missing file.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // exiv2 can take URLs as well as paths, so these have to be turned away before they get to it.
    // The file URL points at the same existing photo.
    for (const QString& refused : {QStringLiteral("a.jpg"), QStringLiteral("http://127.0.0.1:9/a.jpg"),
                                   QStringLiteral("file://") + dir.filePath(QStringLiteral("a.jpg"))}) {
        const PhotoMetadata metadata = readMetadata(refused);
        EXPECT_FALSE(metadata.coordinate) << refused.toStdString();
        EXPECT_TRUE(metadata.unreadable) << refused.toStdString();
    }
    // The counterpart: the same file read by its absolute path gives its location.
    EXPECT_TRUE(readMetadata(dir.filePath(QStringLiteral("a.jpg"))).coordinate);
}

TEST(PhotoMetadataTest, GarbageInMemoryReadsAsNothing) {
    const unsigned char jpegStart[] = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    const PhotoMetadata metadata = readMetadata(jpegStart, sizeof jpegStart);
    EXPECT_FALSE(metadata.coordinate);
    EXPECT_FALSE(metadata.taken);
    // Its header ends inside its first segment: no picture can be read from it.
    EXPECT_TRUE(metadata.unreadable);
    // A null pointer with length 0 is an empty input and gets the answer an empty file gets: no
    // location, and unreadable.
    EXPECT_FALSE(readMetadata(nullptr, 0).coordinate);
    EXPECT_TRUE(readMetadata(nullptr, 0).unreadable);
}

} // namespace
