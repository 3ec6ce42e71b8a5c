// The map around one point with the catalog places within 150 km as glyph pins; picking one selects it on the globe.
//
//   auto* sheet = new LocalMapSheet(center, environment, dismiss);   // inside SheetChrome titled with the name
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/geo/GeoPoint.h"
#include "domain/places/Place.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace platform::maps {
class MapView;
}

namespace wayvista {

class LocalMapSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr double radiusKm = 150;
    static constexpr int pinLimit = 400;
    static constexpr QSize minimumSheetSize{900, 680};

    // The place `openedID`, when given, is pinned whatever the focus
    // collection, and marked and named above all others.
    LocalMapSheet(const sitemere::GeoPoint& center, ScreenEnvironment environment, std::function<void()> dismiss,
                  QWidget* parent = nullptr, const QString& openedID = {});

    // The places within `radiusKm` of `center` (a place exactly at the radius
    // included), nearest first, equal distances in pool order, at most
    // `limit`. Longitudes wrap: only latitude narrows the search early.
    static std::vector<sitemere::Place> nearbyPlaces(const std::vector<sitemere::Place>& pool,
                                                     const sitemere::GeoPoint& center, double radiusKm, int limit);

    platform::maps::MapView* map() const { return m_map; }
    // The ids of the pins on the map, nearest first.
    std::vector<QString> pinnedIDs() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refreshPins();
    void pick(const QString& id);

    sitemere::GeoPoint m_center;
    QString m_openedID;
    ScreenEnvironment m_environment;
    std::function<void()> m_dismiss;
    platform::maps::MapView* m_map;
    bool m_shown = false;
};

} // namespace wayvista
