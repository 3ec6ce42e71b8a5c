// The texts of the photo scan's results: the summary, what was left out, a place's detail line and a region's title and detail.
#pragma once

#include "domain/photos/PhotoMatch.h"

#include <QString>

#include <functional>

namespace wayvista::photoscantexts {

// "1,204 photos read, 873 with a location. 5 places found (2 already on your
// globe)." `newPlaces` is how many of the result's places are not visited yet.
QString summary(const sitemere::PhotoMatch::Result& result, int newPlaces);

// "2 folders could not be opened, so their photos were skipped. The first:"
// and the folder's path on a line of its own (after QChar::LineSeparator).
QString unopenedFolders(int count, const QString& firstFolder);
// "3 photos could not be read, so they were left out. The first is in:" and
// the path of its folder on a line of its own.
QString unreadablePhotos(int count, const QString& firstFolder);

// "First seen Jun 1, 2024 · 3 photos · 0.2 km away · London, United Kingdom";
// `distance` formats kilometres in the user's unit.
QString placeDetails(const sitemere::PhotoMatch::PlaceHit& hit, const std::function<QString(double)>& distance);

// A country by the locale's name for its code, a state with its country's
// name (or code) after it.
QString regionTitle(const sitemere::GeoRegion& region);
QString regionDetails(const sitemere::PhotoMatch::RegionHit& hit);

} // namespace wayvista::photoscantexts
