#include "StoreTestSupport.h"

#include "records/CruiseRecord.h"
#include "records/Fetch.h"
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"

#include <QFile>

using namespace records;
using platform::store::Configuration;
using platform::store::Container;
using platform::store::Context;
using sitemere::Date;
using storetest::RawFile;

namespace {

class ContextLoadTest : public storetest::TempHomeTest {
  protected:
    std::unique_ptr<Container> openIn(Configuration::Storage storage) {
        if (storage == Configuration::Storage::onDisk)
            return open();
        auto opened = Container::open(StoreSchema::schema(), {storage, {}, false});
        return opened ? std::move(opened).value() : nullptr;
    }
};

// 1,300 place records of two visits each (enough for the larger tables to be
// read in parts), a home and a cruise, saved from their own context.
void saveManyRecords(Container& container) {
    auto context = container.makeContext();
    for (int i = 0; i < 1300; ++i) {
        PlaceRecord record(QStringLiteral("place-%1").arg(i));
        record.setCreated(Date{double(i)});
        ASSERT_TRUE(context->insert(record));
        for (int v = 0; v < 2; ++v) {
            VisitEntry visit(Date{i * 10.0 + v});
            ASSERT_TRUE(visit.setRecord(record));
        }
    }
    ASSERT_TRUE(context->insert(HomeSetting(QStringLiteral("Home"), 1, 2)));
    sitemere::Cruise cruise;
    cruise.id = QUuid::createUuid();
    cruise.name = QStringLiteral("Fjords");
    ASSERT_TRUE(context->insert(CruiseRecord(cruise)));
    ASSERT_TRUE(context->save());
}

template <class Record>
std::vector<Record> all(Context& context, const std::optional<platform::store::SortDescriptor>& sort = std::nullopt) {
    auto fetched = fetch<Record>(context, sort);
    EXPECT_TRUE(fetched.ok());
    return fetched ? *fetched : std::vector<Record>{};
}

// Every record of the context with its visits in their order, the visits
// without a record, the homes and the cruises.
QStringList describe(Context& context) {
    QStringList lines;
    for (const PlaceRecord& record : all<PlaceRecord>(context, PlaceRecord::byCreated())) {
        QString line = record.placeID() + QLatin1Char(':');
        for (const VisitEntry& visit : record.visits()) {
            line += QLatin1Char(' ') + QString::number(visit.date()->secondsSinceReference);
            if (!(visit.record() == std::optional(record)))
                line += QStringLiteral("(elsewhere)");
        }
        lines << line;
    }
    for (const VisitEntry& visit : all<VisitEntry>(context)) {
        if (!visit.record())
            lines << QStringLiteral("alone: %1").arg(visit.date()->secondsSinceReference);
    }
    for (const HomeSetting& home : all<HomeSetting>(context))
        lines << home.name();
    for (const CruiseRecord& cruise : all<CruiseRecord>(context))
        lines << cruise.name();
    return lines;
}

} // namespace

// Reading ahead gives the same objects, values and links as fetching one
// kind after another, from a file (read side by side, the larger tables in
// parts) and from memory, whether the parents are asked for or come along.
TEST_F(ContextLoadTest, ReadingAheadGivesWhatFetchingReads) {
    for (const auto storage : {Configuration::Storage::onDisk, Configuration::Storage::inMemory}) {
        auto container = openIn(storage);
        ASSERT_TRUE(container);
        saveManyRecords(*container);
        if (storage == Configuration::Storage::onDisk) {
            // A visit naming a record that is not there stays alone.
            RawFile raw(storePath());
            raw.execute(QStringLiteral("UPDATE \"VisitEntry\" SET \"record\"=987654 WHERE \"_pk\"=700"));
        }
        const QStringList fetched = describe(*container->makeContext());
        ASSERT_EQ(fetched.size(), 1300 + 2 + (storage == Configuration::Storage::onDisk ? 1 : 0));

        const QStringList kinds[] = {
            {VisitEntry::entityName},
            {PlaceRecord::entityName, VisitEntry::entityName, HomeSetting::entityName, CruiseRecord::entityName}};
        for (const QStringList& asked : kinds) {
            auto context = container->makeContext();
            const auto loaded = context->load(asked);
            ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
            EXPECT_EQ(describe(*context), fetched) << asked.join(u',').toStdString();
            // Read once: asking again reads nothing more.
            EXPECT_TRUE(context->load(asked).ok());
            EXPECT_EQ(*context->fetchCount(VisitEntry::entityName), 2600);
        }
    }
}

TEST_F(ContextLoadTest, ObjectsSavedBeforeTheirKindWasReadKeepTheirIdentity) {
    auto container = open();
    ASSERT_TRUE(container);
    saveManyRecords(*container);
    Context& context = container->mainContext();
    PlaceRecord mine(QStringLiteral("mine"));
    ASSERT_TRUE(context.insert(mine));
    VisitEntry visit(Date{5});
    ASSERT_TRUE(visit.setRecord(mine));
    ASSERT_TRUE(context.save());

    ASSERT_TRUE(context.load({VisitEntry::entityName}).ok());
    const auto records = all<PlaceRecord>(context);
    EXPECT_EQ(records.size(), 1301u);
    EXPECT_EQ(std::count(records.begin(), records.end(), mine), 1);
    ASSERT_EQ(mine.visits().size(), 1u);
    EXPECT_TRUE(mine.visits().front() == visit);
    EXPECT_EQ(*context.fetchCount(VisitEntry::entityName), 2601);
}

// The side connections open the file by its name: with the file moved away
// they cannot, and the context's own connection reads everything instead.
TEST_F(ContextLoadTest, WhatCannotBeReadOnTheSideIsReadOnTheContextsConnection) {
    auto container = open();
    ASSERT_TRUE(container);
    saveManyRecords(*container);
    const QStringList fetched = describe(*container->makeContext());
    auto context = container->makeContext();
    const QString moved = path(QStringLiteral("moved.store"));
    ASSERT_TRUE(QFile::rename(storePath(), moved));
    const auto loaded = context->load({VisitEntry::entityName, CruiseRecord::entityName});
    ASSERT_TRUE(QFile::rename(moved, storePath()));
    ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
    EXPECT_EQ(describe(*context), fetched);
}

// A table that cannot be read at all: the error is answered, its kind stays
// unread and is read in full once it can be.
TEST_F(ContextLoadTest, AKindThatCannotBeReadStaysUnread) {
    auto container = open();
    ASSERT_TRUE(container);
    saveManyRecords(*container);
    const QStringList fetched = describe(*container->makeContext());
    auto context = container->makeContext();
    RawFile raw(storePath());
    raw.execute(QStringLiteral("ALTER TABLE \"VisitEntry\" RENAME TO \"Gone\""));
    const auto loaded = context->load({PlaceRecord::entityName, VisitEntry::entityName});
    EXPECT_FALSE(loaded.ok());
    EXPECT_FALSE(context->load({QStringLiteral("Nothing")}).ok());
    raw.execute(QStringLiteral("ALTER TABLE \"Gone\" RENAME TO \"VisitEntry\""));
    EXPECT_EQ(describe(*context), fetched);
}

TEST(StoredUuid, ReadsAsQUuidReadsIt) {
    // The store's own spelling, in both cases, and the spellings only the
    // general reader takes; anything else is no UUID at all.
    const QUuid sample = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"));
    const QByteArray texts[] = {
        sample.toString(QUuid::WithoutBraces).toUtf8(), sample.toString(QUuid::WithoutBraces).toUpper().toUtf8(),
        sample.toString(QUuid::WithBraces).toUtf8(),    QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8(),
        "00000000-0000-0000-0000-000000000000",         "ffffffff-ffff-ffff-ffff-ffffffffffff",
        "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4g",         "6f1c2a3b+4d5e-4f60-8a7b-9c0d1e2f3a4b",
        "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4",          "",
        "not a uuid at all, but thirty-six ch",
    };
    for (const QByteArray& text : texts) {
        EXPECT_EQ(platform::store::uuidFromText(QUtf8StringView(text)), QUuid::fromString(QUtf8StringView(text)))
            << text.constData();
    }
    EXPECT_EQ(platform::store::uuidFromText(QUtf8StringView(texts[0])), sample);
}
