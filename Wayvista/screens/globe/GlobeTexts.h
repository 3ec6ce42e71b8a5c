// The words of the globe screen worked out from the app model: title, subtitle, the progress chip's lines and hint, the legend's collections and the show filter's segments.
#pragma once

#include "domain/places/CollectionID.h"
#include "domain/places/PlaceCatalog.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace wayvista {

class AppModel;

namespace globetexts {

// "Cruises" while cruises show; else the focus's title or "Everything".
QString title(const AppModel& model);
// The cruise tally line while cruises show; else "<v> of <t> · <percent>"
// with the locale's grouping.
QString subtitle(const AppModel& model);
// "<v> of <t> visited", grouped.
QString chipLine(const AppModel& model);
// "Complete. Every one.", "Closest new: <name> · <distance>" (needs a
// focus and a home) or "<r> to go" once something is visited and at most
// ten remain; none otherwise.
std::optional<QString> progressHint(const AppModel& model);

// The collections the legend strip names for a focus: a sport's leagues, the
// six sports for all stadiums, for everything the styles catalog places
// really use; none for a single collection.
std::vector<sitemere::CollectionID> legendCollections(const std::optional<sitemere::CollectionID>& focus,
                                                      const sitemere::PlaceCatalog& catalog);

// A picked place as a screen reader first hears of it: "<name>, <state or
// country>, visited" or "..., not visited".
QString pickedPlaceLine(const sitemere::Place& place, const AppModel& model);

// The show filter's segment titles in VisitFilter order.
QStringList filterSegments(bool cruisesShown);
QString filterHelp(bool cruisesShown);

} // namespace globetexts
} // namespace wayvista
