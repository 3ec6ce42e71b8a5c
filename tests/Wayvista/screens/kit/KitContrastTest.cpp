// Every colour the kit writes words in stands out from what it writes them on: at least 4.5:1, as the window's dark look draws them.
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FilledCard.h"
#include "platform/look/DarkPalette.h"

#include <QColor>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace wayvista;

namespace {

// Undoes the sRGB transfer curve, linear near black and a power above it, because luminance is a
// weighted sum of linear light.
double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// `top` as drawn over the opaque `under`.
QColor over(const QColor& top, const QColor& under) {
    // Plain source-over mixing, whose result is opaque. At alpha 0.06 a channel of 1 over 0 gives
    // 0.06.
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

// Translucent text is flattened onto the background first, since its bare colour is not what
// reaches the screen. The background itself must be opaque, as its alpha is ignored. Dividing the
// larger by the smaller makes the order of light and dark irrelevant: white on black is 1.05 /
// 0.05 = 21.
double contrast(const QColor& text, const QColor& background) {
    const double a = luminance(over(text, background)) + 0.05;
    const double b = luminance(background) + 0.05;
    return a > b ? a / b : b / a;
}

} // namespace

TEST(KitContrast, EveryTextColourStandsOutFromEveryBackgroundItIsWrittenOn) {
    const QPalette palette = platform::look::darkPalette(kit::brandAccent());
    const QColor window = palette.color(QPalette::Window);
    const QColor field = palette.color(QPalette::Base);
    // The section, card and badge fills are flattened over the window here, because contrast()
    // needs opaque backgrounds.
    const QColor section = over(kit::withOpacity(palette.color(QPalette::WindowText), 0.06), window);
    const QColor card = over(kit::FilledCard::standardFill, window);
    const QColor badge = over(kit::withOpacity(kit::quaternaryFill(palette), 1.4), window);
    const struct {
        const char* text;
        QColor color;
        // Holds just the backgrounds this colour is checked on, so a new pairing in the kit needs
        // an entry here to be covered. Placeholder text, for one, is not checked on the badge
        // tile.
        std::vector<std::pair<const char*, QColor>> on;
    } uses[] = {
        {"text",
         palette.color(QPalette::WindowText),
         {{"window", window}, {"field", field}, {"form section", section}, {"card", card}, {"badge tile", badge}}},
        {"secondary text",
         kit::secondaryText(palette),
         {{"window", window}, {"field", field}, {"form section", section}, {"card", card}, {"badge tile", badge}}},
        {"placeholder",
         palette.color(QPalette::PlaceholderText),
         {{"window", window}, {"field", field}, {"form section", section}, {"card", card}}},
        {"link", palette.color(QPalette::Link), {{"window", window}, {"field", field}, {"form section", section}}},
        {"note", kit::systemOrange(), {{"window", window}, {"form section", section}, {"card", card}}},
        {"button text", palette.color(QPalette::ButtonText), {{"button", palette.color(QPalette::Button)}}},
        {"chosen text", palette.color(QPalette::HighlightedText), {{"chosen", palette.color(QPalette::Highlight)}}},
    };
    for (const auto& use : uses) {
        // A failure names the pair and its ratio, and the loop goes on to report the remaining
        // pairs.
        for (const auto& [name, background] : use.on)
            EXPECT_GE(contrast(use.color, background), 4.5)
                << use.text << " on " << name << ": " << contrast(use.color, background);
    }
}
