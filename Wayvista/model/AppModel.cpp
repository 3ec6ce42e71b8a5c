// Start-up, the parts tied together, and the places and cruises the globe is
// to show.
#include "Wayvista/model/AppModel.h"

#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"

#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>
#include <utility>

namespace wayvista {

namespace {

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
    : QObject(parent), m_catalog(std::move(catalogs.places)), m_ports(std::move(catalogs.ports)),
      m_catalogLoadError(std::move(catalogs.placesError)), m_portCatalogLoadError(std::move(catalogs.portsError)),
      m_settings(std::move(defaults)), m_progress(m_catalog, m_selection, m_presentation),
      m_visitActions(m_catalog, m_progress, m_selection, m_presentation) {
    m_progress.setAfterReload([this] {
        if (m_publishWidgetSnapshot)
            m_publishWidgetSnapshot(*this);
    });
}

AppModel::~AppModel() = default;

std::vector<sitemere::Place> AppModel::pins() const {
    const OptionalCollection& focus = this->focus();
    const VisitFilter filter = this->filter();
    const sitemere::VisitLog& log = this->log();
    std::vector<sitemere::Place> base = focus ? m_catalog.places(*focus) : m_catalog.places();
    if (filter == VisitFilter::all)
        return base;
    std::vector<sitemere::Place> shown;
    for (sitemere::Place& place : base) {
        const bool keep = filter == VisitFilter::visited      ? log.visited(place.id)
                          : filter == VisitFilter::notVisited ? !log.visited(place.id)
                                                              : log.wantsToGo(place.id);
        if (keep)
            shown.push_back(std::move(place));
    }
    return shown;
}

std::shared_ptr<const std::vector<sitemere::Place>> AppModel::sharedPins() const {
    if (!focus() && filter() == VisitFilter::all)
        return m_catalog.sharedPlaces();
    return std::make_shared<const std::vector<sitemere::Place>>(pins());
}

AppModel::CruiseList AppModel::visibleCruises() const {
    const VisitFilter filter = this->filter();
    if (filter == VisitFilter::all)
        return cruises();
    const sitemere::CruiseStatus wanted = filter == VisitFilter::visited      ? sitemere::CruiseStatus::sailed
                                          : filter == VisitFilter::notVisited ? sitemere::CruiseStatus::booked
                                                                              : sitemere::CruiseStatus::wishlist;
    CruiseList shown;
    for (const sitemere::Cruise& cruise : cruises()) {
        if (cruise.status == wanted)
            shown.push_back(cruise);
    }
    return shown;
}

std::optional<sitemere::Cruise> AppModel::selectedCruise() const {
    const OptionalUuid& selected = selectedCruiseID();
    if (!selected)
        return std::nullopt;
    for (const sitemere::Cruise& cruise : cruises()) {
        if (cruise.id == *selected)
            return cruise;
    }
    return std::nullopt;
}

} // namespace wayvista
