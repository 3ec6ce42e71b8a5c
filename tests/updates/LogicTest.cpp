/*
 * Checks the decisions behind the update bar on plain values, with no window or application
 * object. The first group covers which window may carry the bar, whether an update goes to the bar
 * at all, which buttons it shows and when the badge may be touched. The second covers turning
 * release notes into plain text, where the format chooses between stripping markup and mere
 * trimming, and character references are decoded.
 */
#include "updates/logic/ReleaseNotes.h"
#include "updates/logic/UpdateBannerLogic.h"

#include <gtest/gtest.h>

namespace {

using namespace updates;
namespace L = updates::UpdateBannerLogic;

// An eligible candidate that is neither key nor main; fields not set here keep their defaults.
// Tests change single fields, so a different result can be traced to that change.
UpdateWindowCandidate window(qint64 id) {
    UpdateWindowCandidate candidate;
    candidate.id = id;
    candidate.isVisible = true;
    candidate.canBecomeMain = true;
    candidate.width = 800;
    candidate.height = 600;
    return candidate;
}

TEST(UpdateBannerLogic, EligibleWindowsAreOrdinaryVisibleAndLargeEnough) {
    // The limits are inclusive: 360 x 160 passes, while a width of 359.5 or a height of 159 fails.
    UpdateWindowCandidate exact = window(1);
    exact.width = 360;
    exact.height = 160;
    EXPECT_TRUE(L::isEligible(exact));
    // Each entry breaks exactly one condition.
    const std::function<void(UpdateWindowCandidate&)> spoilers[] = {
        [](auto& w) { w.width = 359.5; },          [](auto& w) { w.height = 159; },
        [](auto& w) { w.isVisible = false; },      [](auto& w) { w.isMiniaturized = true; },
        [](auto& w) { w.canBecomeMain = false; },  [](auto& w) { w.isNormalLevel = false; },
        [](auto& w) { w.isSheet = true; },         [](auto& w) { w.isPanel = true; },
        [](auto& w) { w.isUpdaterWindow = true; },
    };
    for (const auto& spoil : spoilers) {
        // A new candidate for each pass keeps the breaks from adding up. It is made key to show
        // that being key does not make up for a failed condition.
        UpdateWindowCandidate candidate = window(1);
        candidate.isKey = true;
        spoil(candidate);
        EXPECT_FALSE(L::isEligible(candidate));
    }
    // Being main already makes up for canBecomeMain being false. A missing title bar does not
    // matter here; it only affects placement.
    UpdateWindowCandidate mainOnly = window(1);
    mainOnly.canBecomeMain = false;
    mainOnly.isMain = true;
    mainOnly.hasTitleBar = false;
    EXPECT_TRUE(L::isEligible(mainOnly));
}

TEST(UpdateBannerLogic, PicksTheKeyThenTheMainThenTheFrontmostWindow) {
    EXPECT_EQ(L::pickWindow({}), std::nullopt);
    UpdateWindowCandidate panel = window(1);
    panel.isPanel = true;
    panel.isKey = true;
    UpdateWindowCandidate main = window(2);
    main.isMain = true;
    UpdateWindowCandidate key = window(3);
    key.isKey = true;
    EXPECT_EQ(L::pickWindow({panel}), std::nullopt);
    // Eligibility comes before rank: the panel is key and first in the list but is passed over,
    // and window 3 wins although it comes last.
    EXPECT_EQ(L::pickWindow({panel, window(4), main, key}), 3);
    EXPECT_EQ(L::pickWindow({panel, window(4), main}), 2);
    // With no key or main window the first eligible entry wins, so callers must list windows from
    // front to back.
    EXPECT_EQ(L::pickWindow({panel, window(4), window(5)}), 4);
}

TEST(UpdateBannerLogic, OnlyAnOrdinaryBackgroundUpdateGoesToTheBar) {
    EXPECT_EQ(L::route(false, false, false, true, true), UpdateBannerRoute::banner);
    // The five bits run through all 32 combinations. Only mask 24, enabled (8) plus window (16)
    // with the other three clear, leads to the banner; 25 adds the user flag and falls back to
    // standard.
    for (int mask = 0; mask < 32; ++mask) {
        const bool user = mask & 1, critical = mask & 2, info = mask & 4, enabled = mask & 8, window = mask & 16;
        const auto expected = (!user && !critical && !info && enabled && window) ? UpdateBannerRoute::banner
                                                                                 : UpdateBannerRoute::standard;
        EXPECT_EQ(L::route(user, critical, info, enabled, window), expected) << mask;
    }
    EXPECT_EQ(L::placement(true), UpdateBannerPlacement::titlebarAccessory);
    EXPECT_EQ(L::placement(false), UpdateBannerPlacement::overlay);
}

TEST(UpdateBannerLogic, ButtonsFollowTheStageAndTheNotes) {
    using A = UpdateBannerAction;
    using S = UpdateBannerStage;
    // The vectors compare in order, so the sequence of buttons is checked too. Notes add whatsNew
    // at the front, and the installing stage drops skip.
    EXPECT_EQ(L::actions(S::notDownloaded, true), (QVector<A>{A::whatsNew, A::skip, A::later, A::install}));
    EXPECT_EQ(L::actions(S::downloaded, false), (QVector<A>{A::skip, A::later, A::install}));
    EXPECT_EQ(L::actions(S::installing, true), (QVector<A>{A::whatsNew, A::later, A::install}));
    EXPECT_EQ(L::actions(S::installing, false), (QVector<A>{A::later, A::install}));
}

TEST(UpdateBannerLogic, TheBadgeLeavesOtherLabelsAlone) {
    // The result is the label to set, and nullopt means leave the badge as it is. No label, an
    // empty one or the bar's own "1" gives "1", while a foreign "3" is kept.
    EXPECT_EQ(L::dockBadgeLabel(std::nullopt), QStringLiteral("1"));
    EXPECT_EQ(L::dockBadgeLabel(QString()), QStringLiteral("1"));
    EXPECT_EQ(L::dockBadgeLabel(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(L::dockBadgeLabel(QStringLiteral("3")), std::nullopt);
    // Clearing needs both the label "1" and a true flag; either one alone leaves the badge
    // untouched.
    EXPECT_FALSE(L::shouldClearDockBadge(std::nullopt, true));
    EXPECT_FALSE(L::shouldClearDockBadge(QStringLiteral("1"), false));
    EXPECT_FALSE(L::shouldClearDockBadge(QStringLiteral("2"), true));
    EXPECT_TRUE(L::shouldClearDockBadge(QStringLiteral("1"), true));
}

TEST(ReleaseNotes, HtmlBecomesPlainLines) {
    const auto html = [](const char* notes) {
        return L::plainReleaseNotes(QString::fromUtf8(notes), QStringLiteral("html"));
    };
    // The end of the paragraph and of each item breaks the line, each item gains a bullet, and the
    // break after the last item is trimmed.
    EXPECT_EQ(html("<p>Fixes</p><ul><li>One</li><li>Two &amp; three</li></ul>"),
              QStringLiteral("Fixes\n\u2022 One\n\u2022 Two & three"));
    // Script and style elements go together with their contents, in any letter case and across
    // line breaks. Removing only the tags would leave code in the notes.
    EXPECT_EQ(html("<SCRIPT>x()</SCRIPT>Text"), "Text");
    EXPECT_EQ(html("<style type=\"x\">a{}\n</style><script>1</SCRIPT>Kept"), "Kept");
    // A run of blanks becomes one ordinary space, whether the no-break spaces come as references
    // or as characters.
    EXPECT_EQ(html("a&nbsp;&nbsp;b"), "a b");
    EXPECT_EQ(html("a\u00A0\u00A0\tb"), "a b");
    for (const char* br : {"a<br/>b", "a<BR>b", "a<br />b"})
        EXPECT_EQ(html(br), "a\nb") << br;
    // Markup without any text comes out empty, with no stray blanks or line breaks.
    EXPECT_EQ(html("<div> <b> </b> </div>\n\n<p></p>"), "");
    // The CDATA wrapper is removed first and the markup inside is still stripped.
    EXPECT_EQ(html("<![CDATA[<p>Inside</p>]]>"), "Inside");
    EXPECT_EQ(html("<h2>Title</h2>Body"), "Title\nBody");
    // A carriage return is not a blank: it stays at the end of its line.
    EXPECT_EQ(html("one\r\ntwo"), "one\r\ntwo");
}

TEST(ReleaseNotes, TheFormatDecidesBetweenHtmlAndPlainText) {
    const QString padded = QStringLiteral("  \nFixes  \n");
    EXPECT_EQ(L::plainReleaseNotes(padded, QStringLiteral("plain-text")), "Fixes");
    // A missing format is treated as plain text: outer blanks are trimmed and tags stay as typed.
    // Only "html", in any letter case, strips them.
    EXPECT_EQ(L::plainReleaseNotes(padded, std::nullopt), "Fixes");
    EXPECT_EQ(L::plainReleaseNotes(QStringLiteral(" <b>x</b> "), QStringLiteral("text")), "<b>x</b>");
    EXPECT_EQ(L::plainReleaseNotes(QStringLiteral("<b>x</b>"), QStringLiteral("HTML")), "x");
    EXPECT_EQ(L::plainReleaseNotes(std::nullopt, QStringLiteral("html")), "");
    EXPECT_EQ(L::plainReleaseNotes(QString(), QStringLiteral("text")), "");
}

TEST(ReleaseNotes, DecodesCharacterReferences) {
    struct Case {
        const char* in;
        QString out;
    };
    // References that are malformed, unknown or name no valid character stay as typed: a capital
    // X, a hex digit in a decimal number, a surrogate, a value above 10FFFF or one too large to
    // hold. Zero becomes the replacement character. Decoding is a single pass, so "&amp;quot;"
    // yields "&quot;" and not a quotation mark.
    const Case cases[] = {
        {"&#x41;", "A"},
        {"&#65;", "A"},
        {"&#X41;", "&#X41;"},
        {"&#4A;", "&#4A;"},
        {"&#xD800;", "&#xD800;"},
        {"&#x110000;", "&#x110000;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#0;", QStringLiteral("\uFFFD")},
        {"&#x1F30D;", QStringLiteral("\U0001F30D")},
        {"&amp;quot;", "&quot;"},
        {"&amp;#65;", "&#65;"},
        {"&lt;b&gt; &rsquo;&hellip;", QStringLiteral("<b> \u2019\u2026")},
        {"&nbsp;", " "},
        {"&unknown;", "&unknown;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::decodeEntities(QString::fromUtf8(c.in)), c.out) << c.in;
}

} // namespace
