/*
 * Checks how a store file is made, opened, refused and protected, using real files in a temporary
 * home. The usual course is to write a store with one record, disturb the file, its folder or the
 * disk, try to open it, and compare the error kind and often the bytes with what was there before.
 * tryOpen hands the error back for inspection, while RawFile reads or alters the database past the
 * store's own code. Connections are kept in scopes, because an open one holds locks and leaves the
 * engine's files beside the store.
 */
#include "StoreTestSupport.h"

#include "records/PlaceRecords.h"
#include "records/SharedModelContainer.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace records;
using platform::store::StoreError;
using storetest::fileBytes;
using storetest::RawFile;

namespace {

class StoreFileTest : public storetest::TempHomeTest {
  protected:
    // A closed store with one saved record.
    void writeStore(const QString& file) {
        auto container = open(file);
        ASSERT_TRUE(container);
        container->mainContext().insert(PlaceRecord(QStringLiteral("kept")));
        ASSERT_TRUE(container->mainContext().save());
    }

    // Returns the result unopened, error included, so a test can examine a refusal instead of
    // failing on it.
    platform::store::Result<std::unique_ptr<platform::store::Container>> tryOpen(const QString& file) {
        return platform::store::Container::open(StoreSchema::schema(),
                                                {platform::store::Configuration::Storage::onDisk, file, false});
    }
};

} // namespace

TEST_F(StoreFileTest, ANewStoreRecordsItsVersionAndUsesTheWriteAheadLog) {
    writeStore(storePath());
    RawFile file(storePath());
    EXPECT_EQ(file.text(QStringLiteral("SELECT value FROM _store_meta WHERE key='schemaVersion'")),
              QStringLiteral("1.0.0"));
    // The write-ahead log mode is recorded in the database file, so a separate connection sees
    // what the store chose.
    EXPECT_EQ(file.text(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(file.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(StoreFileTest, BadFilesGiveAClearErrorAndStayAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        StoreError::Kind expected;
    };
    // Builds a function that overwrites bytes in place without changing what lies around them. A
    // negative offset counts back from the end of the file. The inner function copies offset and
    // bytes, since it runs after this call has returned.
    const auto overwrite = [](qint64 offset, const QByteArray& bytes) {
        return [=](const QString& file) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(offset < 0 ? f.size() + offset : offset);
            f.write(bytes);
        };
    };
    const std::vector<Case> cases{
        {"garbage header", overwrite(0, QByteArray(100, '\x5a')), StoreError::Kind::corrupt},
        {"damaged record page",
         [&](const QString& file) {
             // Asks the database itself where the table begins, so the damage hits its first page
             // wherever the schema happens to put it.
             const int root = RawFile(file)
                                  .text(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='PlaceRecord'"))
                                  .toInt();
             // Page 1 holds the file header and the schema table, and damage there would be a
             // different case. A failed lookup gives 0 and is stopped here too.
             ASSERT_GT(root, 1);
             // Pages are numbered from 1 and taken as 4096 bytes each, so a root page of 3 would
             // start at byte 8192.
             overwrite(qint64(root - 1) * 4096, QByteArray(4096, '\xff'))(file);
         },
         StoreError::Kind::corrupt},
        {"newer schema",
         [](const QString& file) { RawFile(file).execute(QStringLiteral("UPDATE _store_meta SET value='2.0.0'")); },
         StoreError::Kind::newerSchema},
        {"another program's database",
         [](const QString& file) {
             // The store is removed first, so the new database holds the foreign table and none of
             // the store's own.
             QFile::remove(file);
             RawFile(file).execute(QStringLiteral("CREATE TABLE notes(x); INSERT INTO notes VALUES (1)"));
         },
         StoreError::Kind::notAStore},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString file = path(QString::fromLatin1(test.name) + QStringLiteral("/Wayvista.store"));
        writeStore(file);
        test.spoil(file);
        // Taken after the spoiling, so the comparison at the end shows that the refused open
        // itself wrote nothing to the file.
        const QByteArray before = fileBytes(file);
        ASSERT_FALSE(before.isEmpty());

        const auto opened = tryOpen(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().kind, test.expected);
        EXPECT_TRUE(opened.error().message.contains(QDir::toNativeSeparators(file)))
            << opened.error().message.toStdString();
        EXPECT_EQ(fileBytes(file), before);
    }
}

// Opening a named pipe waits for a writer that may never come, so the store
// and the engine's files beside it are looked at before anything opens them:
// whatever is not a regular file is refused and left where it is. Each case
// runs in the crash writer, so that a start that hangs fails the test
// instead of hanging it.
TEST_F(StoreFileTest, WhatIsNotARegularFileIsRefusedWithoutWaitingAndLeftAlone) {
    struct Case {
        const char* name;
        const char* suffix; // where the odd file lies, beside the store path
        bool storeFirst;
        bool socket;
    };
    const Case cases[] = {
        {"a named pipe as the store", "", false, false},
        {"a socket as the store", "", false, true},
        {"a link to a named pipe", "", false, false},
        {"a named pipe as the write-ahead log", "-wal", true, false},
        {"a named pipe as the shared-memory index", "-shm", true, false},
        {"a named pipe as the rollback journal", "-journal", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString folder = path(QString::fromLatin1(test.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Wayvista.store");
        if (test.storeFirst)
            writeStore(file);
        const QByteArray before = test.storeFirst ? fileBytes(file) : QByteArray();
        const QString odd = file + QLatin1String(test.suffix);
        // In the link case the pipe is made under another name in the folder, and the store path
        // becomes a link to it.
        const bool linked = QByteArray(test.name).startsWith("a link");
        const QByteArray made = QFile::encodeName(linked ? folder + QStringLiteral("/pipe") : odd);
        if (test.socket) {
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The comparison is strict so that the terminating zero copied by strcpy still fits
            // into the fixed array.
            ASSERT_LT(size_t(made.size()), sizeof(address.sun_path));
            std::strcpy(address.sun_path, made.constData());
            // Binding creates the socket's entry in the folder, and that entry stays there after
            // the descriptor is closed.
            ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            ::close(listener);
        } else {
            ASSERT_EQ(::mkfifo(made.constData(), 0600), 0);
        }
        if (linked) {
            // The target is relative and is resolved from the link's own folder, where the pipe
            // was just made.
            ASSERT_TRUE(QFile::link(QStringLiteral("pipe"), odd));
        }
        struct stat oddBefore {};
        // lstat describes the link itself and does not follow it, so a replaced link would be
        // noticed even if its target stayed the same.
        ASSERT_EQ(::lstat(QFile::encodeName(odd).constData(), &oddBefore), 0);

        QProcess writer;
        writer.start(QStringLiteral(STORE_CRASH_WRITER), {file, QStringLiteral("t")});
        ASSERT_TRUE(writer.waitForStarted());
        // Ten seconds is the limit for a start that should refuse at once. On a timeout the
        // process is killed and waited for, and the remaining checks of that case are skipped, as
        // there is no exit code or message worth reading.
        const bool finished = writer.waitForFinished(10000);
        if (!finished) {
            writer.kill();
            writer.waitForFinished();
        }
        EXPECT_TRUE(finished) << "the start waited on what lies at " << odd.toStdString();
        if (!finished)
            continue;
        EXPECT_EQ(writer.exitCode(), 1);
        const QString message = QString::fromLocal8Bit(writer.readAllStandardError());
        // The message has to name the odd file itself, which for the last three cases is the log,
        // index or journal and not the store.
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(odd))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("not a regular file"))) << message.toStdString();

        struct stat oddAfter {};
        EXPECT_EQ(::lstat(QFile::encodeName(odd).constData(), &oddAfter), 0) << "it is gone";
        // The same inode number and mode show that the entry was neither replaced by a new file
        // nor given other permissions.
        EXPECT_EQ(oddAfter.st_ino, oddBefore.st_ino);
        EXPECT_EQ(oddAfter.st_mode, oddBefore.st_mode);
        if (test.storeFirst) {
            EXPECT_EQ(fileBytes(file), before);
        }
    }
}

// A writer killed inside a rollback-journal transaction (as happens during the
// switch to the write-ahead log) leaves a hot journal. Such a file is not
// damaged: it opens as its last committed state, with nothing saved lost.
TEST_F(StoreFileTest, AnUnfinishedTransactionIsRolledBackNotCalledDamage) {
    struct Case {
        const char* name;
        bool savedRecordFirst;
    };
    for (const Case test : {Case{"making a store was cut short", false}, Case{"a saved store", true}}) {
        SCOPED_TRACE(test.name);
        const QString folder = path(QString::fromLatin1(test.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString original = folder + QStringLiteral("/original.store");
        const QString file = folder + QStringLiteral("/Wayvista.store");
        if (test.savedRecordFirst)
            writeStore(original);
        {
            // A copy taken while a transaction has written pages to the file
            // holds a journal that no process holds a lock on: a hot one.
            RawFile writer(original);
            // A saved store is in write-ahead mode, which keeps no rollback journal. Switching to
            // DELETE mode makes the next transaction write one.
            writer.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
            // With room for about one page in the cache, changed pages spill into the database
            // file before any commit. Without this the file could still be untouched when it is
            // copied.
            writer.execute(QStringLiteral("PRAGMA cache_size=1"));
            // The transaction is begun but not committed. It writes 300 blobs of 4096 bytes, and
            // the writer stays alive through the copying below, so neither a commit nor a rollback
            // removes the journal first.
            writer.execute(QStringLiteral("BEGIN; CREATE TABLE unfinished(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                          "ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO unfinished SELECT "
                                          "zeroblob(4096) FROM n"));
            ASSERT_TRUE(QFile::exists(original + QStringLiteral("-journal")));
            // 300 times 4096 is 1,228,800 bytes. A larger file proves that uncommitted pages
            // really reached it, which is what makes the journal necessary.
            ASSERT_GT(QFileInfo(original).size(), 300 * 4096);
            ASSERT_TRUE(QFile::copy(original, file));
            // The engine finds a journal by its name, the database path plus -journal, so the copy
            // has to be renamed along with the store.
            ASSERT_TRUE(QFile::copy(original + QStringLiteral("-journal"), file + QStringLiteral("-journal")));
        }

        const auto opened = tryOpen(file);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        auto& context = (*opened)->mainContext();
        const auto records = context.fetchCount(PlaceRecord::entityName);
        ASSERT_TRUE(records.ok());
        // The saved store keeps its one record. In the other case nothing had been committed, so
        // opening has to set up a store with no records.
        EXPECT_EQ(*records, test.savedRecordFirst ? 1 : 0);
        context.insert(PlaceRecord(QStringLiteral("new")));
        EXPECT_TRUE(context.save());
        RawFile reopened(file);
        // The half-made table must be gone, which shows that the journal was played back and not
        // merely deleted.
        EXPECT_EQ(reopened.text(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='unfinished'")),
                  QStringLiteral("0"));
        EXPECT_EQ(reopened.text(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        EXPECT_EQ(reopened.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

// A new store is made under a temporary name and moved into place whole; the
// temporary files of a maker that was killed are cleared by the next open,
// while those of a maker that still runs are left to it.
TEST_F(StoreFileTest, AFullDiskIsCalledThatAtStartAndAtSaveAndLosesNothing) {
    writeStore(storePath());
    const QByteArray before = fileBytes(storePath());
    {
        // The disk is full only within this scope; the bytes are compared after it ends.
        testsupport::FullDisk disk;
        const auto opened = tryOpen(storePath());
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().kind, StoreError::Kind::diskFull);
        EXPECT_TRUE(opened.error().message.contains("the disk is full")) << opened.error().message.toStdString();
        EXPECT_FALSE(opened.error().message.contains("damaged")) << opened.error().message.toStdString();
    }
    EXPECT_EQ(fileBytes(storePath()), before);

    // The disk fills while the store is open.
    {
        // This one starts with room left, so that opening succeeds and only the save meets a full
        // disk after fill().
        testsupport::FullDisk disk(false);
        auto container = open(storePath());
        ASSERT_TRUE(container);
        disk.fill();
        // The image is 1,048,576 bytes, so saving it needs new space on the disk.
        VisitPhoto photo(QByteArray(1 << 20, 'p'), QByteArray(1000, 't'));
        ASSERT_TRUE(container->mainContext().insert(photo));
        const auto saved = container->mainContext().save();
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().kind, StoreError::Kind::diskFull);
        EXPECT_TRUE(saved.error().message.contains("the disk is full")) << saved.error().message.toStdString();
    }
    // The container is gone by now, so these counts come from the file: the photo was not stored,
    // and the record from the start of the test is still there.
    EXPECT_EQ(RawFile(storePath()).count(QStringLiteral("VisitPhoto")), 0);
    EXPECT_EQ(RawFile(storePath()).count(QStringLiteral("PlaceRecord")), 1);
}

// The store is made under a temporary name, which means nothing to the user:
// a first start on a full disk names the store itself, and leaves nothing.
TEST_F(StoreFileTest, AFullDiskAtTheFirstStartNamesTheStore) {
    testsupport::FullDisk disk;
    const auto opened = openModelContainer({QStringLiteral("group.test"), QString(), false});
    // When no store can be opened on disk, the call still yields a container, held in memory, and
    // its report lists each failed attempt.
    ASSERT_TRUE(opened.report.inMemory());
    ASSERT_FALSE(opened.report.failures.empty());
    for (const auto& failure : opened.report.failures) {
        const std::string message = failure.error.message.toStdString();
        EXPECT_EQ(failure.error.kind, StoreError::Kind::diskFull) << message;
        // A temporary name begins with the store path and continues with .new-, so the space after
        // the path makes sure that the path ends there.
        EXPECT_TRUE(failure.error.message.contains(QDir::toNativeSeparators(storePath()) + QLatin1Char(' ')))
            << message;
        EXPECT_FALSE(failure.error.message.contains(QStringLiteral(".new-"))) << message;
        EXPECT_TRUE(failure.error.message.contains(QStringLiteral("the disk is full"))) << message;
    }
    // Hidden files are listed too, so a leftover part or journal of any name would fail the
    // comparison.
    EXPECT_EQ(QDir(QFileInfo(storePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(StoreFileTest, ANewStoreAppearsWholeAndAbandonedPartsAreCleared) {
    const QString folder = path(QStringLiteral("made"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Wayvista.store");
    // No process has the id 0 x 7fffffff; this one surely runs.
    const QString abandoned = file + QStringLiteral(".new-2147483647-1f");
    // This process's own id marks the part as belonging to a maker that still runs.
    const QString running = file + QStringLiteral(".new-%1-2e").arg(::getpid());
    // The abandoned part has a journal beside it, which has to be cleared together with it.
    for (const QString& name : {abandoned, abandoned + QStringLiteral("-journal"), running}) {
        QFile part(name);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("part");
    }
    writeStore(file);
    const QStringList left = QDir(folder).entryList(QDir::Files);
    // The list is compared whole, so it also shows that closing the store left no log or index
    // file behind.
    EXPECT_EQ(left, (QStringList{"Wayvista.store", QFileInfo(running).fileName()}));
}

// A record of where a person has been is theirs alone: the folders made for
// a new store and every file of it, the engine's files beside it included,
// are the owner's alone whatever the file mode mask. A folder that was
// already there keeps its mode.
TEST_F(StoreFileTest, ANewStoreAndTheFoldersMadeForItAreTheOwnersAlone) {
    const QString existing = path(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkpath(existing));
    // The mode is set outright because the one mkpath gives depends on the mask in force.
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0755), 0);
    const QString file = existing + QStringLiteral("/made/group/Wayvista.store");
    // Under this mask new folders would usually come out as 0755 and files as 0644, so 0700 and
    // 0600 appear only if the store asks for them. The mask belongs to the whole process and is
    // put back before an assertion can leave the test.
    const mode_t savedMask = ::umask(022);
    auto container = open(file);
    ::umask(savedMask);
    ASSERT_TRUE(container);
    container->mainContext().insert(PlaceRecord(QStringLiteral("kept")));
    ASSERT_TRUE(container->mainContext().save());

    const struct {
        QString path;
        mode_t mode;
    } expected[] = {
        {existing, 0755}, {existing + QStringLiteral("/made"), 0700}, {existing + QStringLiteral("/made/group"), 0700},
        {file, 0600},     {file + QStringLiteral("-wal"), 0600},      {file + QStringLiteral("-shm"), 0600},
    };
    // The container is still open here on purpose: the log and index files exist while the store
    // is in use and go away when its last connection closes.
    for (const auto& entry : expected) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(entry.path).constData(), &status), 0) << entry.path.toStdString();
        // The mask drops the file type bits and keeps the permission bits along with set-id and
        // sticky.
        EXPECT_EQ(status.st_mode & 07777, entry.mode) << entry.path.toStdString();
    }
}

TEST_F(StoreFileTest, AFolderThatCannotBeMadeIsAClearError) {
    // A regular file takes the place where a folder is needed, so creating the path below it fails
    // for every user, the superuser included.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto opened = tryOpen(path(QStringLiteral("blocker/group/Wayvista.store")));
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, StoreError::Kind::unwritable);
}

TEST_F(StoreFileTest, AStoreInAReadOnlyFolderIsLeftAlone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const QString folder = path(QStringLiteral("locked"));
    const QString file = folder + QStringLiteral("/Wayvista.store");
    writeStore(file);
    const QByteArray before = fileBytes(file);
    // Files in the folder can still be found and read, but none can be created beside the store,
    // as the engine needs to do for its log.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto opened = tryOpen(file);
    // Write permission comes back before the assertions, since a failed one would leave a locked
    // folder that the test's cleanup could not empty.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, StoreError::Kind::unwritable);
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(StoreFileTest, SchemaListsTheFiveKindsInOrder) {
    QStringList names;
    for (const auto& kind : StoreSchema::allModels())
        names << kind->name;
    EXPECT_EQ(names, (QStringList{"PlaceRecord", "VisitEntry", "VisitPhoto", "HomeSetting", "CruiseRecord"}));
    EXPECT_EQ(StoreSchema::baseModels().size(), 4u);

    std::vector<size_t> members;
    for (const auto& kind : StoreSchema::allModels())
        members.push_back(kind->attributes.size() + kind->relationships.size());
    // Each number is attributes plus relationships, in the order of the names above. Adding or
    // dropping a member of any kind fails here.
    EXPECT_EQ(members, (std::vector<size_t>{5, 7, 5, 4, 11}));

    const auto first = StoreSchema::schema();
    const auto second = StoreSchema::schema();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.version().toString(), QStringLiteral("1.0.0"));
    EXPECT_EQ(first.entities(), second.entities());
}
