// A season and a date chosen when the program starts, to look at a scene on any day.
#pragma once

#include "domain/seasons/Season.h"
#include "domain/support/Date.h"

#include <QString>
#include <QTimeZone>

#include <optional>

namespace sitemere {

// A season and a date chosen when the program starts, to look at a scene on
// any day. The application starts with neither.
struct SeasonLaunch {
    SeasonOverride season;
    std::optional<Date> date;

    // "none" or "off" (any case) force the scenes off; a season's raw value
    // (any case) forces that season; anything else leaves no override.
    static SeasonLaunch parse(const std::optional<QString>& seasonText, const std::optional<QString>& dateText,
                              const QTimeZone& timeZone);
    // "yyyy-MM-ddTHH:mm" gives that minute, "yyyy-MM-dd" noon of that day
    // (midnight plus twelve hours), in the given zone; anything else none.
    static std::optional<Date> parseDate(const QString& text, const QTimeZone& timeZone);

    bool operator==(const SeasonLaunch&) const = default;
};

} // namespace sitemere
