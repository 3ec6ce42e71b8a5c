/*
 * Answers colour and name lookups from one constant table, walked from the top. Lookups by colour
 * share a helper that falls back to a fixed row, while a lookup by name can fail and then gives
 * nullopt.
 */
#include "platform/look/SystemColors.h"

namespace platform::look {

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

// Both shades have the same type, so swapping their columns in a row would compile and quietly
// exchange text and tile colours.
struct TintEntry {
    SystemColor color;
    const char16_t* name;
    Rgb bright;
    Rgb tile;
};

constexpr TintEntry tintTable[] = {
    {SystemColor::red, u"red", {255, 69, 58}, {255, 69, 58}},
    {SystemColor::orange, u"orange", {255, 159, 10}, {255, 149, 0}},
    {SystemColor::yellow, u"yellow", {255, 214, 10}, {230, 184, 0}},
    {SystemColor::green, u"green", {48, 209, 88}, {52, 199, 89}},
    {SystemColor::mint, u"mint", {102, 212, 207}, {0, 190, 175}},
    {SystemColor::teal, u"teal", {64, 200, 224}, {48, 176, 199}},
    {SystemColor::cyan, u"cyan", {100, 210, 255}, {50, 173, 230}},
    {SystemColor::blue, u"blue", {10, 132, 255}, {10, 132, 255}},
    {SystemColor::indigo, u"indigo", {94, 92, 230}, {88, 86, 214}},
    {SystemColor::purple, u"purple", {191, 90, 242}, {175, 82, 222}},
    {SystemColor::pink, u"pink", {255, 55, 95}, {255, 45, 85}},
    {SystemColor::brown, u"brown", {172, 142, 104}, {162, 132, 94}},
    {SystemColor::gray, u"gray", {142, 142, 147}, {142, 142, 147}},
};

const TintEntry& entry(SystemColor color) {
    for (const TintEntry& candidate : tintTable) {
        if (candidate.color == color)
            return candidate;
    }
    // Row 7, counted from zero, is blue: the fallback for a value that has no row. Adding or
    // removing a row above it changes the fallback.
    return tintTable[7];
}

QColor opaque(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

QColor systemColor(SystemColor color) {
    return opaque(entry(color).bright);
}

QColor systemTileColor(SystemColor color) {
    return opaque(entry(color).tile);
}

QStringView systemColorName(SystemColor color) {
    // The view points at a string literal in the table, so it stays valid as long as the program
    // runs.
    return QStringView(entry(color).name);
}

std::optional<SystemColor> systemColorNamed(QStringView name) {
    for (const TintEntry& candidate : tintTable) {
        if (name == QStringView(candidate.name))
            return candidate.color;
    }
    return std::nullopt;
}

} // namespace platform::look
