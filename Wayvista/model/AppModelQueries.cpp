// Questions the screens ask the model, answered from its fields on every call.
#include "Wayvista/model/AppModel.h"

#include "domain/places/League.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace wayvista {

sitemere::CollectionProgress AppModel::focusProgress() const {
    if (focus())
        return m_catalog.progress(*focus(), log());
    sitemere::CollectionProgress progress;
    for (const sitemere::Place& place : m_catalog.places()) {
        if (log().visited(place.id))
            ++progress.visited;
    }
    progress.total = int(m_catalog.places().size());
    return progress;
}

sitemere::CollectionID AppModel::displayCollection(const sitemere::Place& place) const {
    const OptionalCollection& focus = this->focus();
    // A place outside the focus (one opened from the search) keeps its own.
    if (!focus || focus->kind() == sitemere::CollectionID::Case::allStadiums || !focus->contains(place))
        return sitemere::CollectionID::style(place);
    // The pin atlas has one row per sport, not per league.
    if (const auto league = focus->leagueValue())
        return sitemere::CollectionID::sport(sitemere::league::sport(*league));
    return *focus;
}

QString AppModel::formatDistance(double km) const {
    const double value = useMiles() ? km * 0.621371 : km;
    const QString unit = useMiles() ? QStringLiteral("mi") : QStringLiteral("km");
    // Short distances to a tenth, with the locale's decimal mark.
    if (value < 10)
        return QLocale().toString(value, 'f', 1) + QLatin1Char(' ') + unit;
    // Rounded as a double (halves away from zero), never cast to an integer,
    // so that no value can overflow.
    return QLocale().toString(std::round(value), 'f', 0) + QLatin1Char(' ') + unit;
}

QString AppModel::globeSummary() const {
    if (const auto cruise = selectedCruise()) {
        QString text = tr("Cruise %1: %2").arg(cruise->displayName(), cruise->routeSummary());
        if (!cruise->calls.empty()) {
            QStringList names;
            for (const sitemere::CruisePort& port : cruise->calls)
                names << port.name;
            text += tr(", calling at %1").arg(names.join(QStringLiteral(", ")));
        }
        return text + QStringLiteral(".");
    }
    if (cruisesShown())
        return tr("Cruises: %1. Use the list to browse cruises.").arg(cruiseTallyText());
    const QString scope = focus() ? focus()->title() : tr("Everything");
    const sitemere::CollectionProgress progress = focusProgress();
    return tr("%1: %2 of %3 visited. Use the list to browse places.")
        .arg(scope, QLocale().toString(progress.visited), QLocale().toString(progress.total));
}

} // namespace wayvista
