// The operations through which the screens change what the user recorded.
// Each writes records in the caller's context, saves, reloads and sets the
// toast, in that order, before it returns.
#include "Wayvista/model/VisitActions.h"

#include "Wayvista/Logging.h"
#include "Wayvista/model/Presentation.h"
#include "Wayvista/model/Progress.h"
#include "Wayvista/model/Selection.h"
#include "domain/places/PlaceCatalog.h"

#include "records/Fetch.h"

#include <QSet>
#include <QtDebug>

namespace wayvista {

using records::CruiseRecord;
using records::HomeSetting;
using records::PlaceRecord;
using records::VisitEntry;

namespace {

// A new visit owned by `record`, or none (and nothing left behind) when the
// context refuses it.
std::optional<VisitEntry> insertVisit(PlaceRecord& record, std::optional<sitemere::Date> date,
                                      platform::store::Context& context) {
    VisitEntry visit(date);
    if (const auto inserted = context.insert(visit); !inserted) {
        qCWarning(modelLog, "a visit could not be added: %s", qPrintable(inserted.error().message));
        return std::nullopt;
    }
    if (const auto linked = visit.setRecord(record); !linked) {
        qCWarning(modelLog, "a visit could not be added: %s", qPrintable(linked.error().message));
        context.deleteObject(visit);
        return std::nullopt;
    }
    return visit;
}

} // namespace

VisitActions::VisitActions(const sitemere::PlaceCatalog& catalog, Progress& progress, Selection& selection,
                           Presentation& presentation, QObject* parent)
    : QObject(parent), m_catalog(catalog), m_progress(progress), m_selection(selection), m_presentation(presentation) {}

bool VisitActions::saveOrRollBack(platform::store::Context& context) {
    const auto saved = context.save();
    if (saved)
        return true;
    // The screen must not show what was not stored: drop the changes, show
    // the store as it is, and say so.
    qCWarning(modelLog, "the changes could not be saved: %s", qPrintable(saved.error().message));
    context.rollback();
    m_progress.reload(context);
    m_presentation.setToast(saved.error().kind == platform::store::StoreError::Kind::diskFull ? tr(diskFullToast)
                                                                                              : tr(saveFailedToast));
    return false;
}

std::optional<PlaceRecord> VisitActions::record(const sitemere::Place& place, bool create,
                                                platform::store::Context& context) {
    if (const auto found = m_progress.records().find(place.id); found != m_progress.records().end())
        return found->second;
    if (!create)
        return std::nullopt;
    PlaceRecord record(place.id);
    if (const auto inserted = context.insert(record); !inserted) {
        qCWarning(modelLog, "a place record could not be added: %s", qPrintable(inserted.error().message));
        return std::nullopt;
    }
    // At once, so that a second call for the same place finds it.
    m_progress.addRecord(place.id, record);
    return record;
}

std::optional<VisitEntry> VisitActions::addVisit(const sitemere::Place& place, std::optional<sitemere::Date> date,
                                                 platform::store::Context& context) {
    const std::vector<sitemere::CollectionID> collections = m_catalog.collections(place);
    QSet<sitemere::CollectionID> completeBefore;
    for (const sitemere::CollectionID& collection : collections) {
        if (m_catalog.progress(collection, m_progress.log()).isComplete())
            completeBefore.insert(collection);
    }

    auto placeRecord = record(place, true, context);
    if (!placeRecord)
        return std::nullopt;
    auto visit = insertVisit(*placeRecord, date, context);
    if (!visit)
        return std::nullopt;
    placeRecord->setWantToGo(false); // the date it was wanted stays

    if (!saveOrRollBack(context))
        return std::nullopt;
    m_progress.reload(context);

    // A completed collection wins over a badge the reload just announced.
    for (const sitemere::CollectionID& collection : collections) {
        if (completeBefore.contains(collection) || !m_catalog.progress(collection, m_progress.log()).isComplete())
            continue;
        m_presentation.setToast(tr("Every one of the %1 %2. Amazing.")
                                    .arg(QString::number(m_catalog.count(collection)), collection.title()));
        return visit;
    }
    if (!m_presentation.toast())
        m_presentation.setToast(tr("%1: been here ✓").arg(place.name));
    return visit;
}

std::optional<int> VisitActions::markVisited(const std::vector<sitemere::PhotoMatch::PlaceHit>& hits,
                                             platform::store::Context& context) {
    // The log is not refreshed during the loop, so a place that comes twice is
    // remembered here: it gets one visit, not two.
    QSet<QString> marked;
    int count = 0;
    for (const sitemere::PhotoMatch::PlaceHit& hit : hits) {
        if (m_progress.log().visited(hit.id()) || marked.contains(hit.id()))
            continue;
        auto placeRecord = record(hit.place, true, context);
        if (!placeRecord)
            continue;
        if (!insertVisit(*placeRecord, hit.firstSeen, context))
            continue;
        placeRecord->setWantToGo(false);
        marked.insert(hit.id());
        ++count;
    }
    if (count == 0)
        return 0;

    // A failure is not "nothing to mark": the caller keeps the user's ticks.
    if (!saveOrRollBack(context))
        return std::nullopt;
    m_progress.reload(context);
    if (!m_presentation.toast()) {
        m_presentation.setToast(count == 1 ? tr("1 place marked as visited")
                                           : tr("%1 places marked as visited").arg(count));
    }
    return count;
}

void VisitActions::toggleWantToGo(const sitemere::Place& place, platform::store::Context& context) {
    auto placeRecord = record(place, true, context);
    if (!placeRecord)
        return;
    const bool wanted = !placeRecord->wantToGo();
    placeRecord->setWantToGo(wanted);
    placeRecord->setWantSince(wanted ? std::optional(sitemere::Date::now()) : std::nullopt);
    if (saveOrRollBack(context))
        m_progress.reload(context);
}

void VisitActions::setHome(const QString& name, double latitude, double longitude, platform::store::Context& context) {
    // A home off the map would poison every distance of the bucket list.
    if (!sitemere::CruisePort::isValidCoordinate(latitude, longitude)) {
        m_presentation.setToast(tr(invalidHomeToast));
        return;
    }
    if (const auto homes = records::fetch<HomeSetting>(context)) {
        for (const HomeSetting& home : *homes)
            context.deleteObject(home);
    }
    HomeSetting home(name, latitude, longitude);
    context.insert(home);
    if (saveOrRollBack(context))
        m_progress.reload(context);
}

bool VisitActions::saveCruise(const sitemere::Cruise& cruise, platform::store::Context& context) {
    const auto existing = m_progress.cruiseRecords().find(cruise.id);
    const bool isNew = existing == m_progress.cruiseRecords().end();
    if (isNew) {
        CruiseRecord record(cruise);
        // A record the context refused would make the save below succeed
        // with nothing stored: report it as the failure it is.
        if (const auto inserted = context.insert(record); !inserted) {
            qWarning("Wayvista: a cruise could not be added: %s", qPrintable(inserted.error().message));
            m_presentation.setToast(tr(saveFailedToast));
            return false;
        }
    } else {
        CruiseRecord record = existing->second;
        record.update(cruise);
    }
    if (!saveOrRollBack(context))
        return false;
    m_progress.reload(context);
    if (isNew)
        m_presentation.setToast(tr("%1 added").arg(cruise.displayName()));

    std::optional<sitemere::Cruise> saved;
    for (const sitemere::Cruise& candidate : m_progress.cruises()) {
        if (candidate.id == cruise.id) {
            saved = candidate;
            break;
        }
    }
    m_selection.selectCruise(saved, true);
    return true;
}

void VisitActions::deleteCruise(const QUuid& id, platform::store::Context& context) {
    if (m_selection.selectedCruiseID() == id)
        m_selection.setSelectedCruiseID(std::nullopt);
    if (const auto found = m_progress.cruiseRecords().find(id); found != m_progress.cruiseRecords().end())
        context.deleteObject(found->second);
    if (saveOrRollBack(context))
        m_progress.reload(context);
}

} // namespace wayvista
