// What the user picked: the collection in focus, the cruises, the filter and the place or cruise selected.
#pragma once

#include "Wayvista/model/AppEnums.h"
#include "domain/cruises/Cruise.h"
#include "domain/places/CollectionID.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace wayvista {

// What the user picked. At most one of the two selections is set, and
// showDetail says whether one is. Every NOTIFY signal fires only when the
// value really changed. Main thread only.
//
// What the globe should show follows the selection: the other signals say
// when it must be shown again, and the application's globe binding carries
// them to it.
class Selection : public QObject {
    Q_OBJECT

  public:
    using OptionalCollection = std::optional<sitemere::CollectionID>;
    using OptionalString = std::optional<QString>;
    using OptionalUuid = std::optional<QUuid>;

  private:
    Q_PROPERTY(OptionalCollection focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(bool cruisesShown READ cruisesShown WRITE setCruisesShown NOTIFY cruisesShownChanged)
    Q_PROPERTY(wayvista::VisitFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(
        OptionalString selectedPlaceID READ selectedPlaceID WRITE setSelectedPlaceID NOTIFY selectedPlaceIDChanged)
    Q_PROPERTY(
        OptionalUuid selectedCruiseID READ selectedCruiseID WRITE setSelectedCruiseID NOTIFY selectedCruiseIDChanged)
    Q_PROPERTY(bool showDetail READ showDetail WRITE setShowDetail NOTIFY showDetailChanged)

  public:
    explicit Selection(QObject* parent = nullptr);

    const OptionalCollection& focus() const { return m_focus; }
    void setFocus(const OptionalCollection& focus);
    bool cruisesShown() const { return m_cruisesShown; }
    void setCruisesShown(bool shown);
    VisitFilter filter() const { return m_filter; }
    void setFilter(VisitFilter filter);
    const OptionalString& selectedPlaceID() const { return m_selectedPlaceID; }
    void setSelectedPlaceID(const OptionalString& id);
    const OptionalUuid& selectedCruiseID() const { return m_selectedCruiseID; }
    void setSelectedCruiseID(const OptionalUuid& id);
    bool showDetail() const { return m_showDetail; }
    void setShowDetail(bool shown);

    // Asks for the pins, the log and the cruises to be shown again; with
    // `frame` the camera moves to show them.
    void syncGlobe(bool frame) { emit globeContentChanged(frame); }
    // Selects the place (none clears the selection); with `face` the camera
    // turns to it, as choosing it in the search does.
    void selectPlace(const OptionalString& id, bool face);
    // Selects the cruise (none clears the selection); with `focus` the
    // camera turns to its route.
    void selectCruise(const std::optional<sitemere::Cruise>& cruise, bool focus);

  signals:
    void focusChanged();
    void cruisesShownChanged();
    void filterChanged();
    void selectedPlaceIDChanged();
    void selectedCruiseIDChanged();
    void showDetailChanged();

    // The pins or the cruises to show changed; with `frame` the camera moves
    // to show them.
    void globeContentChanged(bool frame);
    // The selected place, or the selected cruise, was assigned (also to the
    // same value, after the other selection was cleared).
    void selectedPlaceAssigned();
    void selectedCruiseAssigned();
    // A place was selected to be faced.
    void placeFaced(const QString& placeID);
    // A cruise was selected with focus.
    void cruiseFocused(const sitemere::Cruise& cruise);

  private:
    void updateShowDetail();

    OptionalCollection m_focus;
    bool m_cruisesShown = false;
    VisitFilter m_filter = VisitFilter::all;
    OptionalString m_selectedPlaceID;
    OptionalUuid m_selectedCruiseID;
    bool m_showDetail = false;
};

} // namespace wayvista
