// "Drop a Pin": a map on which a click drops the one pin, a lookup that names the place under it, and "Use This Pin", which makes the user's own port there.
//
//   auto* view = new PinDropView(sources, this);
//   connect(view, &PinDropView::picked, this, [](const sitemere::CruisePort& port) { ... });
//
// Every click moves the pin and starts a reverse lookup; only the newest
// pin's answer is applied. The answer sets the country, and the port name
// too unless the user typed one (a name filled by an earlier lookup is
// replaced). A lookup that fails leaves the name alone and the country
// empty. Return uses the pin once it has one and a name.
#pragma once

#include "Wayvista/screens/cruises/PortSearchSources.h"
#include "domain/cruises/CruisePort.h"
#include "domain/geo/GeoPoint.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace platform::maps {
class MapView;
struct MapCamera;
} // namespace platform::maps

namespace wayvista {

namespace kit {
class Label;
}

class PinDropView : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* title = QT_TR_NOOP("Drop a Pin");
    static constexpr const char* nameLabel = QT_TR_NOOP("Port name");
    static constexpr const char* promptBeforePin = QT_TR_NOOP("Drop a pin first");
    static constexpr const char* promptWithPin = QT_TR_NOOP("Name this port");
    static constexpr const char* captionBeforePin = QT_TR_NOOP("Click the map where the port is.");
    static constexpr const char* useTitle = QT_TR_NOOP("Use This Pin");
    static constexpr const char* mapDescription = QT_TR_NOOP("Map. Click where the port is to drop a pin.");
    static constexpr const char* unnamedPin = QT_TR_NOOP("New port");

    // The map opens over `nearby` (the cruise's ports so far), else over
    // most of the world.
    explicit PinDropView(PortSearchSources sources, std::vector<sitemere::GeoPoint> nearby = {},
                         QWidget* parent = nullptr);

    // Where the map opens for those ports.
    static platform::maps::MapCamera openingCamera(const std::vector<sitemere::GeoPoint>& nearby);

    // What a click on the map does at `point`; a point off the Earth is ignored.
    void dropPin(const sitemere::GeoPoint& point);
    // Hands the port to picked(); nothing without a pin and a name.
    void usePin();

    const std::optional<sitemere::GeoPoint>& pin() const { return m_pin; }
    QString name() const;
    const QString& country() const { return m_country; }
    bool canUse() const;
    // "%.4f, %.4f" of the pin, latitude first.
    static QString coordinateText(const sitemere::GeoPoint& point);

    platform::maps::MapView* map() const { return m_map; }
    QLineEdit* nameField() const { return m_name; }
    kit::Label* caption() const { return m_caption; }
    QPushButton* useButton() const { return m_use; }

  signals:
    void picked(const sitemere::CruisePort& port);
    // A lookup's answer was applied or dropped (tests wait for it).
    void lookupFinished();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void refresh();
    void applyLookup(const platform::geocode::GeocodeAnswer& answer);

    PortSearchSources m_sources;
    platform::maps::MapView* m_map;
    QLineEdit* m_name;
    kit::Label* m_caption;
    QPushButton* m_use;

    std::optional<sitemere::GeoPoint> m_pin;
    QString m_country;
    // The name came from a lookup and was not edited since: a later pin's
    // lookup may replace it.
    bool m_nameFromLookup = false;
    quint64 m_generation = 0;
    // Until the map's pictures are there a click has nothing to aim at.
    bool m_mapReady = true;
};

} // namespace wayvista
