#include "domain/places/Sport.h"

#include "domain/places/League.h"
#include "domain/support/RawValueRanks.h"
#include "domain/support/RawValueTable.h"

#include <iterator>

namespace sitemere::sport {

namespace {

struct Row {
    const char* raw;
    const char* title;
    std::uint32_t colorHex;
    Glyph glyph;
};

// In declaration order.
constexpr Row rows[] = {
    {"baseball", "Baseball", 0xF43F5E, Glyph::baseball},
    {"americanFootball", "Football", 0xFB923C, Glyph::football},
    {"basketball", "Basketball", 0xF472B6, Glyph::basketball},
    {"iceHockey", "Hockey", 0x60A5FA, Glyph::hockey},
    {"soccer", "Soccer", 0xA78BFA, Glyph::soccer},
    {"motorsport", "Motorsport", 0xE2E8F0, Glyph::flag},
};
static_assert(std::size(rows) == allCases.size());

// A value cast from outside the enumeration reads as an empty row.
const Row& row(Sport sport) {
    static constexpr Row none{"", "", 0, Glyph::flag};
    const auto index = static_cast<std::size_t>(sport);
    return index < std::size(rows) ? rows[index] : none;
}

constexpr auto rankOfRow = rawValueRanks(rows);

} // namespace

QString rawValue(Sport sport) {
    return rawvalues::rawValue(rows, sport);
}

int rawValueRank(Sport sport) {
    return rankOf(rankOfRow, sport);
}

std::optional<Sport> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<Sport>(rows, raw);
}

QString title(Sport sport) {
    return rawvalues::title(rows, sport);
}
std::uint32_t colorHex(Sport sport) {
    return row(sport).colorHex;
}
Glyph glyph(Sport sport) {
    return row(sport).glyph;
}

std::vector<League> leagues(Sport sport) {
    std::vector<League> result;
    for (League league : league::allCases) {
        if (league::sport(league) == sport)
            result.push_back(league);
    }
    return result;
}

} // namespace sitemere::sport
