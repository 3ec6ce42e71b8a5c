/*
 * Builds the values that describe a sheet and derives a text id from them. Each factory sets the
 * kind and the fields that belong to it and leaves the rest at their defaults, so leftovers cannot
 * disturb the member-by-member comparison. id() then picks the fields to read by kind, with a
 * prefix that keeps a cruise and the editor of the same cruise apart.
 */
#include "Wayvista/model/AppSheet.h"

#include <charconv>
#include <cmath>

namespace wayvista {

QString shortestDecimal(double value) {
    // Fixed notation keeps the point in every finite value; the shortest form
    // of each double is unique, which is all the id needs.
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars fails only when the buffer is too small, and a double in fixed notation needs fewer
    // than 400 characters, so this is a mere fallback.
    if (written.ec != std::errc())
        return QString::number(value, 'g', 17);
    // to_chars writes no terminating zero, so the length has to come from the returned end
    // pointer.
    QString text = QString::fromLatin1(buffer, int(written.ptr - buffer));
    // Whole numbers come out without a point: 2 is written as "2" and becomes "2.0", while 48.5 is
    // left alone. Infinity and NaN get no suffix.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// QUuid writes its hex digits in lower case, hence the conversion.
QString uuidString(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

AppSheet AppSheet::localMap(const sitemere::GeoPoint& center, const QString& title, const QString& placeID) {
    AppSheet sheet{Kind::localMap};
    sheet.center = center;
    sheet.title = title;
    sheet.placeID = placeID;
    return sheet;
}

// The order of the ids matters, because id() is built from the first one.
AppSheet AppSheet::cluster(std::vector<QString> ids) {
    AppSheet sheet{Kind::cluster};
    sheet.ids = std::move(ids);
    return sheet;
}

AppSheet AppSheet::place(const QString& placeID) {
    AppSheet sheet{Kind::place};
    sheet.placeID = placeID;
    return sheet;
}

// An empty cruiseID is kept as it is, and id() turns it into "new".
AppSheet AppSheet::cruiseEditor(const std::optional<QUuid>& cruiseID) {
    AppSheet sheet{Kind::cruiseEditor};
    sheet.cruiseID = cruiseID;
    return sheet;
}

AppSheet AppSheet::cruise(const QUuid& cruiseID) {
    AppSheet sheet{Kind::cruise};
    sheet.cruiseID = cruiseID;
    return sheet;
}

QString AppSheet::id() const {
    switch (kind) {
    case Kind::localMap:
        return QStringLiteral("map.") + shortestDecimal(center.latitude) + QLatin1Char(',') +
               shortestDecimal(center.longitude);
    case Kind::cluster:
        // Calling front() on an empty vector is undefined, so an empty cluster gives just the
        // prefix.
        return QStringLiteral("cluster.") + (ids.empty() ? QString() : ids.front());
    case Kind::place:
        return QStringLiteral("place.") + placeID;
    case Kind::cruiseEditor:
        return QStringLiteral("cruiseEditor.") + (cruiseID ? uuidString(*cruiseID) : QStringLiteral("new"));
    case Kind::cruise:
        return QStringLiteral("cruise.") + (cruiseID ? uuidString(*cruiseID) : QString());
    case Kind::share:
        return QStringLiteral("share");
    case Kind::recap:
        return QStringLiteral("recap");
    case Kind::badges:
        return QStringLiteral("badges");
    case Kind::bucket:
        return QStringLiteral("bucket");
    case Kind::settings:
        return QStringLiteral("settings");
    case Kind::sources:
        return QStringLiteral("sources");
    case Kind::checkIn:
        return QStringLiteral("checkIn");
    case Kind::photoScan:
        return QStringLiteral("photoScan");
    }
    // Reached only if kind holds a value that is none of the enumerators. The switch has no
    // default case, so compilers can warn when a new Kind lacks an id.
    return {};
}

} // namespace wayvista
