/*
 * Drives the real list view and reads back its rows, texts and links. The view gets its feed from
 * bytes a test supplies, with no feed addresses and no network, so the result depends on the feed,
 * the maker host and the interface language alone. Links that would open in a browser are caught
 * by a handler. That handler, the language and the shared cache belong to the whole process, so
 * the fixture sets them before each test and undoes them afterwards.
 */
#include "moreapps/view/MoreAppsListView.h"
#include "moreapps/view/MoreAppsRowsModel.h"
#include "moreapps/view/MoreAppsStrings.h"
#include "moreapps/view/MoreAppsTiles.h"
#include "tests/moreapps/FeedFixtures.h"
#include "tests/support/LinkCatcher.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using fellbrook::MoreAppsListView;
using fellbrook::MoreAppsRowsModel;
using namespace moreappstest;
using testsupport::LinkCatcher;

class ListView : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fellbrook::MoreAppsList::resetSharedCacheForTesting();
        fellbrook::MoreAppsStrings::setLanguageForTesting("en");
        QDesktopServices::setUrlHandler("https", &catcher, "open");
    }
    void TearDown() override {
        // Must happen while the catcher still exists: members are destroyed after TearDown, and
        // the handler would otherwise point at a dead object.
        QDesktopServices::unsetUrlHandler("https");
        fellbrook::MoreAppsStrings::setLanguageForTesting("en");
        fellbrook::MoreAppsList::resetSharedCacheForTesting();
    }

    // Passing no value stands for a program without a bundled feed. The source ends up as
    // utm_source in the links.
    std::unique_ptr<MoreAppsListView> viewOf(std::optional<QByteArray> feed, const QString& source = "wayvista") {
        fellbrook::MoreAppsLoader loader;
        loader.feeds = {};
        loader.cacheDirectory = dir.filePath("MoreApps");
        loader.bundled = [feed] { return feed; };
        auto* list = new fellbrook::MoreAppsList(
            fellbrook::MoreAppsConfig::make("wayvista", source, std::nullopt, false), loader, false);
        auto view = std::make_unique<MoreAppsListView>(list);
        // The view owns the list from here on, so a test only has to keep the view.
        list->setParent(view.get());
        // Size and showing give the rows a layout, which a click on a row's rectangle depends on.
        view->resize(440, 400);
        view->show();
        return view;
    }

    // One string per row from top to bottom; a row without data for the role gives an empty
    // string, so positions still match the rows.
    static QStringList column(const MoreAppsListView& view, int role) {
        QStringList values;
        for (int row = 0; row < view.rowsModel()->rowCount(); ++row)
            values << view.rowsModel()->index(row).data(role).toString();
        return values;
    }

    ScopedHosts hosts;
    QTemporaryDir dir;
    LinkCatcher catcher;
};

TEST_F(ListView, ListsEachEntryThenTheSeeAllRow) {
    fellbrook::MoreAppsFeed feed = feedOf(2);
    feed.apps[1].url = QStringLiteral("https://www.pellmoor.example/app1");
    const auto view = viewOf(fellbrook::encodeMoreAppsFeed(feed));
    EXPECT_EQ(column(*view, Qt::DisplayRole),
              (QStringList{"App app0", "App app1", "See all apps on pellmoor.example"}));
    EXPECT_EQ(column(*view, Qt::AccessibleTextRole),
              (QStringList{"Opens App app0 on pellmoor.example", "Opens App app1 on pellmoor.example",
                           "See all apps on pellmoor.example"}));
    EXPECT_EQ(column(*view, Qt::AccessibleDescriptionRole).first(), "Does one small thing well.");
    // The last row goes to the maker's page of apps, and utm_content=all sets it apart from the
    // links of single entries.
    EXPECT_EQ(column(*view, MoreAppsRowsModel::LinkRole).last(),
              "https://pellmoor.example/"
              "apps?utm_source=wayvista&utm_medium=linux-app&utm_campaign=more-apps&utm_content=all");
    EXPECT_EQ(view->findChild<QLabel*>("moreAppsFooter")->text(), "Links open in your web browser.");
    EXPECT_EQ(view->findChild<QStackedWidget*>()->currentWidget(), view->rowsView());
}

TEST_F(ListView, ClickingARowOpensItsLinkInTheBrowser) {
    const auto view = viewOf(bodyOf(2));
    QListView* rows = view->rowsView();
    // Mouse events of an item view arrive at its viewport, and visualRect is in the viewport's
    // coordinates, so the click has to be sent there.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(1, 0)).center());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().toString(),
              "https://pellmoor.example/app1?utm_source=wayvista&utm_medium=linux-app&utm_campaign=more-apps");

    // Two entries take rows 0 and 1, so row 2 is the one for all apps. The Return key must open it
    // just as a click does.
    rows->setCurrentIndex(rows->model()->index(2, 0));
    QTest::keyClick(rows, Qt::Key_Return);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.back().path(), "/apps");
}

TEST_F(ListView, WithoutAFeedOnlyTheSeeAllRowIsShown) {
    const auto view = viewOf(std::nullopt, "Not A Slug");
    EXPECT_EQ(column(*view, Qt::DisplayRole), QStringList{"See all apps on pellmoor.example"});
    // A source that is not a plain slug is replaced by "linux-app". The closing "&" makes sure
    // that this is the whole value.
    EXPECT_TRUE(column(*view, MoreAppsRowsModel::LinkRole).first().contains("utm_source=linux-app&"));
}

TEST_F(ListView, WithoutAMakerHostItSaysThereAreNoOtherAppsYet) {
    // Replaces the fixture's host until the end of the test, and comes before the view so that the
    // view is built without one. The feed still has two entries, but their links no longer belong
    // to a known host, and the row for all apps has nowhere to go.
    ScopedHosts none(QString{});
    const auto view = viewOf(bodyOf(2));
    EXPECT_EQ(view->rowsModel()->rowCount(), 0);
    auto* empty = view->findChild<QLabel*>("moreAppsEmpty");
    EXPECT_EQ(view->findChild<QStackedWidget*>()->currentWidget(), empty);
    EXPECT_EQ(empty->text(), "No other apps yet");
    EXPECT_FALSE(view->findChild<QLabel*>("moreAppsFooter")->isVisible());
}

TEST_F(ListView, SpeaksSpanishWhenTheInterfaceLanguageIsSpanish) {
    // Set before the view is made, as its texts are chosen from the language; TearDown goes back
    // to English.
    fellbrook::MoreAppsStrings::setLanguageForTesting("es");
    fellbrook::MoreAppsFeed feed = feedOf(2);
    // Only the first entry has a Spanish text. The second shows the feed's own words, while the
    // sentences around both come from the program and are Spanish throughout.
    feed.apps[0].localized = {{{"es", {QStringLiteral("Mareas"), QStringLiteral("Las mareas de tu costa.")}}}};
    const auto view = viewOf(fellbrook::encodeMoreAppsFeed(feed));
    EXPECT_EQ(column(*view, Qt::DisplayRole),
              (QStringList{"Mareas", "App app1", "Ver todas las apps en pellmoor.example"}));
    EXPECT_EQ(column(*view, Qt::AccessibleTextRole).first(), "Abre Mareas en pellmoor.example");
    // The row for all apps is left out, as it has no text from the feed.
    EXPECT_EQ(column(*view, Qt::AccessibleDescriptionRole).mid(0, 2),
              (QStringList{"Las mareas de tu costa.", "Does one small thing well."}));
    EXPECT_EQ(MoreAppsListView::title(), "Más apps");
    EXPECT_EQ(view->findChild<QLabel*>("moreAppsFooter")->text(), "Los enlaces se abren en tu navegador web.");
}

TEST_F(ListView, FeedTextIsShownAsPlainText) {
    fellbrook::MoreAppsFeed feed = feedOf(1);
    // The tags and the ampersand must come through unchanged, neither read as markup nor escaped.
    feed.apps[0].name = QStringLiteral("<b>Bold</b> & <i>co</i>");
    const auto view = viewOf(fellbrook::encodeMoreAppsFeed(feed));
    EXPECT_EQ(column(*view, Qt::DisplayRole).first(), "<b>Bold</b> & <i>co</i>");
    // The delegate paints it; grabbing must not trip over it.
    EXPECT_FALSE(view->grab().isNull());
}

TEST(MoreAppsTiles, UnknownTintsAreBlue) {
    using fellbrook::MoreAppsTiles::tint;
    EXPECT_EQ(tint("blue"), tint("Blue"));
    EXPECT_EQ(tint("blue"), tint("chartreuse"));
    // Without this, a lookup that answered blue for every name would pass.
    EXPECT_NE(tint("red"), tint("blue"));
}

TEST(MoreAppsTiles, EveryTintTheFeedAllowsHasAColourOfItsOwn) {
    const QSet<QString>& names = fellbrook::MoreAppsValidator::allowedTints();
    QSet<QRgb> colours;
    for (const QString& name : names)
        colours.insert(fellbrook::MoreAppsTiles::tint(name).rgb());
    // The set drops equal colours, so the sizes match only if no two names share one. A name added
    // to the feed's list without a colour would get blue and be caught when blue itself is
    // allowed.
    EXPECT_EQ(colours.size(), names.size());
}

} // namespace
