// The port picker through its widgets: the sections for a blank query and a
// search, Return, the map search with answers that come late, out of order or
// after the picker closed, and what a pick hands back.
#include "CruiseScreensFixture.h"

#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/cruises/PortTexts.h"
#include "Wayvista/screens/cruises/PortsOfCallList.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace wayvista;
using namespace cruisetest;
using Kind = PickerRow::Kind;

namespace {

// The fake geocoder records each search and a test answers it by hand, so a test decides when an
// answer comes and in which order. Answers reach the picker through the event loop: after
// FakeGeocoder::answer a test has to wait or settle before it looks at the picker.
class PortPickerTest : public CruiseScreensTest {
  protected:
    // The picker is both sender and context of the connection, so the recording into picks ends
    // when the caller lets the picker go. Settling after show lets the pending events run, which
    // the focus check of a fresh picker needs.
    std::unique_ptr<PortPicker> openPicker(const QString& initialQuery = {}) {
        auto picker =
            std::make_unique<PortPicker>(QStringLiteral("Add a Port of Call"), initialQuery, *model, sources());
        QObject::connect(picker.get(), &PortPicker::picked, picker.get(),
                         [this](const sitemere::CruisePort& port) { picks.push_back(port); });
        picker->show();
        apptest::settle();
        return picker;
    }

    // Flattens the rows to their kinds in list order, so a test can count one kind without caring
    // about texts.
    static std::vector<Kind> kinds(const PortPicker& picker) {
        std::vector<Kind> out;
        for (const PickerRow& row : picker.rows().rows())
            out.push_back(row.kind);
        return out;
    }

    // Collects what every picker opened in a test hands back. A test that opens several in a loop
    // clears it at the start of each pass, or the size check would count earlier picks.
    std::vector<sitemere::CruisePort> picks;
};

// Each town lies a tenth of a degree north of the one before, starting at 60, so a picked hit can
// be told by its latitude: Town 3 is at 60.3.
platform::geocode::MapSearchAnswer cities(int count) {
    platform::geocode::MapSearchAnswer answer;
    for (int i = 0; i < count; ++i)
        answer.items.push_back(city(QStringLiteral("Town %1").arg(i), QStringLiteral("Area, Norway"),
                                    QStringLiteral("NO"), 60 + i * 0.1, 5));
    return answer;
}

TEST_F(PortPickerTest, ABlankQueryListsYourPortsThenTheCatalogByRegionAndThePinDropLast) {
    sitemere::Cruise mine;
    mine.name = QStringLiteral("Mine");
    // A custom port on a stored cruise is what fills the "Your ports" section.
    mine.calls = {*sitemere::CruisePort::custom(QStringLiteral("Secret Cove"), QString(), {10, 10})};
    stored(mine);
    // Three spaces have to give the same list as no text at all, so blank is judged without the
    // spaces.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(blank.size());
        auto picker = openPicker(blank);
        EXPECT_TRUE(picker->searchField()->hasFocus());
        // Headers are rows too, which sets the indices used below: row 0 is "Your ports", row 1
        // Secret Cove, row 2 "Alaska" and row 3 Juneau. Ports are alphabetical within a region,
        // but the regions are not.
        EXPECT_EQ(rowTexts(*picker),
                  (QStringList{"Your ports", "Secret Cove", "Alaska", "Juneau", "Ketchikan", "Skagway", "Caribbean",
                               "Cozumel", "Nassau", "Antarctica", PortPickerRows::dropPinTitle}));
        EXPECT_EQ(picker->rows().row(1).detail, PortTexts::yourPort);
        EXPECT_EQ(picker->rows().row(3).detail, QStringLiteral("United States"));
        // Return on a blank query searches nothing.
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        EXPECT_TRUE(geocoder->searches.empty());
    }
}

TEST_F(PortPickerTest, ASearchListsMatchesAndClickingOneHandsItBackAndCloses) {
    auto picker = openPicker();
    QPointer<PortPicker> guard(picker.get());
    // The leading spaces are ignored for matching, yet the title of the map search row keeps them
    // as typed.
    typeQuery(*picker, QStringLiteral("  ju"));
    EXPECT_EQ(rowTexts(*picker),
              (QStringList{"Cruise ports", "Juneau", "Somewhere else", PortPickerRows::searchMapTitle("  ju"),
                           PortPickerRows::somewhereElseFooter, PortPickerRows::dropPinTitle}));
    clickRow(*picker, rowOf(*picker, QStringLiteral("Juneau")));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], juneau);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(PortPickerTest, ReturnTakesASingleMatchAndLeavesSeveralToChooseFrom) {
    // An empty picked means that Return must choose nothing and leave the picker open, because "a"
    // matches more than one port. "  ju" and "Nassau" each leave one match. None of the three may
    // start a map search, since each has a match in the list.
    const struct {
        const char* query;
        std::optional<sitemere::CruisePort> picked;
    } cases[] = {{"  ju", juneau}, {"Nassau", nassau}, {"a", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        picks.clear();
        auto picker = openPicker();
        typeQuery(*picker, QString::fromUtf8(c.query));
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        EXPECT_TRUE(geocoder->searches.empty());
        if (c.picked) {
            ASSERT_EQ(picks.size(), 1u);
            EXPECT_EQ(picks[0], *c.picked);
            EXPECT_FALSE(picker->isVisible());
        } else {
            EXPECT_TRUE(picks.empty());
            EXPECT_TRUE(picker->isVisible());
        }
    }
}

TEST_F(PortPickerTest, ReturnWithNoListedMatchSearchesTheMapAtOnceAndListsTwelveHits) {
    auto picker = openPicker();
    // The spaces around the query must be gone by the time it reaches the geocoder, which is
    // checked below against "Bergen".
    typeQuery(*picker, QStringLiteral(" Bergen "));
    EXPECT_EQ(picker->rows().row(0).text, PortPickerRows::noMatchHeader);
    // With no match the second row is already the header of the next section, so nothing stands
    // between the two.
    EXPECT_EQ(picker->rows().row(1).kind, Kind::header);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    ASSERT_EQ(geocoder->searches.size(), 1u);
    EXPECT_EQ(geocoder->searches[0].query, QStringLiteral("Bergen"));
    EXPECT_TRUE(picker->searchingMaps());
    // While a search runs, its row changes title and is disabled, so it has to be looked up by the
    // searching title.
    const PickerRow& button = picker->rows().row(rowOf(*picker, PortPickerRows::searchingTitle));
    EXPECT_FALSE(button.enabled);

    // Fifteen answers are more than the picker keeps: twelve must remain, both in mapResults and
    // as hit rows.
    FakeGeocoder::answer(geocoder->searches[0], cities(15));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->searchingMaps(); }));
    EXPECT_EQ(picker->mapResults().size(), 12u);
    const std::vector<Kind> shown = kinds(*picker);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Kind::hit), 12);
    EXPECT_EQ(picker->rows().row(rowOf(*picker, QStringLiteral("Town 0"))).detail, QStringLiteral("Area, Norway"));

    // Picking a hit makes the user's own port there.
    clickRow(*picker, rowOf(*picker, QStringLiteral("Town 3")));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_TRUE(picks[0].isCustom());
    EXPECT_EQ(picks[0].name, QStringLiteral("Town 3"));
    EXPECT_EQ(picks[0].country, QStringLiteral("NO"));
    EXPECT_TRUE(picks[0].region.isEmpty());
    EXPECT_DOUBLE_EQ(picks[0].latitude, 60.3);
}

TEST_F(PortPickerTest, OnlyTheNewestSearchIsShownAndNoneAfterTheQueryChanged) {
    auto picker = openPicker();
    typeQuery(*picker, QStringLiteral("Bergen"));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    // Return is not held back by a running search.
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    ASSERT_EQ(geocoder->searches.size(), 2u);

    // Two searches are open and the newer is answered first. The answers differ in size, two towns
    // against five, so the count of results tells which one is shown.
    FakeGeocoder::answer(geocoder->searches[1], cities(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->mapResults().size() == 2; }));
    EXPECT_FALSE(picker->searchingMaps());
    FakeGeocoder::answer(geocoder->searches[0], cities(5));
    // Without this wait the count would still be two simply because the older answer had not
    // arrived, and the check would prove nothing.
    apptest::settle(); // the answer is queued
    EXPECT_EQ(picker->mapResults().size(), 2u) << "the older answer came last and is dropped";

    // An edit takes the hits with it, and the answer of a search still
    // running for the old query never shows.
    QTest::mouseClick(
        picker->list()->viewport(), Qt::LeftButton, {},
        picker->list()
            ->visualRect(picker->rows().index(rowOf(*picker, PortPickerRows::searchMapTitle("Bergen")), 0))
            .center());
    // The third search was started by clicking the map search row, so that way in is covered
    // besides Return.
    ASSERT_EQ(geocoder->searches.size(), 3u);
    // One more letter makes the query "Bergenx". The hits and the searching state must go at once,
    // before the open search is answered.
    QTest::keyClicks(picker->searchField(), QStringLiteral("x"));
    EXPECT_TRUE(picker->mapResults().empty());
    EXPECT_FALSE(picker->searchingMaps());
    FakeGeocoder::answer(geocoder->searches[2], cities(4));
    apptest::settle(); // the answer is queued
    EXPECT_TRUE(picker->mapResults().empty());
    EXPECT_TRUE(picker->mapStatus().isEmpty());
}

TEST_F(PortPickerTest, AFailedOrEmptySearchSaysSoAndTheButtonShowsTheQueryAsTyped) {
    auto picker = openPicker();
    typeQuery(*picker, QStringLiteral("  Atlantis  "));
    // Row 2 follows the no-match header and the header of the map section.
    EXPECT_EQ(rowOf(*picker, QStringLiteral("Search the map for \u201C  Atlantis  \u201D")), 2);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    // An answer without items and without an error counts as nothing found. The message quotes the
    // trimmed query, unlike the row title above.
    FakeGeocoder::answer(geocoder->searches[0], {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->searchingMaps(); }));
    EXPECT_EQ(picker->mapStatus(), QStringLiteral("Nothing found for \u201CAtlantis\u201D."));
    EXPECT_GE(rowOf(*picker, picker->mapStatus()), 0);

    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    // The second member is the error. The status is the picker's fixed failure text, whatever the
    // error says.
    FakeGeocoder::answer(geocoder->searches[1], {{}, QStringLiteral("unreadable")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->searchingMaps(); }));
    EXPECT_EQ(picker->mapStatus(), PortPicker::searchFailedText);
    // The pin-drop link stays.
    EXPECT_EQ(picker->rows().rows().back().kind, Kind::pinDrop);
}

TEST_F(PortPickerTest, AnAnswerAfterThePickerClosedIsDropped) {
    auto picker = openPicker();
    typeQuery(*picker, QStringLiteral("Bergen"));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    ASSERT_EQ(geocoder->searches.size(), 1u);
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    // The picker is destroyed while the geocoder still holds its search, so the answer below must
    // not reach the old object or add a pick.
    picker.reset();
    FakeGeocoder::answer(geocoder->searches[0], cities(3));
    apptest::settle(); // the answer is queued to the gone picker
    EXPECT_TRUE(picks.empty());
}

TEST_F(PortPickerTest, HitsAreNamedByTheQueryWhenNamelessAndDoNotRepeatTheirName) {
    // A hit without a name takes the query as its name and keeps its area as detail.
    platform::geocode::MapItem nameless =
        city(QString(), QStringLiteral("Hordaland, Norway"), QStringLiteral("NO"), 60, 5);
    // Here the area only says the name again, "Monaco, Monaco" for Monaco, so the detail must come
    // out empty.
    platform::geocode::MapItem repeated =
        city(QStringLiteral("Monaco"), QStringLiteral("Monaco, Monaco"), QStringLiteral("MC"), 43.7, 7.4);
    EXPECT_EQ(MapHit::from(nameless, QStringLiteral("fjord")).name, QStringLiteral("fjord"));
    EXPECT_EQ(MapHit::from(nameless, QStringLiteral("fjord")).detail, QStringLiteral("Hordaland, Norway"));
    EXPECT_EQ(MapHit::from(repeated, QStringLiteral("x")).detail, QString());
}

TEST_F(PortPickerTest, TheSameMapHitPickedInTwoShowingsMakesTwoDifferentPorts) {
    auto editor = openEditor();
    for (int showing = 0; showing < 2; ++showing) {
        QTest::mouseClick(editor->addCallButton(), Qt::LeftButton);
        // The editor has no picker once a pick has settled, as checked at the end of each pass, so
        // the pointer is fetched anew for every showing.
        PortPicker* picker = editor->picker();
        ASSERT_NE(picker, nullptr);
        typeQuery(*picker, QStringLiteral("Bergen"));
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        // The geocoder keeps the searches of both showings, so the count grows to one and then
        // two, and the newest is at the back.
        ASSERT_EQ(geocoder->searches.size(), size_t(showing + 1));
        platform::geocode::MapSearchAnswer answer;
        answer.items.push_back(
            city(QStringLiteral("Bergen"), QStringLiteral("Vestland, Norway"), QStringLiteral("NO"), 60.39, 5.32));
        FakeGeocoder::answer(geocoder->searches.back(), answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker->mapResults().size() == 1; }));
        clickRow(*picker, rowOf(*picker, QStringLiteral("Bergen")));
        apptest::settle();
        EXPECT_EQ(editor->picker(), nullptr);
    }
    const auto& calls = editor->draft().cruise.calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].id.startsWith(QStringLiteral("custom:")));
    EXPECT_TRUE(calls[1].id.startsWith(QStringLiteral("custom:")));
    // Equal name, country and place must not give equal ids, or the two calls could not be told
    // apart by id.
    EXPECT_NE(calls[0].id, calls[1].id);
    // The row index counts from 0 and the spoken label from 1, so row 1 is "Port of call 2".
    EXPECT_EQ(editor->callsList()->row(1)->accessibleName(), QStringLiteral("Port of call 2: Bergen"));
}

TEST_F(PortPickerTest, ThePinDropLinkPushesAFreshViewAndBackKeepsTheSearch) {
    auto picker = openPicker();
    typeQuery(*picker, QStringLiteral("Coz"));
    clickRow(*picker, rowOf(*picker, PortPickerRows::dropPinTitle));
    ASSERT_NE(picker->pinDropView(), nullptr);
    EXPECT_EQ(picker->title(), PinDropView::title);
    // The name is typed so that the second visit can prove the view is new: a reused one would
    // still hold it when name() is checked below.
    picker->pinDropView()->nameField()->setText(QStringLiteral("Typed"));
    QTest::mouseClick(picker->backButton(), Qt::LeftButton);
    apptest::settle();
    EXPECT_EQ(picker->pinDropView(), nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("Add a Port of Call"));
    EXPECT_EQ(picker->searchField()->text(), QStringLiteral("Coz"));
    clickRow(*picker, rowOf(*picker, PortPickerRows::dropPinTitle));
    ASSERT_NE(picker->pinDropView(), nullptr);
    EXPECT_TRUE(picker->pinDropView()->name().isEmpty());

    // Using the pin picks the port and closes the picker.
    picker->pinDropView()->dropPin({20.42, -86.92});
    QTest::keyClicks(picker->pinDropView()->nameField(), QStringLiteral("Tender pier"));
    QTest::keyClick(picker->pinDropView()->nameField(), Qt::Key_Return);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].name, QStringLiteral("Tender pier"));
    EXPECT_FALSE(picker->isVisible());
}

} // namespace
