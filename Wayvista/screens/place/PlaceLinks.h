// The addresses the place detail opens: the place in a map program or on the web, and the mail reporting a wrong place.
//
//   placeLinks::open(placeLinks::mapLink(place, placeLinks::desktopHandlesScheme("geo")), model, say);
#pragma once

#include "domain/places/Place.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace wayvista::placeLinks {

// The Info.json key naming the address that receives reports of wrong places.
inline const QString supportAddressKey = QStringLiteral("WayvistaSupportEmail");

// "geo:40.0,-3.5" when a map program takes geo: addresses, else the place on
// the OpenStreetMap web page. Coordinates are the shortest decimals that read
// back as the same numbers, always with a point.
QUrl mapLink(const sitemere::Place& place, bool geoHandlerInstalled);

// mailto:<address>?subject=…&body=… with every part percent-encoded; none
// when no address is given.
std::optional<QUrl> reportMail(const sitemere::Place& place, const std::optional<QString>& supportAddress,
                               const QString& appName, const QString& dataVersion);

// Hands `url` to the desktop's program for it. When none takes it, at once
// or when the desktop answers later, `failed` gets what to tell the person
// (on the GUI thread, while `context` lives).
void open(const QUrl& url, QObject* context, std::function<void(const QString& message)> failed);

// Whether the desktop lists a program for "x-scheme-handler/<scheme>" (from
// the XDG mimeapps.list and mimeinfo.cache files).
bool desktopHandlesScheme(const QString& scheme);

// "Source: National Park Service" for "nps:" ids; our own catalog otherwise.
QString sourceLine(const sitemere::Place& place, const QString& appName);

} // namespace wayvista::placeLinks
