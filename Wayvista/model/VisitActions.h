// The operations through which the screens change what the user recorded.
#pragma once

#include "domain/cruises/Cruise.h"
#include "domain/photos/PhotoMatch.h"
#include "domain/places/Place.h"
#include "domain/support/Date.h"
#include "records/PlaceRecords.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace platform::store {
class Context;
}

namespace sitemere {
class PlaceCatalog;
}

namespace wayvista {

class Presentation;
class Progress;
class Selection;

// The operations on the user's records. Each writes records in the caller's
// context, saves, reloads and sets the toast, in that order, before it
// returns. When the save fails, the context's changes are rolled back, the
// toast says so, and the operation reports that nothing was done. The model
// owns no context. Main thread only.
class VisitActions : public QObject {
    Q_OBJECT

  public:
    // Shown when a change could not be stored.
    static constexpr const char* saveFailedToast = QT_TR_NOOP("Couldn't save. Nothing was changed.");
    static constexpr const char* diskFullToast = QT_TR_NOOP("Couldn't save: the disk is full. Nothing was changed.");
    static constexpr const char* invalidHomeToast = QT_TR_NOOP("Couldn't set home: that location is not on the map.");

    // The catalog and the three parts of the state must outlive it.
    VisitActions(const sitemere::PlaceCatalog& catalog, Progress& progress, Selection& selection,
                 Presentation& presentation, QObject* parent = nullptr);

    // The place's record; with `create` a new one is inserted in the context
    // when there is none.
    std::optional<records::PlaceRecord> record(const sitemere::Place& place, bool create,
                                               platform::store::Context& context);
    std::optional<records::VisitEntry> addVisit(const sitemere::Place& place, std::optional<sitemere::Date> date,
                                                platform::store::Context& context);
    // Places already visited, and repeats of a place, are skipped. The number
    // of visits added (0 when there was nothing to add), or none when they
    // could not be saved: then nothing was added and the toast says so.
    std::optional<int> markVisited(const std::vector<sitemere::PhotoMatch::PlaceHit>& hits,
                                   platform::store::Context& context);
    void toggleWantToGo(const sitemere::Place& place, platform::store::Context& context);
    void setHome(const QString& name, double latitude, double longitude, platform::store::Context& context);
    // True once the cruise is stored; false when the save failed (nothing
    // was changed and the toast says so).
    bool saveCruise(const sitemere::Cruise& cruise, platform::store::Context& context);
    void deleteCruise(const QUuid& id, platform::store::Context& context);

    // Saves; on failure rolls the context back, reloads and shows the error.
    // The visit card saves its own edits this way.
    bool saveOrRollBack(platform::store::Context& context);

  private:
    const sitemere::PlaceCatalog& m_catalog;
    Progress& m_progress;
    Selection& m_selection;
    Presentation& m_presentation;
};

} // namespace wayvista
