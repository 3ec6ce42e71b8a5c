#include "StoreTestSupport.h"

#include "records/PlaceRecords.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace records;
using platform::store::StoreError;
using storetest::RawFile;
using storetest::fileBytes;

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
    EXPECT_EQ(file.text(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(file.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(StoreFileTest, BadFilesGiveAClearErrorAndStayAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        StoreError::Kind expected;
    };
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
             const int root = RawFile(file).text(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='PlaceRecord'")).toInt();
             ASSERT_GT(root, 1);
             overwrite(qint64(root - 1) * 4096, QByteArray(4096, '\xff'))(file);
         },
         StoreError::Kind::corrupt},
        {"newer schema",
         [](const QString& file) {
             RawFile(file).execute(QStringLiteral("UPDATE _store_meta SET value='2.0.0'"));
         },
         StoreError::Kind::newerSchema},
        {"another program's database",
         [](const QString& file) {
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
        const QByteArray before = fileBytes(file);
        ASSERT_FALSE(before.isEmpty());

        const auto opened = tryOpen(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().kind, test.expected);
        EXPECT_TRUE(opened.error().message.contains(QDir::toNativeSeparators(file))) << opened.error().message.toStdString();
        EXPECT_EQ(fileBytes(file), before);
    }
}

TEST_F(StoreFileTest, AFolderThatCannotBeMadeIsAClearError) {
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
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto opened = tryOpen(file);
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
    EXPECT_EQ(members, (std::vector<size_t>{5, 7, 5, 4, 11}));

    const auto first = StoreSchema::schema();
    const auto second = StoreSchema::schema();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.version().toString(), QStringLiteral("1.0.0"));
    EXPECT_EQ(first.entities(), second.entities());
}
