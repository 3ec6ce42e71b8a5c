/*
 * Drives the bar in a real main window with clicks, key presses and resizes, and checks its texts,
 * shortcuts, buttons and notes popover. The fixture opens and activates the window, show() makes
 * an offer and returns the bar the host put there, and the answer to each offer is appended to
 * choices. Web links of the https scheme go to a LinkCatcher, so no browser opens and the tests
 * can read what was requested.
 */
#include "tests/support/LinkCatcher.h"
#include "tests/updates/UpdateFixtures.h"
#include "updates/view/UpdateBannerHost.h"
#include "updates/view/UpdateBannerView.h"
#include "updates/view/UpdateNotesPopover.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace updatestest;
using testsupport::LinkCatcher;
using updates::UpdateBannerAction;
using updates::UpdateBannerChoice;
using updates::UpdateBannerView;

class View : public BannerTest {
  protected:
    void SetUp() override {
        // The base goes first because it sets the language to English, which the expected texts
        // rely on.
        BannerTest::SetUp();
        QDesktopServices::setUrlHandler("https", &links, "open");
        main.setGeometry(0, 0, 1100, 700);
        main.show();
        // The host places the bar in the active window, so main must be active before the first
        // offer.
        QApplication::setActiveWindow(&main);
        settle();
    }
    void TearDown() override {
        // The handler points at links, a member of this fixture, so it must be removed before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler("https");
        BannerTest::TearDown();
    }

    // Choices add up over several offers in one test. Take the returned pointer anew after each
    // call, as an answered offer takes its bar away.
    UpdateBannerView* show(const updates::UpdateOffer& offer) {
        banner->show(offer, [this](UpdateBannerChoice choice) { choices.append(choice); });
        settle();
        return host->bar();
    }
    static QStringList buttonNames(UpdateBannerView* bar) {
        QStringList names;
        // The order of the names is that of this list, not of the layout: the result tells which
        // buttons exist, not where they stand.
        for (auto action : {UpdateBannerAction::whatsNew, UpdateBannerAction::skip, UpdateBannerAction::later,
                            UpdateBannerAction::install})
            if (bar->button(action))
                names << bar->button(action)->objectName();
        return names;
    }

    // The window outlives TearDown(), where the host is reset, so the host is gone before its
    // window is destroyed.
    QMainWindow main;
    LinkCatcher links;
    QList<UpdateBannerChoice> choices;
};

TEST_F(View, ShowsTheHeadlineAndTheButtonsOfTheOffer) {
    UpdateBannerView* bar = show(sampleOffer());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->accessibleName(), "Update available");
    EXPECT_EQ(bar->headlineLabel()->text(), "Wayvista 2.0 is available");
    EXPECT_EQ(bar->installedVersionLabel()->text(), "You have version 1.0.");
    EXPECT_TRUE(bar->installedVersionLabel()->isVisible());
    EXPECT_EQ(buttonNames(bar), (QStringList{"whatsNew", "skip", "later", "install"}));
    EXPECT_EQ(bar->button(UpdateBannerAction::skip)->accessibleName(), "Skip This Version");
    EXPECT_EQ(bar->button(UpdateBannerAction::skip)->accessibleDescription(),
              QStringLiteral("Won\u2019t offer version 2.0 again. Later versions still show here."));
    EXPECT_EQ(bar->button(UpdateBannerAction::later)->toolTip(), "Alt+L");
    // The ampersand marks the mnemonic letter; the accessible names carry the title without it.
    EXPECT_EQ(bar->button(UpdateBannerAction::install)->text(), "&Install");
    EXPECT_EQ(bar->button(UpdateBannerAction::install)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_I));
}

TEST_F(View, AtTheInstallingStageThereIsNoSkipAndItReadsRestart) {
    updates::UpdateOffer offer = sampleOffer();
    offer.stage = updates::UpdateBannerStage::installing;
    UpdateBannerView* bar = show(offer);
    // The sample offer has notes, so whatsNew stays and only skip is missing.
    EXPECT_EQ(buttonNames(bar), (QStringList{"whatsNew", "later", "install"}));
    EXPECT_EQ(bar->button(UpdateBannerAction::install)->accessibleName(), "Restart to Update");
    // The shortcut stays Alt+I even where the title has no "I".
    EXPECT_EQ(bar->button(UpdateBannerAction::install)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_I));
    bar->button(UpdateBannerAction::whatsNew)->click();
    ASSERT_TRUE(bar->notesPopover());
    // The popover has an install button of its own, whose title must follow the stage as the bar's
    // does.
    EXPECT_EQ(bar->notesPopover()->installButton()->text(), "Restart to Update");
}

TEST_F(View, WithoutNotesThereIsNoWhatsNewAndAnHttpsLinkAloneOpensInTheBrowser) {
    updates::UpdateOffer offer = sampleOffer();
    // The sample notes have to go, or whatsNew would be there whatever the link is.
    offer.notes.clear();
    EXPECT_EQ(buttonNames(show(offer)), (QStringList{"skip", "later", "install"}));

    offer.notesURL = QUrl("http://wayvista.example/notes");
    // A plain http link counts as no link, so the button does not appear.
    EXPECT_EQ(buttonNames(show(offer)), (QStringList{"skip", "later", "install"}));

    offer.notesURL = QUrl("https://wayvista.example/notes");
    UpdateBannerView* bar = show(offer);
    bar->button(UpdateBannerAction::whatsNew)->click();
    // With a link but no notes there is nothing to show in a popover, so the click goes straight
    // to the link.
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl("https://wayvista.example/notes")});
    EXPECT_FALSE(bar->notesPopover());
}

TEST_F(View, TheNotesPopoverClosesOnEscapeAndInstallsOnReturn) {
    updates::UpdateOffer offer = sampleOffer();
    // The view has to show text literally: the tags must appear as typed and not turn into bold
    // type.
    offer.notes = QStringLiteral("<b>Bold</b> stays as typed");
    offer.notesURL = QUrl("https://wayvista.example/notes");
    UpdateBannerView* bar = show(offer);
    bar->button(UpdateBannerAction::whatsNew)->click();
    auto* popover = bar->notesPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->notesView()->toPlainText(), "<b>Bold</b> stays as typed");
    ASSERT_TRUE(popover->openLinkButton());
    popover->openLinkButton()->click();
    EXPECT_EQ(links.opened.size(), 1);
    EXPECT_TRUE(popover->isVisible());

    // Escape closes only the popover. The offer stays open and no choice is reported, so
    // dismissing the notes is not taken for "later".
    QTest::keyClick(popover, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bar->notesPopover());
    EXPECT_TRUE(banner->offer());
    EXPECT_TRUE(choices.isEmpty());

    bar->button(UpdateBannerAction::whatsNew)->click();
    // Fetched again because the bar gave up the earlier popover when it closed.
    popover = bar->notesPopover();
    ASSERT_TRUE(popover);
    // Return answers the offer itself, once, and so ends it along with the popover.
    QTest::keyClick(popover, Qt::Key_Return);
    settle();
    EXPECT_EQ(choices, QList<UpdateBannerChoice>{UpdateBannerChoice::install});
    EXPECT_FALSE(banner->offer());
}

// Key events from QTest reach no shortcut on the offscreen platform: the
// shortcuts are checked as set, and the buttons pressed.
TEST_F(View, EachButtonHasItsAltLetterAndAnswersItsChoice) {
    UpdateBannerView* bar = show(sampleOffer());
    QPushButton* later = bar->button(UpdateBannerAction::later);
    EXPECT_EQ(later->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_EQ(bar->button(UpdateBannerAction::whatsNew)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    EXPECT_EQ(bar->button(UpdateBannerAction::skip)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
    later->click();
    settle();
    EXPECT_EQ(choices, QList<UpdateBannerChoice>{UpdateBannerChoice::later});
    // "Later" ended the first offer, so trying another button needs a new offer and its new bar.
    bar = show(sampleOffer());
    bar->button(UpdateBannerAction::skip)->click();
    settle();
    // The list already holds the earlier "later", so only its last entry belongs to this click.
    EXPECT_EQ(choices.back(), UpdateBannerChoice::skip);
    EXPECT_EQ(badge.label(), std::nullopt);
}

TEST_F(View, TheHeadlineShortensInANarrowWindow) {
    UpdateBannerView* bar = show(sampleOffer());
    // The bar gives way in two steps: at 700 the installed version is hidden and the headline
    // stays whole, at 480 the headline shrinks to the version. Both widths are above the minimum
    // of 360, so the window keeps its bar.
    main.resize(700, 400);
    settle();
    EXPECT_FALSE(bar->installedVersionLabel()->isVisible());
    EXPECT_EQ(bar->headlineLabel()->text(), "Wayvista 2.0 is available");
    main.resize(480, 400);
    settle();
    EXPECT_EQ(bar->headlineLabel()->text(), "Version 2.0");
    main.resize(1100, 700);
    settle();
    // Hiding depends on the current width alone, so widening the window brings the text back.
    EXPECT_TRUE(bar->installedVersionLabel()->isVisible());
}

TEST_F(View, SpeaksSpanish) {
    // Set after SetUp() chose English and before the bar is made; the next test's SetUp() switches
    // back.
    updates::UpdateStrings::setLanguageForTesting(QStringLiteral("es"));
    UpdateBannerView* bar = show(sampleOffer());
    EXPECT_EQ(bar->headlineLabel()->text(), QStringLiteral("Wayvista 2.0 está disponible"));
    EXPECT_EQ(bar->button(UpdateBannerAction::later)->accessibleName(), QStringLiteral("Más tarde"));
    // The Spanish title has no "L", yet the shortcut stays Alt+L: the letters belong to the action
    // and not to its translated title.
    EXPECT_EQ(bar->button(UpdateBannerAction::later)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
}

} // namespace
