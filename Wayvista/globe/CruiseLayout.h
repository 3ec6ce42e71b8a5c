#pragma once
// The cruises on the globe: their routes and port pins handed to the scene's
// cruise layer, the pins that clicks are tested against, and the start and
// end labels of the selected cruise. Owned by the globe controller.
#include "Wayvista/globe/GlobeViewport.h"
#include "domain/cruises/Cruise.h"
#include "domain/geo/GeoPoint.h"

#include <QPointF>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wayvista {

class GlobeScene;

// The "Start", "End" or "Start · End" label of the selected cruise.
struct CruiseLabel {
    QString id; // "s", "e" or "se"
    QPointF point;
    QString text;

    bool operator==(const CruiseLabel&) const = default;
};

// A cruise port pin as clicks are tested against it.
struct CruisePin {
    sitemere::GeoPoint point;
    QUuid cruise;

    bool operator==(const CruisePin&) const = default;
};

class CruiseLayout {
  public:
    // Takes the cruises to draw and builds their routes and pins in `scene`;
    // false when they are those drawn already.
    bool setCruises(GlobeScene& scene, std::vector<sitemere::Cruise> cruises,
                    const std::optional<sitemere::Cruise>& selected);
    const std::vector<sitemere::Cruise>& cruises() const { return m_cruises; }
    const std::optional<sitemere::Cruise>& selected() const { return m_selected; }
    // End pins, then ports of call, in reverse drawing order.
    const std::vector<CruisePin>& pins() const { return m_pins; }

    // Lays the labels out for the view (none without one); true when they
    // changed.
    bool updateLabels(const std::optional<GlobeViewport>& through);
    const std::vector<CruiseLabel>& labels() const { return m_labels; }

  private:
    std::vector<sitemere::Cruise> m_cruises;
    std::optional<sitemere::Cruise> m_selected;
    std::vector<CruisePin> m_pins;
    std::vector<CruiseLabel> m_labels;
};

} // namespace wayvista
