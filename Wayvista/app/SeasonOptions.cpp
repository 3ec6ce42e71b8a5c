/*
 * Recognises the two season options and reads their values into a SeasonLaunch. Each option writes
 * only its own field and leaves it alone on failure, so both can be given, in either order, and
 * add up.
 */
#include "Wayvista/app/SeasonOptions.h"

#include <QStringList>

namespace wayvista::seasonOptions {

namespace {
const QLatin1String seasonOption("--season");
const QLatin1String dateOption("--season-date");
} // namespace

bool isSeasonOption(const QString& argument) {
    return argument == seasonOption || argument == dateOption;
}

bool read(const QString& argument, const QString& value, const QTimeZone& zone, sitemere::SeasonLaunch& launch,
          QString* error) {
    if (argument == seasonOption) {
        // Parsed without a date, since only the season is wanted. A result of kind none counts as
        // an unknown name, and the message then lists the names from allCases, so it follows the
        // enum.
        const sitemere::SeasonLaunch parsed = sitemere::SeasonLaunch::parse(value, std::nullopt, zone);
        if (parsed.season.kind == sitemere::SeasonOverride::Kind::none) {
            QStringList names;
            for (const sitemere::Season season : sitemere::season::allCases)
                names << sitemere::season::rawValue(season);
            *error = QStringLiteral("--season takes one of %1 or off, not \"%2\".")
                         .arg(names.join(QStringLiteral(", ")), value);
            return false;
        }
        launch.season = parsed.season;
        return true;
    }
    const auto date = sitemere::SeasonLaunch::parseDate(value, zone);
    if (!date) {
        *error = QStringLiteral("--season-date takes a local date as yyyy-MM-dd or yyyy-MM-ddTHH:mm, not \"%1\".")
                     .arg(value);
        return false;
    }
    // The date is read in the caller's zone and stored as a moment; the season stays as it was.
    launch.date = date;
    return true;
}

} // namespace wayvista::seasonOptions
