/*
 * Builds the addresses a catalog place can be opened or reported with, and passes a finished
 * address to the desktop. A caller asks desktopHandlesScheme whether a program is registered for a
 * scheme, gives that answer to mapLink, and sends the resulting URL through open. The functions
 * keep no state between calls, so a program installed while the app runs is found at the next
 * query. Coordinates go through shortestDecimal for both kinds of map link.
 */
#include "Wayvista/screens/place/PlaceLinks.h"

#include "Wayvista/model/AppSheet.h"
#include "platform/share/DesktopOpening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrlQuery>

namespace wayvista::placeLinks {

namespace {

QString coordinates(const sitemere::Place& place) {
    return shortestDecimal(place.latitude) + QLatin1Char(',') + shortestDecimal(place.longitude);
}

// A query whose values encode every reserved character, "+" included, so a
// name like "Fish & Chips #1 + Co" arrives whole.
QString encodedQuery(const std::vector<std::pair<QString, QString>>& items) {
    // Keys and values are encoded before they are joined, so the bare "=" and "&" in the result
    // are separators. A value "A & B" becomes "A%20%26%20B".
    QStringList parts;
    for (const auto& [key, value] : items) {
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return parts.join(QLatin1Char('&'));
}

bool fileListsScheme(const QString& path, const QString& mimeType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // An entry with nothing after the "=" names no program and does not count. For
        // "x-scheme-handler/geo", 20 characters long, the trimmed line must have at least 22.
        if (line.startsWith(mimeType + QLatin1Char('=')) && line.size() > mimeType.size() + 1)
            return true;
    }
    return false;
}

} // namespace

QUrl mapLink(const sitemere::Place& place, bool geoHandlerInstalled) {
    if (geoHandlerInstalled)
        return QUrl(QStringLiteral("geo:") + coordinates(place));
    QUrl url(QStringLiteral("https://www.openstreetmap.org/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mlat"), shortestDecimal(place.latitude));
    query.addQueryItem(QStringLiteral("mlon"), shortestDecimal(place.longitude));
    url.setQuery(query);
    // The query items place the marker, while the fragment sets zoom and centre. Without the
    // fragment the link would not say how close to show the place.
    url.setFragment(
        QStringLiteral("map=12/%1/%2").arg(shortestDecimal(place.latitude), shortestDecimal(place.longitude)));
    return url;
}

std::optional<QUrl> reportMail(const sitemere::Place& place, const std::optional<QString>& supportAddress,
                               const QString& appName, const QString& dataVersion) {
    // A "?" ends the address part of a mailto link and begins its fields, so an address containing
    // one is turned down like a blank one.
    if (!supportAddress || supportAddress->trimmed().isEmpty() || supportAddress->contains(QLatin1Char('?')))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportAddress->trimmed());
    const QString subject = appName + QStringLiteral(": wrong place \u2013 ") + place.name;
    // One arg call with three values fills the markers in a single pass, so a place name
    // containing "%2" is not itself filled in.
    const QString body = QStringLiteral("Place: %1 (%2)\nData version: %3\n\n"
                                        "What's wrong (closed, moved, wrong team or location):\n\n")
                             .arg(place.name, place.id, dataVersion);
    // The query is already percent-encoded. Decoded mode would encode the percent signs again,
    // turning "%20" into "%2520".
    url.setQuery(encodedQuery({{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}}),
                 QUrl::StrictMode);
    return url;
}

void open(const QUrl& url, QObject* context, std::function<void(const QString& message)> failed) {
    const QString message =
        url.scheme() == QLatin1String("mailto")
            ? QCoreApplication::translate("wayvista::placeLinks", "No mail program could be started on this computer.")
            : QCoreApplication::translate("wayvista::placeLinks",
                                          "No program to open the map was found on this computer.");
    // Holds its own copies of the callback and message, because the desktop may answer after open
    // has returned. An empty callback is allowed and nothing is told.
    const auto say = [failed = std::move(failed), message] {
        if (failed)
            failed(message);
    };
    if (!platform::share::openWithDesktop(url, context, say))
        say();
}

bool desktopHandlesScheme(const QString& scheme) {
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme;
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        files << QDir(dir).filePath(QStringLiteral("applications/mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("applications/mimeinfo.cache"));
    }
    // One listing is enough, so the order of the files does not change the answer. A file that is
    // absent or unreadable counts as listing nothing.
    for (const QString& file : files) {
        if (fileListsScheme(file, mimeType))
            return true;
    }
    return false;
}

QString sourceLine(const sitemere::Place& place, const QString& appName) {
    if (place.id.startsWith(QStringLiteral("nps:")))
        return QCoreApplication::translate("wayvista::placeLinks", "Source: National Park Service");
    return QCoreApplication::translate("wayvista::placeLinks",
                                       "Source: the %1 catalog, checked against GeoNames and Natural Earth")
        .arg(appName);
}

} // namespace wayvista::placeLinks
