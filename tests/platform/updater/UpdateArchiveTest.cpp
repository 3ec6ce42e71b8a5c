// Archives packed here with libarchive and signed with libsodium, as the publisher makes them.
#include "platform/updater/UpdateArchive.h"
#include "tests/platform/updater/Publisher.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::updater::ArchiveError;
using platform::updater::UpdateItem;
using updatertest::Publisher;

using Entry = updatertest::PackedEntry;

// A failed assertion returns from this helper only, and the caller goes on. The file is closed
// when the function ends, so its bytes are on disk for whoever opens it next.
void pack(const QString& file, const std::vector<Entry>& entries) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(updatertest::packed(entries));
}

// The update item the publisher lists for this archive.
UpdateItem itemFor(const updatertest::Publisher& publisher, const QString& file) {
    QFile archive(file);
    EXPECT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();
    // The signature covers the 32 raw bytes of the digest, while the item lists the same digest as
    // 64 hex characters.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    UpdateItem item;
    item.version = "2.0";
    item.length = bytes.size();
    item.sha256 = digest.toHex();
    item.archiveSignature = publisher.sign(digest);
    return item;
}

// The folders under share have no entries of their own, so unpacking has to create them. The last
// link is read from share/wayvista, where two steps up reach the top, and so stays inside. Two
// names in bin differ only in case and need a file system that tells them apart.
const std::vector<Entry> goodRelease = {
    {"bin", AE_IFDIR, {}, {}},
    {"bin/Wayvista", AE_IFREG, "#!/bin/sh\necho 2.0\n", {}},
    {"bin/wayvista", AE_IFLNK, {}, "Wayvista"},
    {"share/wayvista/notes.txt", AE_IFREG, "Fixes", {}},
    {"share/wayvista/data", AE_IFLNK, {}, "../../bin"},
};

TEST(UpdateArchive, IsCheckedByLengthHashAndSignature) {
    QTemporaryDir dir;
    const QString file = dir.filePath("release.tar.gz");
    pack(file, goodRelease);
    const Publisher publisher;
    const UpdateItem item = itemFor(publisher, file);
    EXPECT_EQ(platform::updater::verifyArchive(file, item, publisher.publicKey), std::nullopt);

    // Each variant below spoils one thing and leaves the rest valid, so the error returned points
    // to that check alone.
    UpdateItem longer = item;
    longer.length += 1;
    EXPECT_EQ(platform::updater::verifyArchive(file, longer, publisher.publicKey), ArchiveError::wrongLength);
    UpdateItem otherHash = item;
    // The first digit is swapped for one that surely differs: "f" becomes "e", any other becomes
    // "f". The length stays right, so the refusal comes from the hash.
    otherHash.sha256[0] = otherHash.sha256[0] == 'f' ? 'e' : 'f';
    EXPECT_EQ(platform::updater::verifyArchive(file, otherHash, publisher.publicKey), ArchiveError::wrongHash);
    EXPECT_EQ(platform::updater::verifyArchive(file, item, Publisher().publicKey), ArchiveError::badSignature);
    EXPECT_EQ(platform::updater::verifyArchive(dir.filePath("missing"), item, publisher.publicKey),
              ArchiveError::unreadable);
}

// A good release with these entries added is refused for that reason and
// leaves nothing behind, inside its destination or beside it.
void expectRefused(const std::vector<Entry>& entries, ArchiveError reason) {
    QTemporaryDir dir;
    const QString file = dir.filePath("bad.tar.gz");
    std::vector<Entry> all = goodRelease;
    // The added entries come after the good ones, because some rows need what is already unpacked:
    // the link share/wayvista/data to write through, and the link bin/wayvista to write over.
    all.insert(all.end(), entries.begin(), entries.end());
    pack(file, all);
    // The destination lies two folders deep so that an escape still lands where the checks below
    // can see it. Both "../x" and "bin/../../x" would end at top/x, and one step further up would
    // be x in the temporary folder.
    const QString destination = dir.filePath("top/unpacked");
    // The first entry's path labels a failure, so the list must not be empty.
    EXPECT_EQ(platform::updater::extractSafely(file, destination), reason) << entries.front().path.constData();
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("top/x")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
}

TEST(UpdateArchive, RefusesEntriesThatLeaveTheTree) {
    // Read as text, "a/a/a/../../.." goes three down and three up and ends at the top. With "a" a
    // link to the top itself, the three steps down go nowhere and the three up leave the tree by
    // three levels.
    const std::vector<Entry> bad[] = {
        {{"../x", AE_IFREG, "out", {}}},
        {{"bin/../../x", AE_IFREG, "out", {}}},
        {{"/abs", AE_IFREG, "out", {}}},
        {{"link", AE_IFLNK, {}, "../../etc"}},
        {{"bin/link", AE_IFLNK, {}, "/etc/passwd"}},
        // Each link stays inside when read as text, but "a" is the top itself.
        {{"a", AE_IFLNK, {}, "."},
         {"up3", AE_IFLNK, {}, "a/a/a/../../.."},
         {"bin/home", AE_IFLNK, {}, "a/a/a/a/a/../../../../../.."}},
        // A link made later turns an earlier target's ".." into a way out.
        {{"p", AE_IFLNK, {}, "b/.."}, {"b", AE_IFLNK, {}, "."}},
        // A file written through a link, even one that stays inside.
        {{"share/wayvista/data/x", AE_IFREG, "through", {}}},
        {{"lib", AE_IFLNK, {}, "bin"}, {"lib/x", AE_IFREG, "through", {}}},
        // A file where a link stands.
        {{"bin/wayvista", AE_IFREG, "over", {}}},
    };
    for (const auto& entries : bad)
        expectRefused(entries, ArchiveError::unsafeEntry);
}

TEST(UpdateArchive, RefusesDevicesAndPipes) {
    // Names and contents are harmless here, so only the entry's type can be the reason for
    // refusal.
    expectRefused({{"null", AE_IFCHR, {}, {}}}, ArchiveError::specialFile);
    expectRefused({{"pipe", AE_IFIFO, {}, {}}}, ArchiveError::specialFile);
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        // char may be signed, and without the cast a byte such as 0x80 would be widened with ones
        // and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    // The final inversion undoes the starting value when there is no input, so empty data gives 0.
    return ~crc;
}

// A zip of one file "big" whose directory at the end is cut short, so that
// only its local header (and what follows the data) tells its size.
QByteArray cutShortZip(quint16 method, quint32 headerSize, const QByteArray& data, const QByteArray& afterData) {
    const QByteArray name = "big";
    // Flag bit 3, value 8, tells a zip reader that the checksum and sizes follow the data. The
    // size field in the header is then written as 0.
    const quint16 sizesAfterData = afterData.isEmpty() ? 0 : 8;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Zip fields are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x04034b50) << quint16(20) << sizesAfterData << method << quint32(0) << quint32(0)
        << quint32(sizesAfterData ? 0 : data.size()) << headerSize << quint16(name.size()) << quint16(0);
    // Raw writes, because streaming a QByteArray with << would put its length in front of the
    // bytes.
    out.writeRawData(name.constData(), int(name.size()));
    out.writeRawData(data.constData(), int(data.size()));
    out.writeRawData(afterData.constData(), int(afterData.size()));
    // This begins a directory record. Its 4 bytes and the 42 zeros make up the record's fixed 46
    // bytes, and no end record follows, which is what cuts the directory short.
    out << quint32(0x02014b50);
    bytes.append(42, '\0');
    return bytes;
}

// As a stream writes it: deflated, its sizes given only after the data.
QByteArray streamedZip(const QByteArray& content) {
    const QByteArray zlib = qCompress(content, 9);
    // qCompress() puts 4 bytes of length and a 2-byte zlib header in front, and a 4-byte checksum
    // behind. From 110 bytes, for example, the 100 starting at offset 6 remain, the bare deflate
    // data a zip holds.
    const QByteArray deflated = zlib.mid(6, zlib.size() - 10); // without Qt's length and zlib's frame
    QByteArray sizes;
    QDataStream out(&sizes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x08074b50) << crc32(content) << quint32(deflated.size()) << quint32(content.size());
    return cutShortZip(8, 0, deflated, sizes);
}

TEST(UpdateArchive, RefusesAnArchiveThatUnpacksPastItsLimit) {
    constexpr qint64 limit = 1024 * 1024;
    // The files hold no data, so only a charge per entry can pass the limit. At 4096 bytes each,
    // for example, 300 entries make 1,228,800 bytes against a limit of 1,048,576.
    std::vector<Entry> manyFiles;
    for (int i = 0; i < 300; ++i)
        manyFiles.push_back({"f" + QByteArray::number(i), AE_IFREG, {}, {}});
    const std::pair<const char*, QByteArray> large[] = {
        {"a large file", updatertest::packed({{"zeros", AE_IFREG, QByteArray(limit + 1, 0), {}}})},
        // Every entry costs a block on disk, however small.
        {"many empty files", updatertest::packed(manyFiles)},
        // The file is made as large as its header says, however little follows.
        {"a file whose header gives a size past the limit", cutShortZip(0, 64 * limit, {}, {})},
        {"a file whose size no header gives", streamedZip(QByteArray(2 * limit, 0))},
    };
    for (const auto& [name, bytes] : large) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString file = dir.filePath("large.archive");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed here so that the size check and the extraction below see every byte.
        out.close();
        // The archive itself is far smaller than the limit, so a refusal must come from what it
        // unpacks to.
        ASSERT_LT(QFileInfo(file).size(), 64 * 1024);
        const QString destination = dir.filePath("unpacked");
        EXPECT_EQ(platform::updater::extractSafely(file, destination, limit), ArchiveError::tooLarge);
        EXPECT_FALSE(QFileInfo::exists(destination));
    }
    // The same limit lets an ordinary release through, which shows that the refusals above are not
    // given to every archive.
    QTemporaryDir dir;
    pack(dir.filePath("release.tar.gz"), goodRelease);
    EXPECT_EQ(platform::updater::extractSafely(dir.filePath("release.tar.gz"), dir.filePath("unpacked"), limit),
              std::nullopt);
}

TEST(UpdateArchive, InstallsBesideTheOldVersionAndSwitchesCurrent) {
    QTemporaryDir home;
    const QString root = home.filePath("data/Wayvista");
    const QString first = home.filePath("1.0.tar.gz");
    pack(first, {{"bin/Wayvista", AE_IFREG, "1.0", {}}});
    ASSERT_EQ(platform::updater::installVersion(root, "1.0", first), std::nullopt);
    const QString current = QDir(root).filePath("current");
    EXPECT_EQ(QFileInfo(current).symLinkTarget(), QFileInfo(QDir(root).filePath("versions/1.0")).absoluteFilePath());

    const QString second = home.filePath("2.0.tar.gz");
    pack(second, goodRelease);
    ASSERT_EQ(platform::updater::installVersion(root, "2.0", second), std::nullopt);
    EXPECT_EQ(QFileInfo(current).symLinkTarget(), QFileInfo(QDir(root).filePath("versions/2.0")).absoluteFilePath());
    // Reading through "current" shows that the link leads to a usable version, not merely that its
    // target has the right name.
    QFile program(QDir(root).filePath("current/bin/Wayvista"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), "#!/bin/sh\necho 2.0\n");
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath("versions/1.0/bin/Wayvista")));

    // A bad archive leaves the running version in place.
    const QString broken = home.filePath("3.0.tar.gz");
    pack(broken, {{"../escape", AE_IFREG, "x", {}}});
    EXPECT_EQ(platform::updater::installVersion(root, "3.0", broken), ArchiveError::unsafeEntry);
    EXPECT_EQ(QFileInfo(current).symLinkTarget(), QFileInfo(QDir(root).filePath("versions/2.0")).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath("versions/3.0")));
    // The archive is the good one just installed, so only the version name can be at fault: it
    // would lead out of the versions folder.
    EXPECT_EQ(platform::updater::installVersion(root, "../up", second), ArchiveError::installFailed);
}

// Whatever modes a signed archive carries, what it unpacks is the owner's
// to change: a world-writable program would let anyone replace it.
TEST(UpdateArchive, UnpacksWithModesOfItsOwnWhateverTheArchiveSays) {
    QTemporaryDir home;
    const QString archive = home.filePath("2.0.tar.gz");
    pack(archive, {{"open", AE_IFDIR, {}, {}, 0777},
                   {"open/program", AE_IFREG, "#!/bin/sh\n", {}, 0777},
                   {"open/notes.txt", AE_IFREG, "notes", {}, 0666},
                   {"open/private", AE_IFREG, "own", {}, 0700},
                   {"open/setuid", AE_IFREG, "s", {}, 04777},
                   {"open/locked", AE_IFREG, "l", {}, 0},
                   {"shut", AE_IFDIR, {}, {}, 0},
                   {"implied/deeper/file", AE_IFREG, "f", {}, 0777}});
    // The archive passes its check, so the odd modes reach the installer and are not stopped
    // earlier.
    const Publisher publisher;
    ASSERT_EQ(platform::updater::verifyArchive(archive, itemFor(publisher, archive), publisher.publicKey),
              std::nullopt);

    // Nor does the mask of the process that unpacks decide.
    const mode_t mask = ::umask(0);
    const QString root = home.filePath("data/Wayvista");
    // The result is kept and asserted only after the mask is restored. An assertion here would
    // return early and leave the whole test process with a mask of 0.
    const auto installed = platform::updater::installVersion(root, "2.0", archive);
    ::umask(mask);
    ASSERT_EQ(installed, std::nullopt);

    // Folders come out as 0755 whether listed or only implied, even one packed with mode 0. Files
    // keep just the fact of being executable: 0700 becomes 0755, 04777 loses its setuid bit and
    // becomes 0755, while 0666 and 0 become 0644.
    const struct {
        const char* path;
        mode_t mode;
    } expected[] = {
        {"", 0755},
        {"open", 0755},
        {"open/program", 0755},
        {"open/notes.txt", 0644},
        {"open/private", 0755},
        {"open/setuid", 0755},
        {"open/locked", 0644},
        {"shut", 0755},
        {"implied", 0755},
        {"implied/deeper", 0755},
        {"implied/deeper/file", 0755},
    };
    for (const auto& entry : expected) {
        // The empty path in the table stands for the version folder itself.
        const QByteArray path = QFile::encodeName(QDir(root).filePath(QStringLiteral("versions/2.0/") + entry.path));
        struct stat status {};
        ASSERT_EQ(::lstat(path.constData(), &status), 0) << entry.path;
        // The mask 07777 keeps the setuid, setgid and sticky bits in the comparison, so 04755
        // would not pass for 0755.
        EXPECT_EQ(status.st_mode & 07777, entry.mode) << entry.path << " is 0" << std::oct << (status.st_mode & 07777);
    }
}

} // namespace
