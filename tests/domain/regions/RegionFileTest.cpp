/*
 * Checks how the region atlas is read from JSON, both as a full atlas and as bare outlines. Tests
 * feed written or generated text to RegionAtlas::fromData and check the rows or the path of the
 * error. Apart from the empty row list, they then pass the same bytes to
 * expectOutlinesLikeTheAtlas, which takes the full atlas as its reference. The two readers must
 * therefore agree on success, on rings and their order, and on the error. Coordinates in the text
 * are whole numbers divided by the scale "s", so 100 at scale 10 means 10 degrees.
 */
#include "domain/regions/RegionAtlas.h"

#include <gtest/gtest.h>

using namespace sitemere;

namespace {

// What outlinesFromData must give: the atlas's rings in single precision,
// countries then states.
RegionOutlines ringsOf(const RegionAtlas& atlas) {
    RegionOutlines outlines;
    for (const GeoRegion& region : atlas.countries()) {
        // Each ring is added by itself, so the borders between regions are lost, while an empty
        // ring still takes its place in the list. Narrowing comes first because a double such as
        // 0.1 does not equal its single-precision form.
        for (const GeoRegion::Ring& ring : region.rings)
            outlines.countries.push_back(RegionOutlines::narrowed(ring));
    }
    for (const GeoRegion& region : atlas.states()) {
        for (const GeoRegion::Ring& ring : region.rings)
            outlines.states.push_back(RegionOutlines::narrowed(ring));
    }
    return outlines;
}

// The outlines alone give the atlas's rings, or the atlas's error.
void expectOutlinesLikeTheAtlas(const QByteArray& bytes) {
    const auto atlas = RegionAtlas::fromData(bytes);
    const auto outlines = RegionAtlas::outlinesFromData(bytes);
    // A failed ASSERT leaves only this helper, so a calling loop goes on with its next case. It
    // also keeps the code below from reading a value that one of the two results lacks.
    ASSERT_EQ(outlines.ok(), atlas.ok());
    if (!atlas.ok()) {
        EXPECT_EQ(outlines.error(), atlas.error());
        return;
    }
    const RegionOutlines expected = ringsOf(*atlas);
    EXPECT_EQ(outlines->countries, expected.countries);
    EXPECT_EQ(outlines->states, expected.states);

    // Told of the spans not being read for now, inside the text, a caller
    // gets the same rings.
    qsizetype told = 0;
    const auto withSpans = RegionAtlas::outlinesFromData(bytes, [&](qsizetype begin, qsizetype end) {
        EXPECT_TRUE(0 <= begin && begin <= end && end <= bytes.size());
        told += end - begin;
    });
    ASSERT_TRUE(withSpans.ok());
    EXPECT_EQ(withSpans->countries, expected.countries);
    EXPECT_EQ(withSpans->states, expected.states);
    // The lengths are summed without merging the spans, so a stretch reported twice counts twice.
    // That is why the sum may exceed the size of the text.
    EXPECT_GE(told, bytes.size());
}

} // namespace

TEST(RegionFile, DecodesRowsScaleAndKinds) {
    const QByteArray bytes = R"({"v": "2024.1", "s": 10, "extra": true, "r": [
        {"i": "AA", "n": "Alpha", "k": "c", "p": [[0, 0, 100, 0, 100, 100, 7], [5]]},
        {"i": "AA-1", "n": "One", "k": "s", "p": [[0, 0, 50, 0, 50, 50]]},
        {"i": "BB", "n": "Beta", "k": "S", "p": []},
        {"i": "CC", "n": "Gamma", "k": "", "p": [[-20, -40, 0, 0, 10, -5]]},
        {"i": "DD", "n": "Delta", "k": "x", "p": [[]]}
    ]})";
    const auto atlas = RegionAtlas::fromData(bytes);
    ASSERT_TRUE(atlas.ok()) << atlas.error().describe().toStdString();
    EXPECT_EQ(atlas->version(), "2024.1");
    // Only the exact text "s" makes a state. "S", the empty kind and "x" all become countries
    // beside "c", which gives four.
    ASSERT_EQ(atlas->countries().size(), 4u);
    ASSERT_EQ(atlas->states().size(), 1u);

    const GeoRegion& alpha = atlas->countries()[0];
    EXPECT_EQ(alpha.name, "Alpha");
    ASSERT_EQ(alpha.rings.size(), 2u);
    // The seventh number, 7, has no partner and is dropped, which leaves three vertices. The
    // second ring holds a lone 5 and ends up empty, but it is kept as a ring.
    EXPECT_EQ(alpha.rings[0], (GeoRegion::Ring{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_TRUE(alpha.rings[1].empty());
    EXPECT_EQ(atlas->countries()[1].id, "BB");
    // AA-1 went to the states, so index 2 among the countries is CC, and -20, -40 divided by 10
    // gives this vertex.
    EXPECT_EQ(atlas->countries()[2].rings[0][0], (GeoRegion::Vertex{-2, -4}));
    EXPECT_EQ(atlas->states()[0].kind, GeoRegion::Kind::state);
    expectOutlinesLikeTheAtlas(bytes);
}

TEST(RegionFile, EmptyRowListGivesAnAtlasThatFindsNothing) {
    const auto atlas = RegionAtlas::fromData(R"({"v": "x", "s": 1, "r": []})");
    ASSERT_TRUE(atlas.ok());
    EXPECT_EQ(atlas->country({0, 0}), nullptr);
}

TEST(RegionFile, BadFilesFailWithThePlaceOfTheFault) {
    struct Case {
        const char* json;
        const char* path;
    };
    // In a path, r[0].p[0][1] is the second number of the first ring of the first row. An empty
    // path means the fault lies in the root or in the JSON syntax. The 3.5 has no partner but is
    // still checked. The scale 1e-320 is above zero and passes, but 1 / 1e-320 overflows to
    // infinity, so the fault is reported at the coordinate.
    const Case cases[] = {
        {R"({"s": 1, "r": []})", "v"},
        {R"({"v": "1", "s": 0, "r": []})", "s"},
        {R"({"v": "1", "s": "10", "r": []})", "s"},
        {R"({"v": "1", "s": 1, "r": {}})", "r"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c"}]})", "r[0].p"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c", "p": [[1, 2.5]]}]})", "r[0].p[0][1]"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c", "p": [[1, 2, 3.5]]}]})", "r[0].p[0][2]"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c", "p": [[1, 1e300]]}]})", "r[0].p[0][1]"},
        {R"({"v": "1", "s": 1e-320, "r": [{"i": "A", "n": "A", "k": "c", "p": [[1, 1]]}]})", "r[0].p[0][0]"},
        {R"({"v": "1", "s": 1, "r": [{"i": 4, "n": "A", "k": "c", "p": []}]})", "r[0].i"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c", "p": [["1"]]}]})", "r[0].p[0][0]"},
        {R"({"v": "1", "s": 1, "r": [{"i": "A", "n": "A", "k": "c", "p": [7]}]})", "r[0].p[0]"},
        {R"([1, 2])", ""},
        {R"({"v": "1", "s": 1, "r": [)", ""},
    };
    for (const Case& c : cases) {
        const auto atlas = RegionAtlas::fromData(QByteArray(c.json));
        ASSERT_FALSE(atlas.ok()) << c.json;
        EXPECT_EQ(atlas.error().decoding.path, QString::fromLatin1(c.path)) << c.json;
        expectOutlinesLikeTheAtlas(QByteArray(c.json));
    }
}

TEST(RegionFile, ALongRowListGivesEveryRowInOrderAndNamesAFaultByItsRow) {
    // Long enough to be read in several parts.
    constexpr int count = 3000;
    // Builds the whole text, with badText in place of row badRow; -1 matches no row and so gives a
    // good file. The constant count can be read here without being captured.
    const auto file = [](int badRow, const char* badText) {
        QByteArray json = R"({"v": "long", "s": 10, "r": [)";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                json += ",\n";
            if (i == badRow) {
                json += badText;
                continue;
            }
            // The names contain escaped quotes and unclosed brackets, so a search for the end of a
            // row must take strings into account. The first arg fills both %1 markers and the
            // second fills %2.
            json += QStringLiteral(R"({"i": "R%1", "n": "Row \"%1\" [{", "k": "%2", "p": [[)")
                        .arg(i)
                        .arg(i % 3 == 0 ? "s" : "c")
                        .toUtf8();
            // Row i holds the 40 numbers from i to i + 39, which make 20 vertices.
            for (int v = 0; v < 40; ++v)
                json += QByteArray::number(i + v) + (v < 39 ? "," : "");
            json += "]]}";
        }
        // The key after the rows holds an "r" of its own, which must not be taken for the row
        // list.
        return json + "], \"after\": [1, {\"r\": 2}]}";
    };

    const auto atlas = RegionAtlas::fromData(file(-1, ""));
    ASSERT_TRUE(atlas.ok()) << atlas.error().describe().toStdString();
    // Rows 0, 3, 6 and so on up to 2997 are states: 1000 of them, against 2000 countries.
    ASSERT_EQ(atlas->states().size(), std::size_t(count / 3));
    ASSERT_EQ(atlas->countries().size(), std::size_t(count - count / 3));
    const GeoRegion& last = atlas->countries().back();
    EXPECT_EQ(last.id, QStringLiteral("R%1").arg(count - 1));
    EXPECT_EQ(last.name, QStringLiteral("Row \"%1\" [{").arg(count - 1));
    ASSERT_EQ(last.rings.size(), 1u);
    ASSERT_EQ(last.rings[0].size(), 20u);
    // Row 2999 ends with 3037 and 3038, which become 303.7 and 303.8 at scale 10.
    EXPECT_EQ(last.rings[0][19], (GeoRegion::Vertex{(count - 1 + 38) / 10.0, (count - 1 + 39) / 10.0}));
    // Every third row is a state, so state 500 is row 3 * 500.
    EXPECT_EQ(atlas->states()[500].id, QStringLiteral("R1500"));
    expectOutlinesLikeTheAtlas(file(-1, ""));

    struct Case {
        const char* row;
        const char* path;
    };
    // The path must count from the start of the whole list, even when the row is read as part of a
    // later piece. The last two rows break the syntax itself, one with a doubled comma and one
    // with an unclosed bracket, so they have no path.
    const Case cases[] = {
        {R"({"i": "A", "n": "A", "k": "c", "p": [[1, 2.5]]})", "r[2500].p[0][1]"},
        {R"({"i": "A", "n": "A", "k": "c"})", "r[2500].p"},
        {R"({"i": "A", "n": "A", "k": "c", "p": []},)", ""},
        {R"({"i": "A", "n": "A", "k": "c", "p": [})", ""},
    };
    for (const Case& c : cases) {
        const auto bad = RegionAtlas::fromData(file(2500, c.row));
        ASSERT_FALSE(bad.ok()) << c.row;
        EXPECT_EQ(bad.error().decoding.path, QString::fromLatin1(c.path)) << c.row;
        expectOutlinesLikeTheAtlas(file(2500, c.row));
    }
}
