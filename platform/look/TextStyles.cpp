/*
 * Turns a text style into a font by looking up its pixel size and weight in a constant table and
 * writing both onto a base font. The family and other traits come from that base.
 */
#include "platform/look/TextStyles.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace platform::look {

namespace {

struct StyleEntry {
    TextStyle style;
    int pixels;
    QFont::Weight weight;
};

// Tuned for desktop reading distance; body text matches the usual 14 px UI
// font of Linux desktops.
constexpr StyleEntry styleTable[] = {
    {TextStyle::largeTitle, 28, QFont::Bold},   {TextStyle::title, 22, QFont::Bold},
    {TextStyle::title2, 18, QFont::DemiBold},   {TextStyle::title3, 16, QFont::DemiBold},
    {TextStyle::headline, 14, QFont::DemiBold}, {TextStyle::body, 14, QFont::Normal},
    {TextStyle::callout, 13, QFont::Normal},    {TextStyle::subheadline, 13, QFont::Normal},
    {TextStyle::footnote, 12, QFont::Normal},   {TextStyle::caption, 12, QFont::Normal},
    {TextStyle::caption2, 11, QFont::Normal},
};

const StyleEntry& entry(TextStyle style) {
    for (const StyleEntry& candidate : styleTable) {
        if (candidate.style == style)
            return candidate;
    }
    // Row 5, counted from zero, is body, the fallback for a style without a row; reordering the
    // table would change it.
    return styleTable[5];
}

} // namespace

int pixelSize(TextStyle style) {
    return entry(style).pixels;
}

QFont font(TextStyle style, std::optional<QFont::Weight> weight) {
    // The application font is read on each call, so a font made earlier does not follow a later
    // change.
    return styledFont(QGuiApplication::font(), style, weight);
}

QFont styledFont(QFont base, TextStyle style, std::optional<QFont::Weight> weight) {
    const StyleEntry& chosen = entry(style);
    base.setPixelSize(chosen.pixels);
    base.setWeight(weight.value_or(chosen.weight));
    return base;
}

QFont sizedFont(QFont base, double pixels) {
    // Rounds to the nearest whole pixel, 12.6 to 13, and never goes below 1, because QFont rejects
    // a pixel size of zero: 0.3 rounds to 0 and becomes 1.
    base.setPixelSize(std::max(1, int(std::lround(pixels))));
    return base;
}

} // namespace platform::look
