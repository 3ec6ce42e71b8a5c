/*
 * Feeds PlaceCatalog small JSON files and hand-built place lists, and checks loading, error paths,
 * collection membership, team lists and search. The helpers at the top build the input: file()
 * wraps place records in a complete document, load() turns bytes into a catalog, and make() builds
 * a Place for catalogs that skip JSON. The search tests compare the catalog's own search with the
 * overload that is handed a list of places, so a difference in matches or in their order shows up.
 * The last test holds the searchtext shortcuts to the answers that text::fold gives.
 */
#include "domain/places/PlaceCatalog.h"

#include "domain/places/SearchText.h"
#include "domain/support/Json.h"
#include "domain/support/Text.h"

#include <gtest/gtest.h>

using namespace sitemere;

namespace {

// Both arguments are pasted in as raw JSON text, so format "2" becomes the number 2, and an empty
// places string gives an empty array. Broken records can be passed in the same way.
QByteArray file(const char* places, const char* format = "1") {
    return QByteArray(R"({"format":)") + format + R"(,"version":"2026.1","built":"2026-01-02","places":[)" + places +
           "]}";
}

// A file that fails to load is recorded as a test failure with its description, and an empty
// catalog is returned so that the calling test can run on. Callers that index into places()
// therefore need to check its size first.
PlaceCatalog load(const QByteArray& bytes) {
    auto result = PlaceCatalog::fromData(bytes);
    if (!result) {
        ADD_FAILURE() << result.error().describe().toStdString();
        return PlaceCatalog();
    }
    return std::move(result).value();
}

// The country is "US" for each place made here, and the coordinates and park flags keep the
// defaults of Place. A test that needs a park flag sets it on the returned value.
Place make(const char* id, const char* name, std::vector<PlaceKind> kinds, std::vector<Tenant> tenants = {},
           const char* area = "") {
    Place place;
    place.id = QString::fromUtf8(id);
    place.name = QString::fromUtf8(name);
    place.area = QString::fromUtf8(area);
    place.country = QStringLiteral("US");
    place.kinds = std::move(kinds);
    place.tenants = std::move(tenants);
    return place;
}

// Keeps the order and any repeats of the input, so comparing the result also checks the ranking of
// a search.
QStringList idsOf(const std::vector<Place>& places) {
    QStringList ids;
    for (const Place& place : places)
        ids << place.id;
    return ids;
}

} // namespace

TEST(PlaceCatalogTest, LoadsTheFileWithItsStampsAndIndex) {
    // The ids come in the order z, a, so the lookups by id below do not depend on the records
    // being sorted.
    const PlaceCatalog catalog = load(file(R"({"i":"z","n":"Zoo","a":1,"o":2,"k":["zoo"]},
                                              {"i":"a","n":"Aquarium","a":3,"o":4,"k":["aquarium"],"c":"CA"})"));
    EXPECT_EQ(catalog.version(), "2026.1");
    EXPECT_EQ(catalog.built(), "2026-01-02");
    ASSERT_EQ(catalog.places().size(), 2u);
    // Stops the test here if the id is not found, because the next line reads through the pointer.
    // An unknown id gives a null pointer, as "missing" shows.
    ASSERT_NE(catalog["a"], nullptr);
    EXPECT_EQ(catalog["a"]->country, "CA");
    EXPECT_EQ(catalog["missing"], nullptr);
    EXPECT_EQ(catalog.count(CollectionID::zoos()), 1);
}

TEST(PlaceCatalogTest, BadFilesFailWithAClearError) {
    // Gives nullopt both when the file loads and when the error is of another type, and neither
    // equals an expected path. An empty path is a real answer: the failure belongs to the document
    // as a whole and not to a value in it.
    const auto decodePath = [](const QByteArray& bytes) -> std::optional<QString> {
        const auto result = PlaceCatalog::fromData(bytes);
        if (result || !result.error().decodeError())
            return std::nullopt;
        return result.error().decodeError()->path;
    };
    // The format has to be a whole number that fits: 1.5, 1e300 and the string "1" are all refused
    // at "format". The case with chopped(9) loses the text from "k" to the end, which leaves a
    // dangling comma after "o":0 and so no valid JSON. The 10000 open brackets check that deep
    // nesting comes back as an error.
    const struct {
        QByteArray bytes;
        const char* path;
    } cases[] = {
        {R"({"format":1,"version":"v","places":[]})", "built"},
        {R"({"format":1.5,"version":"v","built":"b","places":[]})", "format"},
        {R"({"format":1e300,"version":"v","built":"b","places":[]})", "format"},
        {R"({"format":"1","version":"v","built":"b","places":[]})", "format"},
        {R"({"format":1,"version":"v","built":"b","places":{}})", "places"},
        {file(R"({"i":"a","n":"A","a":0,"o":0,"k":[]},{"i":"b","n":"B","a":0,"o":0})"), "places[1].k"},
        {file(R"({"i":"a","n":"A","a":0,"o":0,"k":[],"t":[["Team","NFL"]]})"), "places[0].t[0][1]"},
        {file(R"(7)"), "places[0]"},
        {file(R"({"i":"a","n":"A","a":0,"o":0,"k":[]})").chopped(9), ""},
        {"", ""},
        {"[]", ""},
        {QByteArray(10000, '['), ""},
    };
    // Only the first 80 bytes of the input go into the message, since one case is 10000 bytes
    // long.
    for (const auto& c : cases)
        EXPECT_EQ(decodePath(c.bytes), QString::fromLatin1(c.path)) << c.bytes.left(80).toStdString();
}

TEST(PlaceCatalogTest, OtherFormatsAreUnsupportedOnceTheFileDecodes) {
    // With no places in the file, the format number is the only thing left to object to, so the
    // error is a catalog error and not a decode error.
    const auto result = PlaceCatalog::fromData(file("", "2"));
    ASSERT_FALSE(result);
    ASSERT_NE(result.error().catalogError(), nullptr);
    EXPECT_EQ(*result.error().catalogError(), CatalogError::unsupportedFormat(2));
    EXPECT_EQ(result.error().describe(), "unsupported format 2");

    // The file is decoded whole first: a bad place is reported as such.
    const auto badPlace = PlaceCatalog::fromData(file(R"({"new":"shape"})", "2"));
    // Format 2 is just as unsupported here, but the record lacks the required keys, and that
    // decode error is the one that comes out.
    ASSERT_FALSE(badPlace);
    ASSERT_NE(badPlace.error().decodeError(), nullptr);
    EXPECT_TRUE(badPlace.error().decodeError()->path.startsWith("places[0]"));
}

TEST(PlaceCatalogTest, EmptyCatalogsCountNothing) {
    // An empty catalog can come from a file or straight from the constructor, and both must answer
    // the same way.
    for (const PlaceCatalog& catalog : {load(file("")), PlaceCatalog({}, QStringLiteral("test"), QString())}) {
        EXPECT_TRUE(catalog.places().empty());
        for (const CollectionID& collection : CollectionID::checklists()) {
            EXPECT_EQ(catalog.count(collection), 0);
            EXPECT_TRUE(catalog.places(collection).empty());
        }
        EXPECT_TRUE(catalog.search(QStringLiteral("a"), 12).empty());
    }
    EXPECT_EQ(PlaceCatalog({}, QStringLiteral("test"), QString()).version(), "test");
}

TEST(PlaceCatalogTest, RepeatedIdsIndexTheLaterPlaceAndBothAreMembers) {
    // The two records share the id "z" but have different names, so the name shows which of them
    // the index holds.
    const PlaceCatalog catalog({make("z", "First", {PlaceKind::zoo}), make("z", "Second", {PlaceKind::zoo})},
                               QStringLiteral("v"), QString());
    EXPECT_EQ(catalog["z"]->name, "Second");
    EXPECT_EQ(catalog.count(CollectionID::zoos()), 2);
    // The id is listed twice because membership is kept per place and not per id. Code that counts
    // distinct ids would get 1 here, where count() gives 2.
    EXPECT_EQ(catalog.ids(CollectionID::zoos()), (std::vector<QString>{"z", "z"}));
}

TEST(PlaceCatalogTest, OnlyVenuesJoinLeaguesSportsAndAllStadiums) {
    // "venue" and "field" have the same two teams and differ only in the venue kind, so a
    // difference in membership can come from nothing else.
    const std::vector<Tenant> teams = {{"Gridiron", League::nfl}, {"United", League::mls}};
    Place usPark = make("park", "Park", {});
    // The flag and the kind are separate facts: "park" has only the flag, "both" has the flag and
    // the nationalPark kind. The US collection goes by the flag and the world collection by the
    // kind.
    usPark.isUSNationalPark = true;
    Place bothParks = make("both", "Both", {PlaceKind::nationalPark});
    bothParks.isUSNationalPark = true;
    const PlaceCatalog catalog(
        {make("venue", "Venue", {PlaceKind::venue}, teams), make("field", "Field", {}, teams), usPark, bothParks},
        QStringLiteral("v"), QString());
    using C = CollectionID;
    for (const C& collection : {C::allStadiums(), C::league(League::mls), C::league(League::nfl),
                                C::sport(Sport::americanFootball), C::sport(Sport::soccer)})
        EXPECT_EQ(catalog.ids(collection), (std::vector<QString>{"venue"})) << collection.id().toStdString();
    // places()[1] is "field". Asked for the collections of this one place, the catalog names the
    // leagues of its tenants even though the place is not a member of them. The order here is that
    // of the tenants, nfl before mls, and not that of the raw values.
    EXPECT_EQ(catalog.collections(catalog.places()[1]), (std::vector{C::league(League::nfl), C::league(League::mls)}));
    EXPECT_EQ(catalog.ids(C::usNationalParks()), (std::vector<QString>{"park", "both"}));
    EXPECT_EQ(catalog.ids(C::worldNationalParks()), (std::vector<QString>{"both"}));
}

TEST(PlaceCatalogTest, TeamsAreListedPerVenueInFileBrowserOrder) {
    // "x" plays in another league and "c" is no venue, so neither may appear in the nba list. The
    // remaining names differ in case and in the number of digits to exercise the comparison.
    const PlaceCatalog catalog(
        {make("a", "Arena A", {PlaceKind::venue},
              {{"Team 10", League::nba}, {"Team 9", League::nba}, {"x", League::nhl}}),
         make("b", "Arena B", {PlaceKind::venue}, {{"team 9", League::nba}, {"Alpha", League::nba}}),
         make("c", "Not a venue", {}, {{"Aaa", League::nba}})},
        QStringLiteral("v"), QString());
    // Each entry is written as team@place, so that equal team names at different places can be
    // told apart.
    QStringList order;
    for (const auto& entry : catalog.teams(League::nba))
        order << entry.team + "@" + entry.place.id;
    // Numbers compare by value, which puts 9 before 10, and case is ignored, which makes "Team 9"
    // and "team 9" equal. The tie then falls in catalog order, a before b.
    EXPECT_EQ(order, (QStringList{"Alpha@b", "Team 9@a", "team 9@b", "Team 10@a"}));
}

TEST(PlaceCatalogTest, SearchPutsNamePrefixesFirstAndHonoursTheLimit) {
    // "early" stands fourth in the catalog but is the only place whose name starts with the query,
    // so it has to overtake the others. "late" matches inside its name, "area" by its area and
    // "team" by a tenant.
    const PlaceCatalog catalog({make("late", "Great Zoo of Zürich", {PlaceKind::zoo}),
                                make("area", "Wild Park", {PlaceKind::zoo}, {}, "Zürich"),
                                make("team", "Big Arena", {PlaceKind::venue}, {{"Zurich Lions", League::nhl}}),
                                make("early", "Zurich Zoo", {PlaceKind::zoo}),
                                make("code", "Elsewhere", {PlaceKind::zoo})},
                               QStringLiteral("v"), QString());
    // After the name prefix, the other matches keep catalog order, whichever text they matched in:
    // late, area, team. The limit cuts the ranked list, so limit 1 gives "early" although three
    // matching places stand before it. A zero or negative limit and a query of spaces alone give
    // nothing.
    const struct {
        const char* query;
        int limit;
        QStringList ids;
    } cases[] = {
        {" \tZÜRICH ", 12, {"early", "late", "area", "team"}},
        {"zurich", 1, {"early"}},
        {"zurich", 2, {"early", "late"}},
        {"zurich", 0, {}},
        {"zurich", -3, {}},
        {"   ", 12, {}},
        {"us", 12, {}}, // the country code is not searched
        {"lions", 12, {"team"}},
        {"\nzurich", 12, {}}, // only spaces and tabs are trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(catalog.search(QString::fromUtf8(c.query), c.limit)), c.ids) << c.query << " " << c.limit;
    // With the list turned round, the prefix match still leads, but the rest follow the order of
    // the list that was passed in: team, area, late. The ranking thus depends on the given list
    // and not on the catalog's own order.
    const std::vector<Place> reversed(catalog.places().rbegin(), catalog.places().rend());
    EXPECT_EQ(idsOf(catalog.search(QStringLiteral("zur"), reversed, 500)),
              (QStringList{"early", "team", "area", "late"}));
}

// The catalog folds its places' texts once when built; a search over them must
// answer as folding each place's texts for the query does, and never match
// across the end of one text into the next.
TEST(PlaceCatalogTest, SearchOverTheFoldedTextsAnswersAsFoldingEachPlace) {
    // "zoo" has the name "Zoo" and the area "Wild", so its folded texts would read "zoowild" if
    // they were joined without a break. "arena" sets the same trap with its two tenants, and
    // "empty" has a name with no characters.
    const PlaceCatalog catalog(
        {make("zoo", "Zoo", {PlaceKind::zoo}, {}, "Wild"), make("park", "Øresund Park", {PlaceKind::zoo}),
         make("arena", "Arena", {PlaceKind::venue}, {{"Lions", League::nhl}, {"Bears", League::nfl}}),
         make("empty", "", {PlaceKind::zoo}), make("cafe", "Café Zoo", {PlaceKind::zoo}, {}, "Straße"),
         make("wild", "Wilderness", {PlaceKind::zoo})},
        QStringLiteral("v"), QString());
    // "wild" finds the place "wild" first because its name starts with the query, and then "zoo"
    // by its area. Folding drops accents and spells out ß, so "strasse" finds "Straße". The last
    // query would match "zoo" from the end of its name, over the separator, into its area if
    // separators were searched as text.
    const struct {
        const char* query;
        QStringList ids;
    } cases[] = {
        {"zoo", {"zoo", "cafe"}}, {"wild", {"wild", "zoo"}}, {"oowild", {}}, // name and area are separate texts
        {"lionsbears", {}},       {"bears", {"arena"}},      {"oresund", {"park"}},
        {"strasse", {"cafe"}},    {"cafe zoo", {"cafe"}},    {"\xEF\xBF\xBF", {}}, // the separator itself
        {"o\xEF\xBF\xBFw", {}},
    };
    // Guards the two separator cases above: had the conversion from UTF-8 replaced the character,
    // they would find nothing for the wrong reason and prove nothing.
    ASSERT_EQ(QString::fromUtf8("\xEF\xBF\xBF"), QString(QChar(0xFFFF))); // the separator reaches the search
    for (const auto& c : cases) {
        const QString query = QString::fromUtf8(c.query);
        // Limit 1 ends the search early and 12 is more than the six places, so both the cut and
        // the full list are compared. mid() copes with a list shorter than the limit.
        for (const int limit : {1, 12}) {
            const auto found = catalog.search(query, limit);
            EXPECT_EQ(found, catalog.search(query, catalog.places(), limit)) << c.query << " " << limit;
            EXPECT_EQ(idsOf(found), c.ids.mid(0, limit)) << c.query << " " << limit;
        }
    }
}

// The catalog looks for a query only in the places that hold its rarest pair
// of neighbouring characters. Every short piece of every text, pieces that
// run from one text into the next, and characters that share a pair's
// bucket must find what a look at every place finds, in the same order.
TEST(PlaceCatalogTest, SearchAnswersAsLookingAtEveryPlace) {
    // The texts share many short pieces, such as "abb", "zoo" and "park", in different places and
    // positions, so that a pair of characters often occurs in places that do not hold the whole
    // query. "f" has an empty name, which leaves only its area to find it by.
    const PlaceCatalog catalog(
        {make("a", "Abbey Zoo", {PlaceKind::zoo}, {}, "Abruzzo"), make("b", "Zoo Abbey", {PlaceKind::zoo}),
         make("c", "Bayou Park", {PlaceKind::zoo}, {}, "Louisiana"),
         make("d", "Arena", {PlaceKind::venue}, {{"Abbots", League::nhl}, {"Zebras", League::nfl}}),
         make("e", "Ōbaku 介b Gardens", {PlaceKind::zoo}, {}, "京都"), make("f", "", {PlaceKind::zoo}, {}, "ab"),
         make("g", "Parc Zoologique", {PlaceKind::zoo}, {}, "Île-de-France"),
         make("h", "Straße Park", {PlaceKind::zoo}),
         make("i", "Yorkshire Wildlife 🦁 Park", {PlaceKind::zoo}, {}, "Doncaster"),
         make("j", "Zoo", {PlaceKind::zoo}, {}, "Park")},
        QStringLiteral("v"), QString());
    // The empty query and "b" have no pair of neighbouring characters at all, so they need an
    // answer that does not rest on a pair. Others, such as "qxz", occur in none of the texts.
    QStringList queries{"ab", "zz", "kp",      "oa",     "ol",   "ezoo", "yzebras",  "介b", "aa",
                        "b",  "",   "strasse", "ile-de", "🦁", "park", "zoo park", "qxz"};
    for (const Place& place : catalog.places()) {
        QStringList texts{place.name, place.area};
        for (const Tenant& tenant : place.tenants)
            texts << tenant.team;
        for (const QString& text : texts) {
            const QString folded = text::fold(text);
            // Takes each piece of one to four UTF-16 units, so "zoo" gives z, o, o, zo, oo and
            // zoo. The lion emoji takes two units, and pieces may therefore hold just half of it.
            // An empty text adds nothing, because the inner condition fails at once.
            for (qsizetype length = 1; length <= 4; ++length)
                for (qsizetype at = 0; at + length <= folded.size(); ++at)
                    queries << folded.mid(at, length);
        }
        // From one text into the next.
        queries << text::fold(place.name).right(2) + text::fold(place.area).left(2);
    }
    // The pieces overlap heavily between places, and each query is run twice for each of three
    // limits.
    queries.removeDuplicates();
    // Limits 1 and 2 check that stopping early keeps the same first results, and 50 is more than
    // the ten places, so it lets all matches through.
    for (const QString& query : queries)
        for (const int limit : {1, 2, 50})
            EXPECT_EQ(idsOf(catalog.search(query, limit)), idsOf(catalog.search(query, catalog.places(), limit)))
                << query.toStdString() << " " << limit;
}

TEST(PlaceCatalogTest, FileEncodesAllFourKeysAndDecodesBack) {
    // The format has to be 1, because the same object is later loaded through fromData, which
    // refuses format 2.
    const PlaceCatalog::File original{
        1, QStringLiteral("v"), QStringLiteral("b"), {make("a", "A", {PlaceKind::venue}, {{"T", League::f1}})}};
    const QJsonObject json = original.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order of writing.
    EXPECT_EQ(json.keys(), (QStringList{"built", "format", "places", "version"}));
    const PlaceCatalog::File decoded = PlaceCatalog::File::fromJson(json);
    EXPECT_EQ(decoded.places, original.places);
    EXPECT_EQ(decoded.version, "v");
    const auto catalog = PlaceCatalog::fromData(json::encode(json));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->places(), original.places);
}

TEST(PlaceCatalogTest, ALongFileReadsAsAShortOneAndNamesAFaultWhereItLies) {
    // Some megabyte of places: the file is read in parts of it.
    QByteArray records;
    // The comma goes before each record but the first, which keeps the array valid. The index is
    // part of both id and name, so that a single record can be picked out by its text later on.
    for (int i = 0; i < 8000; ++i)
        records += QByteArray(i ? "," : "") + R"({"i":"p)" + QByteArray::number(i) + R"(","n":"Place )" +
                   QByteArray::number(i) + R"(","a":1,"o":2,"k":["venue"],"c":"US","r":"Ohio","t":[["T","nfl"]]})";
    const PlaceCatalog catalog = load(file(records.constData()));
    ASSERT_EQ(catalog.places().size(), 8000u);
    // Compares with decoding the same text as one parsed JSON document. Any place lost, doubled or
    // reordered where two parts meet would make the lists differ.
    EXPECT_EQ(catalog.places(), PlaceCatalog::File::fromJson(json::parse(file(records.constData()))).places);
    EXPECT_EQ(catalog.count(CollectionID::league(League::nfl)), 8000);

    // "(none)" stands for a file that loaded or failed in some other way. It has to differ from
    // the empty string, which is the expected path of a file that is not valid JSON.
    const auto pathOf = [](const QByteArray& bytes) {
        const auto result = PlaceCatalog::fromData(bytes);
        return result || !result.error().decodeError() ? QStringLiteral("(none)") : result.error().decodeError()->path;
    };
    // The search text includes the id and the name, so only record 7001 changes. Its path must
    // carry the index within the whole file and not within the part being read.
    QByteArray badLate = records;
    badLate.replace(R"("i":"p7001","n":"Place 7001","a":1)", R"("i":"p7001","n":"Place 7001","a":"x")");
    EXPECT_EQ(pathOf(file(badLate.constData())), "places[7001].a");
    // A place gone wrong early and text cut short late: the file is no JSON.
    QByteArray badEarly = records;
    // This replaces the kind in all 8000 records, and the first bad one is the one reported.
    // chopped(3) takes off the last record's brace and the closing "]}", and then the broken
    // syntax at the end outranks the bad value at the start, which gives the empty path.
    badEarly.replace(R"("k":["venue"])", R"("k":[7])");
    EXPECT_EQ(pathOf(file(badEarly.constData()).chopped(3)), "");
    EXPECT_EQ(pathOf(file(badEarly.constData())), "places[0].k[0]");
}

TEST(PlaceCatalogTest, HugeFilesGiveAnErrorOrACatalogButNeverCrash) {
    QByteArray longName = file(R"({"i":"a","n":"x","a":0,"o":0,"k":["zoo"]})");
    // The long name is put in after the file is built. 50 << 20 is 52428800 bytes, and the name
    // must come back at that full length.
    longName.replace(R"("n":"x")", QByteArray(R"("n":")") + QByteArray(50 << 20, 'x') + '"');
    const auto named = PlaceCatalog::fromData(longName);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->places().front().name.size(), 50 << 20);
    // Endless nesting and a file of nothing but spaces both have to end in an error: neither holds
    // a JSON object.
    EXPECT_FALSE(PlaceCatalog::fromData(QByteArray(50 << 20, '[')));
    EXPECT_FALSE(PlaceCatalog::fromData(QByteArray(50 << 20, ' ')));
}

// The searchtext functions take the text as it stands and must answer as if it had been folded
// first. The samples include characters that fold to two letters, a combining accent, other
// scripts, plain ASCII and an empty text.
TEST(SearchTextTest, ShortcutsAgreeWithPlainFolding) {
    QStringList texts = {"Zürich Zoo",    "ØRESUND",  "Straße",     "Æsir Œuvre", "Łódź",        "Þingvellir", "Ἀθῆναι",
                         "Kelvin \u212A", "İstanbul", "cafe\u0301", "東京 Tower", "Plain ASCII", "ǅemal",      ""};
    QString latin;
    // Gathers the 464 characters from U+0080 to U+024F into one text, so that each of them goes
    // through the comparison.
    for (char16_t c = 0x80; c < 0x250; ++c)
        latin += QChar(c);
    texts << latin;
    const QStringList queries = {"zur", "o", "ss", "ae", "lodz", "th", "αθ", "k", "is", "cafe", "東京", "plain", "dz"};
    for (const QString& text : texts) {
        const QString folded = text::fold(text);
        EXPECT_EQ(searchtext::fold(text), folded) << text.toStdString();
        for (const QString& query : queries) {
            // Only the query is folded beforehand, since startsWith and contains are given an
            // unfolded text and a folded query. Swapping the two roles would compare something
            // else.
            const QString foldedQuery = text::fold(query);
            EXPECT_EQ(searchtext::startsWith(text, foldedQuery), folded.startsWith(foldedQuery)) << text.toStdString();
            EXPECT_EQ(searchtext::contains(text, foldedQuery), folded.contains(foldedQuery)) << text.toStdString();
        }
    }
}
