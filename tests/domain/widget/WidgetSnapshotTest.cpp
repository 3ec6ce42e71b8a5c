/*
 * Checks the widget snapshot from both sides: its JSON form must survive encoding and decoding
 * unchanged, and make() must reduce a catalog and a visit log to a few rows and totals. Decoding
 * returns a result that holds either a complete snapshot or an error with the path of the bad
 * field. The rows come from the catalog's collections, while the count of visited places comes
 * from the log, so the two can disagree on ids that the catalog lacks.
 */
#include "domain/widget/WidgetSnapshot.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/VisitLog.h"

#include "tests/domain/places/PlaceFixtures.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace sitemere;
using namespace derived_test;

namespace {

// Folds order, title and counts into one list, so a single comparison covers them all. The arg()
// calls are chained, so a title containing %2 or %3 would itself be filled in.
QStringList titles(const WidgetSnapshot& snapshot) {
    QStringList list;
    for (const auto& row : snapshot.rows)
        list << QStringLiteral("%1 %2/%3").arg(row.title).arg(row.visited).arg(row.total);
    return list;
}

// JSON stores seconds since 2001, which is 978307200 less than Unix time: 1791900000 − 978307200 =
// 813592800.
TEST(WidgetSnapshotTest, TheSampleEncodesItsKnownFieldsAndRoundTrips) {
    const WidgetSnapshot& sample = WidgetSnapshot::sample();
    const QJsonObject json = QJsonDocument::fromJson(sample.encode()).object();
    EXPECT_EQ(json["updated"].toDouble(), 813592800.0);
    EXPECT_EQ(sample.updated.unixSeconds(), 1791900000.0);
    EXPECT_EQ(json["placesVisited"].toInteger(), 87);
    EXPECT_EQ(json["latestPlace"].toString(), "Monterey Bay Aquarium");
    const QJsonObject first = json["rows"].toArray().first().toObject();
    // The whole object is compared, so an extra or renamed key fails as well. The colour is
    // written as a plain number: 16007006 is 0xf43f5e.
    EXPECT_EQ(
        first,
        (QJsonObject{{"title", "MLB"}, {"visited", 22}, {"total", 30}, {"colorHex", 16007006}, {"glyph", "baseball"}}));
    EXPECT_FALSE(sample.encode().contains('\n'));
    EXPECT_EQ(WidgetSnapshot::defaultsKey, "widgetSnapshot.v1");

    const auto decoded = WidgetSnapshot::decode(sample.encode());
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe().toStdString();
    EXPECT_EQ(decoded.value(), sample);
    // Equal snapshots must also hash alike, or hashed containers would lose them.
    EXPECT_EQ(qHash(decoded.value()), qHash(sample));
}

// The date is negative, before 2001, and has more digits than a short number format would keep.
// Equality after decoding therefore requires the encoder to write the double in full.
TEST(WidgetSnapshotTest, NoLatestPlaceLeavesTheKeyOutAndFractionsSurvive) {
    WidgetSnapshot snapshot = WidgetSnapshot::sample();
    snapshot.latestPlace.reset();
    snapshot.updated = Date{-12345.678901234567};
    EXPECT_FALSE(QJsonDocument::fromJson(snapshot.encode()).object().contains("latestPlace"));
    const auto decoded = WidgetSnapshot::decode(snapshot.encode());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value(), snapshot);
}

TEST(WidgetSnapshotTest, DecodingIsAllOrNothing) {
    const QByteArray row = R"({"title":"Zoos","visited":1,"total":2,"colorHex":255,"glyph":"paw"})";
    // Builds a valid document around one row, so a failure comes from the row under test. The
    // extra text must bring its own leading comma.
    const auto document = [&](const QByteArray& rowText, const QByteArray& extra = {}) {
        return R"({"updated":1.5,"placesVisited":1,"countries":1,"continents":1,"rows":[)" + rowText + "]" + extra +
               "}";
    };
    EXPECT_TRUE(WidgetSnapshot::decode(document(row)).ok());
    // A null latest place counts as none, and an unknown key is skipped rather than refused.
    const auto withNull = WidgetSnapshot::decode(document(row, R"(,"latestPlace":null,"future":[1])"));
    ASSERT_TRUE(withNull.ok());
    EXPECT_FALSE(withNull.value().latestPlace);

    // One bad field rejects the whole document, even deep inside a row. The colour 4294967296 is
    // 2^32, one more than 32 bits can hold. The unknown glyph has to stay first, because the path
    // check below reads entry 0.
    const std::pair<const char*, QByteArray> failures[] = {
        {"unknown glyph", document(R"({"title":"Zoos","visited":1,"total":2,"colorHex":255,"glyph":"cat"})")},
        {"negative colour", document(R"({"title":"Zoos","visited":1,"total":2,"colorHex":-1,"glyph":"paw"})")},
        {"colour too large", document(R"({"title":"Zoos","visited":1,"total":2,"colorHex":4294967296,"glyph":"paw"})")},
        {"fractional count", document(R"({"title":"Zoos","visited":1.5,"total":2,"colorHex":255,"glyph":"paw"})")},
        {"missing title", document(R"({"visited":1,"total":2,"colorHex":255,"glyph":"paw"})")},
        {"string date", R"({"updated":"now","placesVisited":1,"countries":1,"continents":1,"rows":[]})"},
        {"missing rows", R"({"updated":1,"placesVisited":1,"countries":1,"continents":1})"},
        {"not JSON", "{\"updated\":"},
    };
    for (const auto& [name, bytes] : failures)
        EXPECT_FALSE(WidgetSnapshot::decode(bytes).ok()) << name;
    EXPECT_EQ(WidgetSnapshot::decode(failures[0].second).error().path, "rows[0].glyph");
}

// NHL is complete at 1/1 and leads. Zoos and Aquariums tie at one half and keep the order of the
// collections passed in; by title, Aquariums would come first. MLB, NBA and EPL all stand at 0/1,
// and MLB takes the fourth and last place because it was passed in first.
TEST(WidgetSnapshotTest, RowsWithVisitsLeadByCompletionAndFourAreKept) {
    const PlaceCatalog catalog(
        {
            venue("mlb-1", League::mlb),
            makePlace("zoo-1", 1, 1, {PlaceKind::zoo}, "DE"),
            makePlace("zoo-2", 1, 1, {PlaceKind::zoo}, "DE"),
            makePlace("aq-1", 1, 1, {PlaceKind::aquarium}, "JP"),
            makePlace("aq-2", 1, 1, {PlaceKind::aquarium}, "JP"),
            venue("nba-1", League::nba),
            venue("nhl-1", League::nhl, "CA"),
            venue("epl-1", League::epl, "GB"),
        },
        "test", "");
    const VisitLog log({
        {"zoo-1", visits({utc(2024, 1, 1)})},
        {"aq-2", visits({utc(2024, 1, 1)})},
        {"nhl-1", visits({}, 1)}, // undated only
        {"gone-from-catalog", visits({utc(2024, 1, 1)})},
    });
    const std::vector<CollectionID> collections = {
        CollectionID::league(League::mlb), CollectionID::zoos(),
        CollectionID::aquariums(),         CollectionID::league(League::nba),
        CollectionID::league(League::nhl), CollectionID::league(League::epl),
        CollectionID::league(League::f1), // no members: no row
    };
    const WidgetSnapshot snapshot =
        WidgetSnapshot::make(catalog, log, collections, QStringLiteral("Zoo"), utc(2024, 2, 2));

    EXPECT_EQ(titles(snapshot), (QStringList{"NHL 1/1", "Zoos 1/2", "Aquariums 1/2", "MLB 0/1"}));
    EXPECT_EQ(snapshot.rows[1].colorHex, CollectionID::zoos().colorHex());
    EXPECT_EQ(snapshot.rows[1].glyph, CollectionID::zoos().glyph());
    // Counts ids in the log, including the one that is no longer in the catalog and the one with
    // only an undated visit: zoo-1, aq-2, nhl-1 and gone-from-catalog.
    EXPECT_EQ(snapshot.placesVisited, 4);
    EXPECT_EQ(snapshot.countries, 3);  // DE, JP, CA
    EXPECT_EQ(snapshot.continents, 3); // Europe, Asia, North America
    EXPECT_EQ(snapshot.latestPlace, "Zoo");
    EXPECT_EQ(snapshot.updated, utc(2024, 2, 2));
}

// Without a catalog the ids can't be matched to a place, so there is no country or continent to
// count. Collections without members give no rows, and the undated visit to "a" still counts.
TEST(WidgetSnapshotTest, EmptyCatalogGivesNoRowsButCountsVisitedIds) {
    const VisitLog log({{"a", visits({}, 1)}, {"b", visits({utc(2024, 1, 1)})}});
    const WidgetSnapshot snapshot =
        WidgetSnapshot::make(PlaceCatalog(), log, CollectionID::checklists(), std::nullopt, Date{});
    EXPECT_TRUE(snapshot.rows.empty());
    EXPECT_EQ(snapshot.placesVisited, 2);
    EXPECT_EQ(snapshot.countries, 0);
    EXPECT_EQ(snapshot.continents, 0);
}

} // namespace
