/*
 * Turns the present state of the app model into the words the globe screen shows. No state is kept
 * between calls, so a caller has to ask again once the model changes. The title and subtitle look
 * first at whether cruises are shown and only then at the focused collection, while the chip line
 * and the hint start from the focus's progress. The legend needs only a focus and the catalog, not
 * the model.
 */
#include "Wayvista/screens/globe/GlobeTexts.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/SearchRow.h"

#include <QCoreApplication>

namespace wayvista::globetexts {

namespace {
// Joined on outside the translated text, so a translation neither contains it nor can move it.
const QString dot = QStringLiteral(" \u00B7 ");
}

QString title(const AppModel& model) {
    if (model.cruisesShown())
        return QCoreApplication::translate("wayvista::globetexts", "Cruises");
    return model.focus() ? model.focus()->title() : QCoreApplication::translate("wayvista::globetexts", "Everything");
}

QString subtitle(const AppModel& model) {
    if (model.cruisesShown())
        return model.cruiseTallyText();
    const sitemere::CollectionProgress progress = model.focusProgress();
    // The two-argument arg fills both places in one pass, so nothing in the first number can be
    // taken for the second marker.
    return QCoreApplication::translate("wayvista::globetexts", "%1 of %2")
               .arg(kit::groupedInteger(progress.visited), kit::groupedInteger(progress.total)) +
           dot + progress.percentText();
}

QString chipLine(const AppModel& model) {
    const sitemere::CollectionProgress progress = model.focusProgress();
    return QCoreApplication::translate("wayvista::globetexts", "%1 of %2 visited")
        .arg(kit::groupedInteger(progress.visited), kit::groupedInteger(progress.total));
}

std::optional<QString> progressHint(const AppModel& model) {
    const sitemere::CollectionProgress progress = model.focusProgress();
    // An empty collection stands at 0 of 0; testing the total keeps it from being called complete.
    if (progress.total > 0 && progress.visited >= progress.total)
        return QCoreApplication::translate("wayvista::globetexts", "Complete. Every one.");
    // The nearest place is preferred to the count; when the catalog finds none, the count below
    // still gets its turn.
    if (model.focus() && model.home()) {
        const auto nearest = model.catalog().nearestUnvisited(*model.focus(), model.home()->point(), model.log());
        if (nearest)
            return QCoreApplication::translate("wayvista::globetexts", "Closest new: %1").arg(nearest->place.name) +
                   dot + model.formatDistance(nearest->km);
    }
    const int remaining = progress.total - progress.visited;
    // With 12 places, 2 visited leave 10 and give "10 to go"; 1 visited leaves 11 and gives
    // nothing.
    if (progress.visited <= 0 || remaining >= 11)
        return std::nullopt;
    return QCoreApplication::translate("wayvista::globetexts", "%1 to go").arg(remaining);
}

std::vector<sitemere::CollectionID> legendCollections(const std::optional<sitemere::CollectionID>& focus,
                                                      const sitemere::PlaceCatalog& catalog) {
    using sitemere::CollectionID;
    std::vector<CollectionID> result;
    if (focus && focus->kind() == CollectionID::Case::sport) {
        for (sitemere::League league : focus->leagues())
            result.push_back(CollectionID::league(league));
        return result;
    }
    if (focus && focus->kind() == CollectionID::Case::allStadiums) {
        for (sitemere::Sport sport : sitemere::sport::allCases)
            result.push_back(CollectionID::sport(sport));
        return result;
    }
    // Past the two cases above, a focus gets an empty legend; only the lack of a focus goes on to
    // the catalog.
    if (focus)
        return result;
    std::vector<CollectionID> candidates;
    for (sitemere::Sport sport : sitemere::sport::allCases)
        candidates.push_back(CollectionID::sport(sport));
    for (const CollectionID& other : {CollectionID::zoos(), CollectionID::aquariums(), CollectionID::usNationalParks(),
                                      CollectionID::worldNationalParks()})
        candidates.push_back(other);
    // One pass over the catalog marks every style in use.
    std::vector<bool> used(candidates.size(), false);
    for (const sitemere::Place& place : catalog.places()) {
        // A style that is not among the candidates marks nothing and so stays out of the legend.
        const CollectionID style = CollectionID::style(place);
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            if (candidates[index] == style)
                used[index] = true;
        }
    }
    // Reading the marks in candidate order fixes the legend's order and names each style once: a
    // catalog that meets aquariums before zoos still gives zoos, then aquariums.
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (used[index])
            result.push_back(candidates[index]);
    }
    return result;
}

// A title's position ties it to its filter value, so a change of order here changes what a segment
// means.
QStringList filterSegments(bool cruisesShown) {
    if (cruisesShown)
        return {QCoreApplication::translate("wayvista::globetexts", "All"),
                QCoreApplication::translate("wayvista::globetexts", "Sailed"),
                QCoreApplication::translate("wayvista::globetexts", "Booked"),
                QCoreApplication::translate("wayvista::globetexts", "Wishlist")};
    return {QCoreApplication::translate("wayvista::globetexts", "All"),
            QCoreApplication::translate("wayvista::globetexts", "Been"),
            QCoreApplication::translate("wayvista::globetexts", "Not yet"),
            QCoreApplication::translate("wayvista::globetexts", "Want to go")};
}

QString pickedPlaceLine(const sitemere::Place& place, const AppModel& model) {
    QStringList parts{place.name};
    // The area wins over the country, and a country without a known name is read as it is stored.
    // With neither, no empty part is left between the commas.
    if (!place.area.isEmpty())
        parts << place.area;
    else if (!place.country.isEmpty())
        parts << kit::SearchRow::countryName(place.country).value_or(place.country);
    parts << (model.log().visited(place.id) ? QCoreApplication::translate("wayvista::globetexts", "visited")
                                            : QCoreApplication::translate("wayvista::globetexts", "not visited"));
    return parts.join(QStringLiteral(", "));
}

QString filterHelp(bool cruisesShown) {
    return cruisesShown ? QCoreApplication::translate("wayvista::globetexts", "Which cruises to show")
                        : QCoreApplication::translate("wayvista::globetexts", "Which places to show");
}

} // namespace wayvista::globetexts
