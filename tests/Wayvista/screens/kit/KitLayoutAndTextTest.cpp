/*
 * Checks the kit's text formatting and layout rules against worked values: date intervals, counts,
 * grid and flow positions, search row subtitles, line wrapping and button mnemonics. Most tests
 * run a table of inputs and expected results through one loop, so a new case is usually one more
 * row. The layout tests place real widgets in a shown container and call activate() before reading
 * geometry. Formatting reads the default locale, which one test swaps for each of its rows.
 */
#include "Wayvista/screens/kit/AdaptiveGrid.h"
#include "Wayvista/screens/kit/FlowLayout.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Mnemonics.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "tests/support/ScopedDefaultLocale.h"

#include <QPushButton>
#include <QTimeZone>
#include <QWidget>
#include <gtest/gtest.h>

using namespace wayvista;

// A single day is written once, a shared month drops the second month, and a shared year drops the
// first year. With nothing shared, both ends are written in full. A null end counts as a one-day
// interval, and two null dates give an empty string.
TEST(KitFormatting, IntervalsSayWhatTheEndsShareOnce) {
    const struct {
        QDate start;
        QDate end;
        const char* text;
    } cases[] = {
        {{2024, 3, 3}, {2024, 3, 3}, "Mar 3, 2024"},
        {{2024, 3, 3}, {2024, 3, 10}, "Mar 3 \u2013 10, 2024"},
        {{2024, 3, 28}, {2024, 4, 4}, "Mar 28 \u2013 Apr 4, 2024"},
        {{2023, 12, 28}, {2024, 1, 4}, "Dec 28, 2023 \u2013 Jan 4, 2024"},
        {{2024, 3, 3}, {}, "Mar 3, 2024"},
        {{}, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::dateInterval(c.start, c.end), QString::fromUtf8(c.text)) << c.text;
}

// What may be left out depends on the locale. Only the month-first rows, en_US and C, shorten "Aug
// 3 – Aug 14" to "Aug 3 – 14"; British, Spanish and German repeat the month, and Japanese repeats
// the year as well.
TEST(KitFormatting, DatesFollowTheLocalesOwnOrder) {
    const struct {
        const char* locale;
        const char* day;
        const char* sameMonth;
        const char* sameYear;
    } cases[] = {
        {"en_US", "Aug 14, 2025", "Aug 3 \u2013 14, 2025", "Jul 28 \u2013 Aug 14, 2025"},
        {"C", "Aug 14, 2025", "Aug 3 \u2013 14, 2025", "Jul 28 \u2013 Aug 14, 2025"},
        {"en_GB", "14 Aug 2025", "3 Aug \u2013 14 Aug 2025", "28 Jul \u2013 14 Aug 2025"},
        {"es_ES", "14 de ago de 2025", "3 de ago \u2013 14 de ago de 2025", "28 de jul \u2013 14 de ago de 2025"},
        {"de_DE", "14. Aug. 2025", "3. Aug. \u2013 14. Aug. 2025", "28. Juli \u2013 14. Aug. 2025"},
        {"ja_JP", "2025\u5e748\u670814\u65e5", "2025\u5e748\u67083\u65e5 \u2013 2025\u5e748\u670814\u65e5",
         "2025\u5e747\u670828\u65e5 \u2013 2025\u5e748\u670814\u65e5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The formatters take no locale argument, so the default one is set for this turn of the
        // loop.
        const testsupport::ScopedDefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(kit::mediumDate(QDate(2025, 8, 14)), QString::fromUtf8(c.day));
        EXPECT_EQ(kit::dateInterval(QDate(2025, 8, 3), QDate(2025, 8, 14)), QString::fromUtf8(c.sameMonth));
        EXPECT_EQ(kit::dateInterval(QDate(2025, 7, 28), QDate(2025, 8, 14)), QString::fromUtf8(c.sameYear));
    }
}

TEST(KitFormatting, DatesAreCalendarDaysInTheGivenZone) {
    // 2024-03-03 23:30 UTC is already March 4 in Tokyo.
    const auto late = sitemere::Date::fromDateTime(QDateTime(QDate(2024, 3, 3), QTime(23, 30), QTimeZone::utc()));
    EXPECT_EQ(kit::mediumDate(late, QTimeZone::utc()), "Mar 3, 2024");
    // Tokyo is nine hours ahead of UTC, which makes the moment 08:30 on the next day.
    EXPECT_EQ(kit::mediumDate(late, QTimeZone("Asia/Tokyo")), "Mar 4, 2024");
    // A NaN date stands for no date and must give empty text, not a made-up day.
    EXPECT_EQ(kit::mediumDate(sitemere::Date{std::nan("")}), "");
    EXPECT_EQ(kit::groupedInteger(2345), "2,345");
    EXPECT_EQ(kit::counted(1, QStringLiteral("place"), QStringLiteral("places")), "1 place");
    EXPECT_EQ(kit::counted(1234, QStringLiteral("place"), QStringLiteral("places")), "1,234 places");
    // Only exactly 1 takes the singular; zero takes the plural.
    EXPECT_EQ(kit::counted(0, QStringLiteral("place"), QStringLiteral("places")), "0 places");
}

// n columns need n * 158 + (n - 1) * 12 pixels: 328 for two, 498 for three, 668 for four. The
// widths sit on both sides of these steps, and a width too small for even one column still gives
// one.
TEST(KitAdaptiveGrid, ColumnsOfAtLeastTheMinimumFillTheWidth) {
    const struct {
        int width;
        int columns;
    } cases[] = {{0, 1}, {100, 1}, {158, 1}, {327, 1}, {328, 2}, {498, 3}, {667, 3}, {668, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(kit::AdaptiveGridLayout::columnCount(c.width, 158, 12), c.columns) << c.width;
}

TEST(KitAdaptiveGrid, ItemsAreRelaidRowByRowWhenTheWidthChanges) {
    QWidget container;
    auto* grid = new kit::AdaptiveGridLayout(158, 12, 12, &container);
    std::vector<QWidget*> cards;
    for (int i = 0; i < 5; ++i) {
        auto* card = new QWidget(&container);
        // Heights run 40, 50, 60, 70, 80, so rows differ in height and the vertical centring can
        // be seen.
        card->setMinimumHeight(40 + i * 10);
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        card->setFixedHeight(40 + i * 10);
        grid->addWidget(card);
        cards.push_back(card);
    }
    container.resize(500, 400);
    container.show();
    // Lays out at once instead of waiting for a posted layout request.
    grid->activate();
    EXPECT_EQ(grid->currentColumnCount(), 3);
    EXPECT_EQ(cards[0]->geometry(), QRect(0, 10, 158, 40)); // centred in its 60 px row
    // Three columns share 500 - 2 * 12 = 476 pixels, 158 each after rounding down, so the third
    // starts at 340.
    EXPECT_EQ(cards[2]->geometry().left(), 2 * (158 + 12));
    EXPECT_EQ(cards[4]->geometry().top(), 60 + 12); // below the tallest of row one
    // Row one is 60 high, row two holds the cards of 70 and 80 and is 80 high, which with the gap
    // makes 152.
    EXPECT_EQ(grid->heightForWidth(500), 60 + 12 + 80);

    container.resize(340, 400);
    grid->activate();
    // 340 is enough for two columns (328) but not for three, so the third card moves to the start
    // of row two.
    EXPECT_EQ(grid->currentColumnCount(), 2);
    EXPECT_EQ(cards[2]->geometry().left(), 0);
}

TEST(KitFlowLayout, RowsArePackedLeftOrEvenedAndCentredAndSkipHiddenItems) {
    using Rows = kit::FlowLayout::Rows;
    // Four items 100 wide, 10 apart, in 350: three fit on a row.
    const struct {
        Rows rows;
        int hidden; // an item hidden before showing, or -1
        // One per item, hidden ones included, to keep the indexes aligned; the entry of a hidden
        // item is a filler and is not compared.
        std::vector<QPoint> corners;
        int height;
    } cases[] = {
        {Rows::packedLeft, -1, {{0, 0}, {110, 0}, {220, 0}, {0, 28}}, 48},
        // Still two rows, two items each, centred in (350 - 210) / 2.
        {Rows::evenedCentred, -1, {{70, 0}, {180, 0}, {70, 28}, {180, 28}}, 48},
        {Rows::packedLeft, 1, {{0, 0}, {}, {110, 0}, {220, 0}}, 20},
    };
    // A second row starts at 20 + 8 = 28 and ends at 48. With item 1 hidden, the other three close
    // the gap and need 320 of the 350 pixels, so one row of 20 is left.
    for (const auto& c : cases) {
        QWidget container;
        auto* flow = new kit::FlowLayout({10, 8, c.rows}, &container);
        std::vector<QWidget*> items;
        for (int i = 0; i < 4; ++i) {
            auto* item = new QWidget(&container);
            item->setFixedSize(100, 20);
            item->setVisible(i != c.hidden);
            flow->addWidget(item);
            items.push_back(item);
        }
        container.resize(350, 100);
        container.show();
        flow->activate();
        for (int i = 0; i < 4; ++i) {
            if (i != c.hidden) {
                EXPECT_EQ(items[std::size_t(i)]->pos(), c.corners[std::size_t(i)]) << int(c.rows) << " item " << i;
            }
        }
        EXPECT_EQ(flow->heightForWidth(350), c.height) << int(c.rows);
    }
}

TEST(KitSearchRow, TheSecondLineIsTheFirstTeamElseTheLocation) {
    sitemere::Place venue;
    venue.name = QStringLiteral("Arena");
    venue.kinds = {sitemere::PlaceKind::venue};
    // The order matters: the subtitle takes the first tenant and leaves out the second.
    venue.tenants = {{QStringLiteral("Lakers"), sitemere::League::nba},
                     {QStringLiteral("Sparks"), sitemere::League::wnba}};
    EXPECT_EQ(kit::SearchRow::subtitle(venue), "Lakers \u00B7 NBA");

    // The country code is turned into a name, and an empty part vanishes together with its comma.
    const struct {
        const char* area;
        const char* country;
        const char* line;
    } places[] = {{"California", "US", "California, United States"},
                  {"California", "", "California"},
                  {"", "JP", "Japan"},
                  {"", "", ""}};
    for (const auto& c : places) {
        sitemere::Place zoo;
        zoo.kinds = {sitemere::PlaceKind::zoo};
        zoo.area = QString::fromUtf8(c.area);
        zoo.country = QString::fromUtf8(c.country);
        EXPECT_EQ(kit::SearchRow::subtitle(zoo), QString::fromUtf8(c.line));
    }
    // A code without a country gives no value, so a caller must handle that instead of showing the
    // bare code.
    EXPECT_FALSE(kit::SearchRow::countryName(QStringLiteral("ZZ")).has_value());
}

TEST(KitSearchRow, AVisitedPlaceHasAFilledTileInItsPinColour) {
    sitemere::Place zoo;
    zoo.id = QStringLiteral("z1");
    zoo.name = QStringLiteral("Bronx Zoo");
    zoo.kinds = {sitemere::PlaceKind::zoo};
    QHash<QString, sitemere::VisitSummary> entries;
    // The key must equal the place's id, which is how the log finds its entry.
    entries.insert(QStringLiteral("z1"), sitemere::VisitSummary{{}, 1, false, 0});
    const auto visited = kit::SearchRow::content(zoo, sitemere::VisitLog(entries));
    EXPECT_TRUE(visited.filled);
    EXPECT_EQ(visited.glyph, sitemere::Glyph::paw);
    EXPECT_FALSE(kit::SearchRow::content(zoo, sitemere::VisitLog()).filled);
}

TEST(KitLabel, ALineLimitWrapsLongWordsTooAndCutsTheLastLine) {
    kit::Label label(QString(), kit::TextStyle::body, nullptr);
    // Measured in the label's own font, so the case holds whatever font the platform picks.
    // Exactly two words fit on the first line.
    const int width = label.fontMetrics().horizontalAdvance(QStringLiteral("Norwegian Fjords"));
    struct Case {
        QString text;
        // Zero means no limit.
        int limit;
        // Zero means the count depends on the font, and the test only asks for more than two
        // lines.
        qsizetype lines;
        bool cut;
    };
    const Case cases[] = {
        {QStringLiteral("Fjords"), 2, 1, false},
        {QStringLiteral("Norwegian Fjords and the North Cape in Midsummer"), 2, 2, true},
        {QStringLiteral("Norwegian Fjords and the North Cape in Midsummer"), 0, 0, false},
        // One word far wider than the label still wraps instead of widening it.
        {QString(60, QLatin1Char('W')), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        label.setText(c.text);
        label.setLineLimit(c.limit);
        const QStringList lines = label.wrappedLines(width);
        if (c.lines > 0)
            EXPECT_EQ(lines.size(), c.lines);
        else
            EXPECT_GT(lines.size(), 2);
        EXPECT_EQ(lines.last().endsWith(QStringLiteral("\u2026")), c.cut);
        // The cut line is measured with its ellipsis included. One pixel is allowed for rounding
        // of the advance.
        for (const QString& line : lines)
            EXPECT_LE(label.fontMetrics().horizontalAdvance(line), width + 1);
        EXPECT_EQ(label.heightForWidth(width), int(lines.size()) * label.fontMetrics().lineSpacing());
    }
}

// In the third case Save takes S. Share has no other word to start from, so it falls back to its
// next letter, h, while Skip This Version can use the T of its second word.
TEST(KitMnemonics, EachButtonTakesALetterNoOtherHas) {
    const struct {
        QStringList titles;
        // The title that comes with "&Copy" keeps its mark, and C counts as taken even for the
        // earlier Close, which gets l. A doubled ampersand is a literal one and not a mark, so
        // "Rock && Roll" still receives its own.
        QStringList marked;
    } cases[] = {
        {{"Remove", "Cancel"}, {"&Remove", "&Cancel"}},
        {{"Delete Cruise", "Cancel"}, {"&Delete Cruise", "&Cancel"}},
        // A word's first letter first, then any letter not taken.
        {{"Save", "Share", "Skip This Version"}, {"&Save", "S&hare", "Skip &This Version"}},
        {{"Close", "&Copy", "Data Sources and Credits\u2026"}, {"C&lose", "&Copy", "&Data Sources and Credits\u2026"}},
        {{"OK", "OK"}, {"&OK", "O&K"}},
        {{"Rock && Roll"}, {"&Rock && Roll"}},
    };
    for (const auto& c : cases) {
        // Owns the buttons, while `row` borrows plain pointers. Those stay valid when the vector
        // grows, because only the unique_ptrs move.
        std::vector<std::unique_ptr<QPushButton>> buttons;
        QList<QAbstractButton*> row;
        for (const QString& title : c.titles)
            row << buttons.emplace_back(std::make_unique<QPushButton>(title)).get();
        // Rewrites the button texts in place, so the outcome is read back from the buttons.
        kit::addMnemonics(row);
        QStringList marked;
        for (const QAbstractButton* button : row)
            marked << button->text();
        EXPECT_EQ(marked, c.marked);
    }
}
