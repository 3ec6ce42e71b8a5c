#include "domain/seasons/SeasonLaunch.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace sitemere {
namespace {

std::optional<QDate> isoDay(const QString& text) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

SeasonLaunch SeasonLaunch::parse(const std::optional<QString>& seasonText, const std::optional<QString>& dateText,
                                 const QTimeZone& timeZone) {
    SeasonLaunch launch;
    if (seasonText) {
        const QString lower = seasonText->toLower();
        if (lower == QLatin1String("none") || lower == QLatin1String("off"))
            launch.season = SeasonOverride::off();
        else if (const auto season = season::fromRawValue(lower))
            launch.season = SeasonOverride::force(*season);
    }
    if (dateText)
        launch.date = parseDate(*dateText, timeZone);
    return launch;
}

std::optional<Date> SeasonLaunch::parseDate(const QString& text, const QTimeZone& timeZone) {
    const QTimeZone zone = timeZone.isValid() ? timeZone : QTimeZone::utc();

    const qsizetype separator = text.indexOf(QLatin1Char('T'));
    if (separator >= 0) {
        const auto day = isoDay(text.left(separator));
        const QTime time = QTime::fromString(text.mid(separator + 1), QStringLiteral("HH:mm"));
        if (!day || !time.isValid())
            return std::nullopt;
        const QDateTime moment(*day, time, zone);
        if (!moment.isValid())
            return std::nullopt;
        return Date::fromDateTime(moment);
    }

    const auto day = isoDay(text);
    if (!day)
        return std::nullopt;
    const QDateTime midnight = day->startOfDay(zone);
    if (!midnight.isValid())
        return std::nullopt;
    constexpr double twelveHours = 43200;
    return Date::fromDateTime(midnight).addingSeconds(twelveHours);
}

} // namespace sitemere
