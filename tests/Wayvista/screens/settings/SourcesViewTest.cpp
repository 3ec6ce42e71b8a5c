// The data sources sheet: honest credits, the coverage line and the mail links.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/settings/SourcesView.h"
#include "Wayvista/share/MailLinks.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <map>

using apptest::AppTest;
using apptest::settle;
using namespace wayvista;

namespace {

// Points into the source tree through a macro set by the build, so the tests read the credits file
// kept there and not a copy made for them.
const QString creditsFile = QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/resources/credits.json");

// Bundle info with the support address as its one entry, so what differs between two views is the
// address.
platform::bundle::BundleInfo withAddress(const QString& address) {
    return platform::bundle::BundleInfo(QJsonObject{{supportAddressKey, address}});
}

} // namespace

// Looks for the credits that must be there, then for words that must not appear in a title or a
// text.
TEST(DataCredits, NameOnlySourcesWeUsed) {
    const std::vector<Credit> credits = dataCredits(creditsFile);
    QStringList titles;
    QString all;
    for (const Credit& credit : credits) {
        titles << credit.title;
        // Titles and texts are joined so that one search covers both.
        all += credit.title + credit.text;
    }
    EXPECT_TRUE(titles.contains("Natural Earth"));
    EXPECT_TRUE(titles.contains("GeoNames"));
    EXPECT_TRUE(all.contains("Contains data from GeoNames (www.geonames.org), licensed under CC BY 4.0."));
    for (const char* unused : {"Wikidata", "Data API", "satellite", "monthly"})
        EXPECT_FALSE(all.contains(unused, Qt::CaseInsensitive)) << unused;
    // A credits file that cannot be read leaves only what is built in.
    EXPECT_EQ(dataCredits("/nonexistent/credits.json").size(), 3u);
}

// Counts the places per country in the catalog file itself, so that a change of data which makes
// the sentence untrue fails here.
TEST(DataCredits, TheCoverageSentenceHoldsForTheShippedCatalog) {
    QFile file(QStringLiteral(WAYVISTA_SOURCE_DIR "/PlacesData/Sitemere_PlacesData.bundle/places.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, int> byCountry;
    for (const QJsonValue& place : QJsonDocument::fromJson(file.readAll()).object().value("places").toArray())
        ++byCountry[place.toObject().value("c").toString()];
    const QStringList northAmerica{"US", "CA", "MX"};
    const QStringList europe{"GB", "DE", "ES", "FR", "IT", "NL", "PL", "AT", "NO", "SE",
                             "IE", "FI", "HR", "DK", "CZ", "GR", "PT", "CH", "BE", "HU"};
    int named = 0, total = 0;
    for (const auto& [country, count] : byCountry) {
        total += count;
        // Countries the sentence covers add to the named share. Each other country must have fewer
        // places than Japan, or naming Japan and not that country would mislead.
        if (northAmerica.contains(country) || europe.contains(country) || country == "JP")
            named += count;
        else
            EXPECT_LT(count, byCountry["JP"]) << country.toStdString() << " has more places than Japan";
    }
    // Doubling avoids a division and asks for a strict majority: 50 of 100 gives 100 > 100 and
    // fails, 51 gives 102 and passes.
    EXPECT_GT(named * 2, total) << "North America, Europe and Japan no longer hold most of the catalog";
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SourcesTest : public AppTest {};

TEST_F(SourcesTest, CoverageAndMailsCarryTheDataVersion) {
    EXPECT_TRUE(SourcesView::coverageLine(1234, "5").startsWith("1,234 places, data version 5. Coverage is best"));
    // The last argument stands in for opening a link, and its result says whether the link opened.
    // Here it reports success and no browser starts.
    SourcesView view(*model, withAddress("help@wayvista.example"), {}, [](const QUrl&) { return true; });
    const auto report = view.reportMail();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->scheme(), "mailto");
    EXPECT_EQ(report->path(), "help@wayvista.example");
    const QUrlQuery query(*report);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Wayvista: a place is wrong");
    // This version comes from the model the view was given, not from the "5" passed to
    // coverageLine above.
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).endsWith("\nData version: 1"));
    EXPECT_TRUE(view.findChild<QPushButton*>("reportWrongPlace"));
    EXPECT_TRUE(view.findChild<QPushButton*>("suggestPlace"));
}

// Values placed in a mail link must come back unchanged, and an address that could alter the link
// must be turned down.
TEST(MailLinks, EncodeEveryValueAndRefuseOddAddresses) {
    const QUrl url = mailLink("help@wayvista.example", "A&B + C #1", "line one\nline two");
    const QString text = url.toString(QUrl::FullyEncoded);
    // Left bare, "&" would end the subject and begin another field, and "#" would begin a
    // fragment. A space has to be %20, since a mail program may show "+" as a plus sign, and a
    // real plus becomes %2B.
    EXPECT_TRUE(text.contains("subject=A%26B%20%2B%20C%20%231")) << text.toStdString();
    // The line break has to survive as %0A, or the body would run together in one line.
    EXPECT_TRUE(text.contains("body=line%20one%0Aline%20two")) << text.toStdString();
    EXPECT_EQ(QUrlQuery(url).queryItemValue("subject", QUrl::FullyDecoded), "A&B + C #1");

    EXPECT_TRUE(supportAddress(withAddress(" help@wayvista.example ")));
    // Empty, without an "@", with "?" or "&" that would add fields such as a copy to someone else,
    // and with a space inside.
    for (const char* odd : {"", "nobody", "a@b.example?cc=x@y.example", "a@b.example&x", "a b@c.example"})
        EXPECT_FALSE(supportAddress(withAddress(odd))) << odd;
}

TEST_F(SourcesTest, WithoutAnAddressThereAreNoMailsAndAnUnopenedLinkShowsItsAddress) {
    // No address in the bundle, and an opener that reports failure, so both fallbacks show in one
    // view.
    SourcesView none(*model, platform::bundle::BundleInfo(), dataCredits(creditsFile),
                     [](const QUrl&) { return false; });
    EXPECT_FALSE(none.reportMail());
    EXPECT_FALSE(none.findChild<QPushButton*>("reportWrongPlace"));
    auto* link = none.findChild<QPushButton*>("creditLink");
    ASSERT_TRUE(link); // the GeoNames licence
    // The button's text doesn't show the address, so after a failed opening the view has to offer
    // it in another way, here with the copy button.
    EXPECT_FALSE(link->text().startsWith("https://"));
    QTest::mouseClick(link, Qt::LeftButton);
    settle();
    EXPECT_TRUE(none.findChild<QPushButton*>("copyAddress"));
}

TEST_F(SourcesTest, TheReportHeadingStandsOnlyOverWaysToReport) {
    // Gathers the text of every label in the view, headings or not, so the checks hold however a
    // heading is styled.
    const auto headings = [](const SourcesView& view) {
        QStringList found;
        for (const kit::Label* label : view.findChildren<kit::Label*>())
            found << label->text();
        return found;
    };
    SourcesView with(*model, withAddress("help@wayvista.example"), {}, [](const QUrl&) { return true; });
    EXPECT_TRUE(headings(with).contains("Something wrong?"));
    SourcesView without(*model, platform::bundle::BundleInfo(), {}, [](const QUrl&) { return true; });
    EXPECT_FALSE(headings(without).contains("Something wrong?"));
    // The coverage line keeps a heading of its own.
    EXPECT_TRUE(headings(without).contains("Coverage"));
    EXPECT_TRUE(without.findChild<kit::Label*>("coverage"));
}

// Checks the look, the target and the spoken texts of the licence links, using the credits file
// itself.
TEST_F(SourcesTest, EveryLicenceIsALinkThatLooksLikeOneAndOpensItsPage) {
    // Declared before the view, because the view's opener holds a reference to it.
    QList<QUrl> opened;
    SourcesView view(*model, platform::bundle::BundleInfo(), dataCredits(creditsFile), [&](const QUrl& url) {
        opened << url;
        return true;
    });
    view.show();
    const QList<QPushButton*> links = view.findChildren<QPushButton*>("creditLink");
    QStringList texts;
    for (const QPushButton* link : links) {
        texts << link->text();
        EXPECT_TRUE(link->font().underline()) << link->text().toStdString();
        // Compared with the view's own palette and not a fixed colour, so the check holds in light
        // and dark themes.
        EXPECT_EQ(link->palette().color(QPalette::ButtonText), view.palette().color(QPalette::Link))
            << link->text().toStdString();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(link->accessibleDescription().isEmpty());
    }
    // Natural Earth, the two NASA images and GeoNames, in the file's order.
    EXPECT_EQ(texts, (QStringList{"Licence: Public domain", "Licence: Public domain", "Licence: Public domain",
                                  "Licence: CC BY 4.0"}));
    // Must come before links.back(), which may not be called on an empty list.
    ASSERT_EQ(links.size(), 4);
    QTest::mouseClick(links.back(), Qt::LeftButton);
    // Comparing the whole list also shows that one click opens one page.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://creativecommons.org/licenses/by/4.0/")});
    // The visible text names the licence and not the target, so the description has to say where
    // the link leads.
    for (const QPushButton* link : links)
        EXPECT_TRUE(link->accessibleDescription().startsWith("Opens https://")) << link->text().toStdString();
    // Tabbing from link to link, a screen reader hears whose licence each is.
    QStringList names;
    for (const QPushButton* link : links)
        names << link->accessibleName();
    EXPECT_EQ(names, (QStringList{"Natural Earth licence: Public domain", "NASA Blue Marble licence: Public domain",
                                  "NASA Earth at Night licence: Public domain", "GeoNames licence: CC BY 4.0"}));
}
