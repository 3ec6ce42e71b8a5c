#pragma once
// What lies under the pointer on the globe and what a click there does: the
// picking queries asked against what is shown, a click and a double click,
// and the keyboard's walk through the places in view.
#include "Wayvista/globe/CameraMotion.h"
#include "Wayvista/globe/GlobeHitTest.h"
#include "domain/places/Place.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace wayvista {

class CruiseLayout;
class GlobeCameraControl;
class GlobeScene;
class GlobeSeasonControl;
class GlobeViewLink;
class PinLayout;

// What a click hit is reported through the hooks; the camera moves at
// once. Main thread only.
class GlobePicker {
  public:
    static constexpr double clusterListDistance = CameraMotion::minDistance + 0.06;
    static constexpr double placeFlightDistance = 2.2;

    struct Hooks {
        std::function<double()> now; // media time
        std::function<void(const QString& placeID)> placeClicked;
        std::function<void(const std::vector<QString>& placeIDs)> clusterListRequested;
        std::function<void(const QUuid& cruiseID)> cruiseClicked;
        std::function<void(const QString& line)> seasonalTapped;
    };
    struct Parts {
        GlobeScene& scene;
        const GlobeViewLink& view;
        GlobeCameraControl& camera;
        const GlobeSeasonControl& seasons;
        const PinLayout& pins;
        const CruiseLayout& cruises;
        // The place with the pulsing ring.
        const std::optional<sitemere::Place>& selected;
    };

    GlobePicker(Parts parts, Hooks hooks);

    void click(double x, double y);
    void doubleClick(double x, double y);
    bool hitSeasonal(double x, double y) const;
    std::optional<QUuid> hitCruisePin(double x, double y) const;
    std::optional<int> hitCluster(double x, double y) const;
    std::vector<sitemere::Place> placesInView() const;
    void pickNextInView(bool forward);

  private:
    std::optional<GlobeViewport> viewport() const;

    Parts m_parts;
    Hooks m_hooks;
};

} // namespace wayvista
