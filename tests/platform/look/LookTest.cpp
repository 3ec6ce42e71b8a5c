/*
 * Pins down the sizes, weights and colours that views take from the look helpers. Text styles are
 * checked as changes to a given font and as an ordered scale of pixel sizes. Tints are checked by
 * a round trip through their names and by comparing the mark shade with the tile shade. The
 * semantic colours are derived from a palette's text colour by changing its opacity alone.
 */
#include "platform/look/SemanticColors.h"
#include "platform/look/SystemColors.h"
#include "platform/look/TextStyles.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using namespace platform::look;

// Only size and weight come from the style; family and italics must survive from the font passed
// in. A weight given as third argument wins over the style's own, so headline drops from DemiBold
// to Normal. font() does the same starting from the application's font.
TEST(TextStyles, SizeAndWeighAViewsOwnFontKeepingItsFamily) {
    QFont base(QStringLiteral("DejaVu Serif"));
    base.setItalic(true);
    const QFont headline = styledFont(base, TextStyle::headline);
    EXPECT_EQ(headline.family(), base.family());
    EXPECT_TRUE(headline.italic());
    EXPECT_EQ(headline.pixelSize(), 14);
    EXPECT_EQ(headline.weight(), QFont::DemiBold);
    EXPECT_EQ(styledFont(base, TextStyle::headline, QFont::Normal).weight(), QFont::Normal);
    EXPECT_EQ(styledFont(base, TextStyle::callout, QFont::Medium).pixelSize(), 13);

    const QFont caption = font(TextStyle::caption2);
    EXPECT_EQ(caption.family(), QGuiApplication::font().family());
    EXPECT_EQ(caption.pixelSize(), pixelSize(TextStyle::caption2));
    EXPECT_EQ(caption.weight(), QFont::Normal);
}

TEST(TextStyles, RunFromLargestToSmallest) {
    // Body is left out because it shares headline's size, which would fail the strict comparison;
    // it is checked on its own below.
    const TextStyle order[] = {TextStyle::largeTitle, TextStyle::title,   TextStyle::title2,   TextStyle::title3,
                               TextStyle::headline,   TextStyle::callout, TextStyle::footnote, TextStyle::caption2};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(pixelSize(order[i]), pixelSize(order[i - 1])) << i;
    EXPECT_EQ(pixelSize(TextStyle::body), pixelSize(TextStyle::headline));
}

TEST(TextStyles, SizedFontRoundsAndNeverVanishes) {
    EXPECT_EQ(sizedFont(QFont(), 17.6).pixelSize(), 18);
    // 0.2 would round to 0, which QFont does not accept as a pixel size, so the result is held at
    // 1 or more.
    EXPECT_EQ(sizedFont(QFont(), 0.2).pixelSize(), 1);
}

TEST(SystemColors, EveryTintIsFoundByItsExactName) {
    // Written out by hand, so a new tint is tested only once it is added here.
    const SystemColor all[] = {SystemColor::red,    SystemColor::orange, SystemColor::yellow, SystemColor::green,
                               SystemColor::mint,   SystemColor::teal,   SystemColor::cyan,   SystemColor::blue,
                               SystemColor::indigo, SystemColor::purple, SystemColor::pink,   SystemColor::brown,
                               SystemColor::gray};
    for (const SystemColor color : all) {
        const QString name = systemColorName(color).toString();
        EXPECT_EQ(systemColorNamed(name), color) << name.toStdString();
        // The lookup is case-sensitive: an upper-case name finds nothing rather than the tint.
        EXPECT_EQ(systemColorNamed(name.toUpper()), std::nullopt) << name.toStdString();
        EXPECT_TRUE(systemColor(color).isValid() && systemColor(color).alpha() == 255);
        EXPECT_TRUE(systemTileColor(color).isValid() && systemTileColor(color).alpha() == 255);
    }
    EXPECT_EQ(systemColorNamed(u"chartreuse"), std::nullopt);
    EXPECT_EQ(systemColorNamed(u""), std::nullopt);
}

TEST(SystemColors, TilesAreNoBrighterThanMarks) {
    // A white symbol sits on a tile: its shade is the deeper one.
    for (const SystemColor color : {SystemColor::orange, SystemColor::yellow, SystemColor::green, SystemColor::pink})
        EXPECT_LT(systemTileColor(color).lightness(), systemColor(color).lightness())
            << systemColorName(color).toString().toStdString();
}

TEST(SemanticColors, FollowThePalettesText) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(200, 100, 50));
    EXPECT_EQ(secondaryText(palette).rgb(), QColor(200, 100, 50).rgb());
    EXPECT_NEAR(secondaryText(palette).alphaF(), 0.7, 0.01);
    EXPECT_NEAR(tertiaryText(palette).alphaF(), 0.3, 0.01);
    EXPECT_NEAR(quaternaryFill(palette).alphaF(), 0.1, 0.01);
    // Opacity multiplies the alpha already there: 128 / 255 is about 0.502, and half of that about
    // 0.251. The tolerance absorbs such rounding.
    EXPECT_NEAR(withOpacity(QColor(0, 0, 0, 128), 0.5).alphaF(), 0.25, 0.01);
    // Factors outside 0 to 1 are clamped, so 3 leaves red opaque and -1 makes it fully
    // transparent.
    EXPECT_EQ(withOpacity(Qt::red, 3).alpha(), 255);
    EXPECT_EQ(withOpacity(Qt::red, -1).alpha(), 0);
}

} // namespace
