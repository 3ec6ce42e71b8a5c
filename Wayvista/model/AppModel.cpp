// Start-up, the observed fields with the effects of assigning them, and the
// places and cruises the globe is to show.
#include "Wayvista/model/AppModel.h"

#include "Wayvista/model/AppSettings.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"

#include <QtGlobal>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>
#include <utility>

namespace wayvista {

namespace {

// Stores a value and notifies only when it differs from the old one.
template <class T>
bool assign(AppModel* model, T& field, T value, void (AppModel::*changed)()) {
    if (field == value)
        return false;
    field = std::move(value);
    emit(model->*changed)();
    return true;
}

// Drops the value on a pool thread.
template <class T>
void releaseOnPool(T value) {
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

// The catalogs of the shared model while they are being read ahead.
std::optional<QFuture<StartupCatalogs>>& catalogsReadAhead() {
    static std::optional<QFuture<StartupCatalogs>> catalogs;
    return catalogs;
}

} // namespace

void AppModel::readSharedCatalogsAhead() {
    if (!catalogsReadAhead())
        catalogsReadAhead() = QtConcurrent::run(&StartupCatalogs::fromBundle);
}

AppModel& AppModel::shared() {
    // Never destroyed: it must outlive every window and the application
    // object that the program tears down first.
    static AppModel* const model =
        new AppModel(SuiteDefaults::standard(),
                     catalogsReadAhead() ? catalogsReadAhead()->takeResult() : StartupCatalogs::fromBundle());
    return *model;
}

AppModel::AppModel(std::shared_ptr<sitemere::UserDefaults> defaults, StartupCatalogs catalogs, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)) {
    if (!m_defaults)
        m_defaults = SuiteDefaults::standard();

    const AppSettings settings = AppSettings::read(*m_defaults);
    m_look = settings.look;
    m_spin = settings.spin;
    m_seasonal = settings.seasonal;
    m_useMiles = settings.useMiles;
    m_photoFolders = settings.photoFolders;

    m_catalog = std::move(catalogs.places);
    m_ports = std::move(catalogs.ports);
    m_catalogLoadError = std::move(catalogs.placesError);
    m_portCatalogLoadError = std::move(catalogs.portsError);
}

AppModel::~AppModel() = default;

void AppModel::setLog(sitemere::VisitLog log) {
    assign(this, m_log, std::move(log), &AppModel::logChanged);
}

// Records replaced by a reload are let go on the thread pool: the last handle
// to a record read by a context that is gone frees it with its visits, which
// for a whole store takes a while.
void AppModel::setRecords(RecordMap records) {
    if (m_records == records) {
        releaseOnPool(std::move(records));
        return;
    }
    RecordMap replaced = std::exchange(m_records, std::move(records));
    emit recordsChanged();
    releaseOnPool(std::move(replaced));
}

void AppModel::setHomeSetting(OptionalHome home) {
    assign(this, m_home, std::move(home), &AppModel::homeChanged);
}

void AppModel::setBadgeStatus(BadgeStatusList status) {
    assign(this, m_badgeStatus, std::move(status), &AppModel::badgeStatusChanged);
}

void AppModel::setCruises(CruiseList cruises) {
    assign(this, m_cruises, std::move(cruises), &AppModel::cruisesChanged);
}

void AppModel::setCruiseRecords(CruiseRecordMap records) {
    assign(this, m_cruiseRecords, std::move(records), &AppModel::cruiseRecordsChanged);
}

void AppModel::setCruiseTally(sitemere::CruiseTally tally) {
    assign(this, m_cruiseTally, std::move(tally), &AppModel::cruiseTallyChanged);
}

void AppModel::setFocus(const OptionalCollection& focus) {
    if (assign(this, m_focus, focus, &AppModel::focusChanged))
        syncGlobe(true);
}

void AppModel::setCruisesShown(bool shown) {
    if (!assign(this, m_cruisesShown, shown, &AppModel::cruisesShownChanged))
        return;
    if (m_cruisesShown)
        setSelectedPlaceID(std::nullopt);
    syncGlobe(true);
}

void AppModel::setFilter(VisitFilter filter) {
    if (assign(this, m_filter, filter, &AppModel::filterChanged))
        syncGlobe(false);
}

// At most one of the two selections is set, and showDetail says whether one
// is. The steps run on every assignment, also of the same value.
void AppModel::setSelectedPlaceID(const OptionalString& id) {
    assign(this, m_selectedPlaceID, id, &AppModel::selectedPlaceIDChanged);
    if (m_selectedPlaceID && m_selectedCruiseID)
        setSelectedCruiseID(std::nullopt);
    emit selectedPlaceAssigned();
    updateShowDetail();
}

void AppModel::setSelectedCruiseID(const OptionalUuid& id) {
    assign(this, m_selectedCruiseID, id, &AppModel::selectedCruiseIDChanged);
    if (m_selectedCruiseID && m_selectedPlaceID)
        setSelectedPlaceID(std::nullopt);
    emit selectedCruiseAssigned();
    updateShowDetail();
}

void AppModel::updateShowDetail() {
    setShowDetail(m_selectedPlaceID.has_value() || m_selectedCruiseID.has_value());
}

void AppModel::setShowDetail(bool shown) {
    assign(this, m_showDetail, shown, &AppModel::showDetailChanged);
}

void AppModel::setSheet(const OptionalSheet& sheet) {
    assign(this, m_sheet, sheet, &AppModel::sheetChanged);
}

void AppModel::setTab(PhoneTab tab) {
    assign(this, m_tab, tab, &AppModel::tabChanged);
}

void AppModel::setShowList(bool shown) {
    assign(this, m_showList, shown, &AppModel::showListChanged);
}

void AppModel::setToast(const OptionalString& toast) {
    assign(this, m_toast, toast, &AppModel::toastChanged);
}

void AppModel::setLook(GlobeLook look) {
    assign(this, m_look, look, &AppModel::lookChanged);
    AppSettings::writeLook(*m_defaults, m_look);
    emit lookAssigned();
}

void AppModel::setSpin(bool spin) {
    assign(this, m_spin, spin, &AppModel::spinChanged);
    AppSettings::writeSpin(*m_defaults, m_spin);
    emit spinAssigned();
}

void AppModel::setSeasonal(bool seasonal) {
    assign(this, m_seasonal, seasonal, &AppModel::seasonalChanged);
    AppSettings::writeSeasonal(*m_defaults, m_seasonal);
    emit seasonalAssigned();
}

void AppModel::setUseMiles(bool useMiles) {
    assign(this, m_useMiles, useMiles, &AppModel::useMilesChanged);
    AppSettings::writeMiles(*m_defaults, m_useMiles);
}

void AppModel::setPhotoFolders(const QStringList& folders) {
    if (m_photoFolders == folders)
        return;
    m_photoFolders = folders;
    AppSettings::writePhotoFolders(*m_defaults, m_photoFolders);
    emit photoFoldersChanged();
}

std::vector<sitemere::Place> AppModel::pins() const {
    std::vector<sitemere::Place> base = m_focus ? m_catalog.places(*m_focus) : m_catalog.places();
    if (m_filter == VisitFilter::all)
        return base;
    std::vector<sitemere::Place> shown;
    for (sitemere::Place& place : base) {
        const bool keep = m_filter == VisitFilter::visited      ? m_log.visited(place.id)
                          : m_filter == VisitFilter::notVisited ? !m_log.visited(place.id)
                                                                : m_log.wantsToGo(place.id);
        if (keep)
            shown.push_back(std::move(place));
    }
    return shown;
}

std::shared_ptr<const std::vector<sitemere::Place>> AppModel::sharedPins() const {
    if (!m_focus && m_filter == VisitFilter::all)
        return m_catalog.sharedPlaces();
    return std::make_shared<const std::vector<sitemere::Place>>(pins());
}

AppModel::CruiseList AppModel::visibleCruises() const {
    if (m_filter == VisitFilter::all)
        return m_cruises;
    const sitemere::CruiseStatus wanted = m_filter == VisitFilter::visited      ? sitemere::CruiseStatus::sailed
                                          : m_filter == VisitFilter::notVisited ? sitemere::CruiseStatus::booked
                                                                                : sitemere::CruiseStatus::wishlist;
    CruiseList shown;
    for (const sitemere::Cruise& cruise : m_cruises) {
        if (cruise.status == wanted)
            shown.push_back(cruise);
    }
    return shown;
}

std::optional<sitemere::Cruise> AppModel::selectedCruise() const {
    if (!m_selectedCruiseID)
        return std::nullopt;
    for (const sitemere::Cruise& cruise : m_cruises) {
        if (cruise.id == *m_selectedCruiseID)
            return cruise;
    }
    return std::nullopt;
}

} // namespace wayvista
