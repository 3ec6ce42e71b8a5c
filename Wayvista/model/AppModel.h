// The one observable state of the application and the operations that change records.
#pragma once

#include "Wayvista/model/Presentation.h"
#include "Wayvista/model/Progress.h"
#include "Wayvista/model/Selection.h"
#include "Wayvista/model/UserSettings.h"
#include "Wayvista/model/VisitActions.h"
#include "domain/cruises/PortCatalog.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/progress/CollectionProgress.h"
#include "domain/share/ShareCard.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wayvista {

class GlobeController;
struct StartupCatalogs;

// The one observable state of the application: the built-in catalogs and
// the parts that hold the rest, each with its own header: what the store
// says (progress), what the user picked (selection), what is open
// (presentation), the settings, and the operations on records (visit
// actions). The parts are observed directly: each announces its own
// changes, and every NOTIFY signal fires only when the value really
// changed. The model still reads and assigns some of their fields for its
// callers, and answers the questions that need several parts at once.
// Main thread only.
//
// Screens assign the selection, filter, sheet, toast and settings directly
// (each assignment has its effect) and change records through the operations,
// which take the caller's record context: the model owns none.
//
// The model owns no globe and calls none. What the globe should show is
// announced by the parts' signals (globeContentChanged, the *Assigned
// signals, placeFaced and cruiseFocused), which the application's globe
// binding carries to it.
class AppModel : public QObject {
    Q_OBJECT

  public:
    using RecordMap = Progress::RecordMap;
    using CruiseRecordMap = Progress::CruiseRecordMap;
    using OptionalHome = Progress::OptionalHome;
    using BadgeStatusList = Progress::BadgeStatusList;
    using CruiseList = Progress::CruiseList;
    using OptionalCollection = Selection::OptionalCollection;
    using OptionalString = std::optional<QString>;
    using OptionalUuid = Selection::OptionalUuid;
    using OptionalSheet = Presentation::OptionalSheet;
    // Writes the widget snapshot from the model; the last step of a reload.
    using SnapshotPublisher = std::function<void(AppModel&)>;

  public:
    // Shown when a change could not be stored.
    static constexpr const char* saveFailedToast = VisitActions::saveFailedToast;
    static constexpr const char* diskFullToast = VisitActions::diskFullToast;
    static constexpr const char* invalidHomeToast = VisitActions::invalidHomeToast;

    // The program's one model, made on first use with the standard user
    // defaults and the built-in catalogs; it lives until the program ends.
    static AppModel& shared();
    // Starts reading the built-in catalogs for shared() on the thread pool,
    // so that the start's other work overlaps it; shared() then takes them.
    static void readSharedCatalogsAhead();

    // A model over the given settings store and catalogs (tests make their
    // own this way).
    AppModel(std::shared_ptr<sitemere::UserDefaults> defaults, StartupCatalogs catalogs, QObject* parent = nullptr);
    ~AppModel() override;

    // Not observed.
    const sitemere::PlaceCatalog& catalog() const { return m_catalog; }
    const sitemere::PortCatalog& ports() const { return m_ports; }
    // Why a built-in catalog could not be loaded (the model then runs on an
    // empty one), so that the window can say so; none when it loaded.
    const std::optional<QString>& catalogLoadError() const { return m_catalogLoadError; }
    const std::optional<QString>& portCatalogLoadError() const { return m_portCatalogLoadError; }

    // The parts.
    Progress& progress() { return m_progress; }
    const Progress& progress() const { return m_progress; }
    Selection& selection() { return m_selection; }
    const Selection& selection() const { return m_selection; }
    Presentation& presentation() { return m_presentation; }
    const Presentation& presentation() const { return m_presentation; }
    UserSettings& settings() { return m_settings; }
    const UserSettings& settings() const { return m_settings; }
    VisitActions& visitActions() { return m_visitActions; }

    // Derived from the store by every reload.
    const sitemere::VisitLog& log() const { return m_progress.log(); }
    const RecordMap& records() const { return m_progress.records(); }
    const OptionalHome& home() const { return m_progress.home(); }
    const BadgeStatusList& badgeStatus() const { return m_progress.badgeStatus(); }
    const CruiseList& cruises() const { return m_progress.cruises(); }
    const CruiseRecordMap& cruiseRecords() const { return m_progress.cruiseRecords(); }
    const sitemere::CruiseTally& cruiseTally() const { return m_progress.cruiseTally(); }

    // Selection, filters and what is open.
    const OptionalCollection& focus() const { return m_selection.focus(); }
    void setFocus(const OptionalCollection& focus) { m_selection.setFocus(focus); }
    bool cruisesShown() const { return m_selection.cruisesShown(); }
    void setCruisesShown(bool shown) { m_selection.setCruisesShown(shown); }
    VisitFilter filter() const { return m_selection.filter(); }
    void setFilter(VisitFilter filter) { m_selection.setFilter(filter); }
    const OptionalString& selectedPlaceID() const { return m_selection.selectedPlaceID(); }
    void setSelectedPlaceID(const OptionalString& id) { m_selection.setSelectedPlaceID(id); }
    const OptionalUuid& selectedCruiseID() const { return m_selection.selectedCruiseID(); }
    void setSelectedCruiseID(const OptionalUuid& id) { m_selection.setSelectedCruiseID(id); }
    bool showDetail() const { return m_selection.showDetail(); }
    void setShowDetail(bool shown) { m_selection.setShowDetail(shown); }
    const OptionalSheet& sheet() const { return m_presentation.sheet(); }
    void setSheet(const OptionalSheet& sheet) { m_presentation.setSheet(sheet); }
    bool showList() const { return m_presentation.showList(); }
    void setShowList(bool shown) { m_presentation.setShowList(shown); }
    const OptionalString& toast() const { return m_presentation.toast(); }
    void setToast(const OptionalString& toast) { m_presentation.setToast(toast); }

    // Settings: every assignment writes the setting and announces it (the
    // globe takes it again), even when the value is the same.
    GlobeLook look() const { return m_settings.look(); }
    void setLook(GlobeLook look) { m_settings.setLook(look); }
    // A look for this run only, as a start's options ask: not saved.
    void showLookForThisRun(GlobeLook look) { m_settings.showLookForThisRun(look); }
    bool spin() const { return m_settings.spin(); }
    void setSpin(bool spin) { m_settings.setSpin(spin); }
    bool seasonal() const { return m_settings.seasonal(); }
    void setSeasonal(bool seasonal) { m_settings.setSeasonal(seasonal); }
    bool useMiles() const { return m_settings.useMiles(); }
    void setUseMiles(bool useMiles) { m_settings.setUseMiles(useMiles); }
    // The folders the user added to the photo scan, beside the Pictures
    // folder; written at once.
    const QStringList& photoFolders() const { return m_settings.photoFolders(); }
    void setPhotoFolders(const QStringList& folders) { m_settings.setPhotoFolders(folders); }

    // The places to pin: the focus's places (or all), passed by the filter.
    std::vector<sitemere::Place> pins() const;
    // The same as one shared list: the catalog's own when every place is
    // pinned, so that handing it to the globe copies nothing.
    std::shared_ptr<const std::vector<sitemere::Place>> sharedPins() const;
    // The cruises passed by the filter.
    CruiseList visibleCruises() const;
    std::optional<sitemere::Cruise> selectedCruise() const;

    // The reload cycle: rebuilds every derived field from the context. Merges
    // and deletions of duplicates stay pending; the reload never saves. When
    // the records cannot be read the model stays as it was (and says so in
    // the log).
    void reload(platform::store::Context& context) { m_progress.reload(context); }
    static CruiseList cruises(const CruiseRecordMap& records) { return Progress::cruises(records); }
    void setWidgetSnapshotPublisher(SnapshotPublisher publisher) { m_publishWidgetSnapshot = std::move(publisher); }

    // Operations: each writes records, saves, reloads and sets the toast. When
    // the save fails, the context's changes are rolled back, the toast says
    // so, and the operation reports that nothing was done.
    std::optional<records::PlaceRecord> record(const sitemere::Place& place, bool create,
                                               platform::store::Context& context) {
        return m_visitActions.record(place, create, context);
    }
    std::optional<records::VisitEntry> addVisit(const sitemere::Place& place, std::optional<sitemere::Date> date,
                                                platform::store::Context& context) {
        return m_visitActions.addVisit(place, date, context);
    }
    // Places already visited, and repeats of a place, are skipped. The number
    // of visits added (0 when there was nothing to add), or none when they
    // could not be saved: then nothing was added and the toast says so.
    std::optional<int> markVisited(const std::vector<sitemere::PhotoMatch::PlaceHit>& hits,
                                   platform::store::Context& context) {
        return m_visitActions.markVisited(hits, context);
    }
    void toggleWantToGo(const sitemere::Place& place, platform::store::Context& context) {
        m_visitActions.toggleWantToGo(place, context);
    }
    void setHome(const QString& name, double latitude, double longitude, platform::store::Context& context) {
        m_visitActions.setHome(name, latitude, longitude, context);
    }
    // True once the cruise is stored; false when the save failed (nothing
    // was changed and the toast says so).
    bool saveCruise(const sitemere::Cruise& cruise, platform::store::Context& context) {
        return m_visitActions.saveCruise(cruise, context);
    }
    void selectCruise(const std::optional<sitemere::Cruise>& cruise, bool focus) {
        m_selection.selectCruise(cruise, focus);
    }
    void deleteCruise(const QUuid& id, platform::store::Context& context) { m_visitActions.deleteCruise(id, context); }

    // Queries, computed on every call.
    std::vector<sitemere::CruisePort> customPorts() const { return m_progress.customPorts(); }
    QString cruiseTallyText() const { return m_progress.cruiseTallyText(); }
    // What the globe shows, in one sentence: the selected cruise, the cruises,
    // or the progress of the collection in focus.
    QString globeSummary() const;
    sitemere::CollectionProgress focusProgress() const;
    sitemere::CollectionID displayCollection(const sitemere::Place& place) const;
    QString formatDistance(double km) const;
    sitemere::ShareCard::Input shareInput(const QString& headline) const;

    // Saves; on failure rolls the context back, reloads and shows the error.
    // The visit card saves its own edits this way.
    bool saveOrRollBack(platform::store::Context& context) { return m_visitActions.saveOrRollBack(context); }

  private:
    sitemere::PlaceCatalog m_catalog;
    sitemere::PortCatalog m_ports;
    std::optional<QString> m_catalogLoadError;
    std::optional<QString> m_portCatalogLoadError;
    SnapshotPublisher m_publishWidgetSnapshot;

    UserSettings m_settings;
    Presentation m_presentation;
    Selection m_selection;
    Progress m_progress;
    VisitActions m_visitActions;
};

} // namespace wayvista
