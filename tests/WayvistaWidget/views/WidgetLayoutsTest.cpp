// What the small and medium widget layouts show for a snapshot.
#include "WayvistaWidget/views/WidgetLayouts.h"
#include "WayvistaWidget/views/WidgetTexts.h"
#include "support/ScopedDefaultLocale.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace wayvistawidget;
using sitemere::WidgetSnapshot;

namespace {

// Keeps the order the layout lists its items in, so tests can compare whole lists or take an entry
// by its index; items of other kinds are left out.
QStringList texts(const std::vector<DrawItem>& items) {
    QStringList shown;
    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::text)
            shown << item.text;
    }
    return shown;
}

size_t count(const std::vector<DrawItem>& items, DrawItem::Kind kind) {
    return size_t(
        std::count_if(items.begin(), items.end(), [kind](const DrawItem& item) { return item.kind == kind; }));
}

// Colour and glyph are fixed, so that rows differ only in title and counts.
WidgetSnapshot::Row row(const char* title, qint64 visited, qint64 total) {
    return {QString::fromUtf8(title), visited, total, 0xFF8000, sitemere::Glyph::paw};
}

} // namespace

TEST(WidgetLayouts, TheEmptySnapshotShowsZerosAndNoLatestLine) {
    const WidgetSnapshot empty;
    // The whole list is compared, so a stray "Latest" line would fail here as surely as a wrong
    // word. Zero takes the plural.
    EXPECT_EQ(texts(smallLayout(empty, familySize(Family::small))),
              (QStringList{"0", "places", "0 countries \u00b7 0 continents"}));
    EXPECT_EQ(count(smallLayout(empty, familySize(Family::small)), DrawItem::Kind::ring), 0u);
    EXPECT_EQ(texts(mediumLayout(empty, familySize(Family::medium))),
              (QStringList{"0", "places visited", "0 countries"}));
}

TEST(WidgetLayouts, AnUnreadableSnapshotSaysSoInsteadOfZeros) {
    struct Case {
        Family family;
        QStringList expected;
    } cases[] = {
        {Family::small, {"Couldn't read", "your progress", "The saved copy", "is damaged."}},
        {Family::medium, {"Couldn't read your progress", "The copy saved for this widget is damaged."}},
    };
    for (const Case& c : cases) {
        // The view starts from an empty snapshot, whose texts are zeros, so the message can only
        // come from showUnreadable().
        ProgressWidgetView view(c.family, WidgetSnapshot());
        view.showUnreadable();
        EXPECT_EQ(texts(view.items()), c.expected);
        // The next snapshot that can be read is drawn again.
        view.setSnapshot(WidgetSnapshot());
        // The list has to hold an entry that is exactly "0", which neither message has, so finding
        // it shows that the message gave way to the counts.
        EXPECT_TRUE(texts(view.items()).contains("0"));
    }
}

TEST(WidgetLayouts, WordsFollowTheCountsAndMediumShowsFourRows) {
    WidgetSnapshot snapshot;
    snapshot.placesVisited = 1;
    snapshot.countries = 1;
    snapshot.continents = 1;
    // A name that is set but empty still gets its line, the bare "Latest: " expected below,
    // whereas the untouched snapshot in the first test has no such line.
    snapshot.latestPlace = QString();
    // Five rows, one more than the medium layout shows, so E drops out. B has a total of 0 and
    // must still count as a row.
    snapshot.rows = {row("A", 1, 2), row("B", 0, 0), row("C", 3, 3), row("D", 1, 9), row("E", 2, 2)};
    const QStringList small = texts(smallLayout(snapshot, familySize(Family::small)));
    // The small layout shows the first row alone, and each count of 1 takes the singular.
    EXPECT_EQ(small, (QStringList{"1", "place", "A", "1 of 2", "1 country \u00b7 1 continent"}));
    const auto medium = mediumLayout(snapshot, familySize(Family::medium));
    EXPECT_TRUE(texts(medium).contains("Latest: "));
    // Unlike the small layout's "place", this caption stays plural at a count of 1.
    EXPECT_TRUE(texts(medium).contains("places visited"));
    EXPECT_TRUE(texts(medium).contains("1 country"));
    EXPECT_TRUE(texts(medium).contains("D"));
    EXPECT_FALSE(texts(medium).contains("E"));
    EXPECT_EQ(count(medium, DrawItem::Kind::bar), 4u);
}

TEST(WidgetLayouts, BarsStayInTheirColumnAndColoursIgnoreTheTopByte) {
    // The bytes are red, green and blue from the top: FF is 1, 80 is 128 of 255, and 00 is 0.
    EXPECT_EQ(rowColor(0xFF8000), QColor::fromRgbF(1, 128 / 255.0f, 0));
    EXPECT_EQ(rowColor(0xAAFF8000), rowColor(0xFF8000));
    // With a total of 0 the fraction is 0 even for 3 visited, so no division by zero reaches a
    // bar's width.
    EXPECT_DOUBLE_EQ(rowFraction(row("x", 3, 0)), 0);

    WidgetSnapshot snapshot;
    // 13 of 12 is a fraction above 1, and 0 of 0 has none: the two ends at which a bar's width
    // must be held.
    snapshot.rows = {row("Over", 13, 12), row("None", 0, 0)};
    const auto medium = mediumLayout(snapshot, familySize(Family::medium));
    // Tracks and bars are matched by position, which relies on the layout listing both in row
    // order: index 0 is "Over", index 1 is "None".
    std::vector<DrawItem> tracks, bars;
    for (const DrawItem& item : medium) {
        if (item.kind == DrawItem::Kind::barTrack)
            tracks.push_back(item);
        if (item.kind == DrawItem::Kind::bar)
            bars.push_back(item);
    }
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), tracks[0].rect.width()); // full, never wider
    EXPECT_DOUBLE_EQ(bars[1].rect.width(), 4);                      // the stub
}

TEST(WidgetLayouts, LongNamesAreCutToOneLine) {
    WidgetSnapshot snapshot;
    snapshot.latestPlace = QString(200, QChar('W'));
    for (const DrawItem& item : mediumLayout(snapshot, familySize(Family::medium))) {
        // The cut takes the end of the line, so the item is still found by how it begins.
        if (item.kind == DrawItem::Kind::text && item.text.startsWith("Latest")) {
            EXPECT_TRUE(item.text.endsWith(QChar(0x2026))) << item.text.toStdString();
        }
    }
}

TEST(WidgetLayouts, CountsGroupAsTheLocaleDoes) {
    WidgetSnapshot snapshot;
    snapshot.placesVisited = 1234;
    // Just past a thousand, so that the country count needs a group separator too.
    snapshot.countries = 1001;
    snapshot.continents = 2;
    snapshot.rows = {row("Zoos", 1234, 5678)};
    const struct {
        const char* locale;
        const char* count;
        const char* ofTotal;
        const char* slash;
        const char* countries;
    } cases[] = {
        // The large count keeps its four digits together, in the room it has.
        {"en_US", "1234", "1,234 of 5,678", "1,234/5,678", "1,001 countries"},
        {"de_DE", "1234", "1.234 of 5.678", "1.234/5.678", "1.001 countries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Named, so that it lives to the end of the pass; a temporary would be gone before the
        // layouts below were built.
        const testsupport::ScopedDefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        const QStringList small = texts(smallLayout(snapshot, familySize(Family::small)));
        // The large count is the first text in both layouts; value(0) gives an empty string for an
        // empty list, which fails the comparison instead of reading out of range.
        EXPECT_EQ(small.value(0), QString::fromUtf8(c.count));
        EXPECT_TRUE(small.contains(QString::fromUtf8(c.ofTotal))) << small.join('|').toStdString();
        const QStringList medium = texts(mediumLayout(snapshot, familySize(Family::medium)));
        EXPECT_EQ(medium.value(0), QString::fromUtf8(c.count));
        EXPECT_TRUE(medium.contains(QString::fromUtf8(c.slash))) << medium.join('|').toStdString();
        EXPECT_TRUE(medium.contains(QString::fromUtf8(c.countries))) << medium.join('|').toStdString();
    }
}

// The latest place runs under both columns, so a usual name reads whole, and
// the rows above keep clear of it.
TEST(WidgetLayouts, TheLatestPlaceTakesTheWholeWidthUnderTheRows) {
    WidgetSnapshot snapshot;
    snapshot.placesVisited = 12;
    snapshot.latestPlace = QStringLiteral("Monterey Bay Aquarium");
    for (int rows = 0; rows <= 4; ++rows) {
        SCOPED_TRACE(rows);
        // assign() replaces the rows of the pass before, so each pass has exactly as many as its
        // number says.
        snapshot.rows.assign(size_t(rows), row("National Parks of the United States", 3, 63));
        const auto items = mediumLayout(snapshot, familySize(Family::medium));
        const auto latest = std::find_if(items.begin(), items.end(), [](const DrawItem& item) {
            return item.kind == DrawItem::Kind::text && item.text.startsWith("Latest: ");
        });
        ASSERT_NE(latest, items.end());
        // The exact text also shows that the name was not cut with an ellipsis.
        EXPECT_EQ(latest->text, "Latest: Monterey Bay Aquarium");
        EXPECT_LE(latest->rect.right(), familySize(Family::medium).width());
        for (const DrawItem& item : items) {
            // The latest line is told apart by its address, so the loop must take items by
            // reference from the same vector. Items that start at 130 or further left are not held
            // to the rule.
            if (&item != &*latest && item.rect.left() > 130) {
                EXPECT_LE(item.rect.bottom(), latest->rect.top()) << item.text.toStdString();
            }
        }
    }
}
