// A map of the Earth from the shipped texture, outlines and labels, with pins
// that the caller paints; still (a picture) or interactive.
#pragma once

#include "platform/maps/MapLayers.h"
#include "platform/maps/MapPainter.h"
#include "platform/maps/MapPinLayout.h"
#include "platform/maps/MapProjection.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::maps {

class MapControlButton;

// A point the caller marks on the map. `hitRadius` is how far from its centre,
// in view points, a click still picks it. A pin with a title has it written
// beside it wherever it does not cover another pin or title, and shows it as
// a tooltip under the pointer. Screen readers read the title and then the
// description (what the place is, whether it was visited).
struct MapPin {
    QString id;
    Coordinate coordinate;
    double hitRadius = 14;
    QString title{};
    QString description{};
};

class MapView : public QWidget {
    Q_OBJECT

  public:
    // Still maps take no input at all, so they can sit in a scrolling panel.
    // Interactive maps pan by dragging and the arrow keys, zoom by the wheel,
    // the buttons and +/−, turn by dragging with the right button, and show a
    // scale bar and a compass that turns them back to north. Page Down and
    // Page Up move a current pin or cluster through those in view, west to
    // east, and Return picks it as a click would; screen readers hear the
    // current one, and the scale after a zoom from the keys or buttons.
    enum class Mode { still, interactive };

    // Paints one pin centred at `at`; called in pin order, the selected pin last.
    using PinPainter = std::function<void(QPainter& painter, const MapPin& pin, const QPointF& at, bool selected)>;

    // No pictures can be sharper than the texture: the closest zoom shows one
    // texel over at most this many points.
    static constexpr double maximumPointsPerTexel = 32;
    // The farthest zoom shows about half the world.
    static constexpr double maximumDistance = 20'000'000;

    explicit MapView(Mode mode, QWidget* parent = nullptr);
    ~MapView() override;

    Mode mode() const { return m_mode; }

    // Until layers are given the map is plain sea with a word that it is
    // loading.
    void setLayers(std::shared_ptr<const MapLayers> layers);
    const std::shared_ptr<const MapLayers>& layers() const { return m_layers; }

    const MapCamera& camera() const { return m_camera; }
    // The centre latitude is held within ±85°. When the map is drawn the
    // distance is held within the zoom limits for the current size, and the
    // centre, where the view would reach beyond a pole, so far back that the
    // view ends at the pole.
    void setCamera(const MapCamera& camera);
    // The closest distance this view can show at its current size.
    double minimumDistance() const;

    void setPins(std::vector<MapPin> pins);
    const std::vector<MapPin>& pins() const { return m_pins; }
    void setPinPainter(PinPainter painter);
    // Empty when no pin is selected. Setting it does not emit pinSelected.
    const QString& selectedPin() const { return m_selected; }
    void setSelectedPin(const QString& id);
    // The pin a click at this point picks: the topmost whose hit circle holds
    // it; none over a cluster.
    std::optional<QString> pinAt(const QPointF& point) const;
    // The pins and clusters in view, in paint order (the selected pin last,
    // never in a cluster), where they are drawn (see layOutPins). At the
    // closest zoom no pins are gathered: clusters open there at the latest.
    const std::vector<PlacedPin>& placedPins() const;
    // What a pin or cluster is called: a pin's title; for a cluster its count
    // and the first of its places' titles.
    QString placedTitle(const PlacedPin& placed) const;
    // Zooms in on a cluster, centred on it, until it opens.
    void openCluster(const PlacedPin& cluster);

    // For the keyboard and screen readers: the pins and clusters in view from
    // west to east (north first where two stand level), each known by a key
    // that lasts while it is in view.
    std::vector<PlacedPin> placedWestToEast() const;
    QString placedKey(const PlacedPin& placed) const;
    std::optional<PlacedPin> placedWithKey(const QString& key) const;
    std::optional<PlacedPin> placedAtPoint(const QPointF& point) const;
    // A pin's description; for a cluster, that picking it zooms in.
    QString placedDescription(const PlacedPin& placed) const;
    // Picks a pin as a click does, or opens a cluster.
    void activate(const PlacedPin& placed);
    // The key of the current pin or cluster, empty before Page Down or Page Up.
    const QString& currentKey() const { return m_current; }
    // What the map shows, for screen readers: the scale, how many places are
    // in view, and the current one.
    QString accessibilityValue() const;

    // What the map writes at its current camera and size: the names of the
    // layers' places and the pins' titles. The selected pin's title comes
    // first, then the town of the selected (or only) pin, then the few most
    // important places in view (those standing off their dots where pins
    // hide them), then the other titles, then more places where there is
    // room.
    struct Lettering {
        std::vector<painting::PlacedLabel> labels;
        std::vector<painting::PinTitle> titles;
    };
    Lettering lettering() const;

    Coordinate coordinate(const QPointF& point) const;
    QPointF point(const Coordinate& coordinate) const;
    // The projection in effect at the current size (zoom limits applied).
    MapProjection projection() const;

    void setScaleUnit(ScaleUnit unit);
    ScaleUnit scaleUnit() const { return m_scaleUnit; }

    void zoomIn();
    void zoomOut();
    void resetHeading();

    // The interactive controls; null on a still map.
    MapControlButton* zoomInButton() const { return m_zoomIn; }
    MapControlButton* zoomOutButton() const { return m_zoomOut; }
    MapControlButton* compassButton() const { return m_compass; }

    QSize sizeHint() const override { return {600, 400}; }

  signals:
    void cameraChanged();
    // The user clicked a pin or picked it from the keyboard (not sent by
    // setSelectedPin).
    void pinSelected(const QString& id);
    // The user clicked the map where there is no pin.
    void mapClicked(platform::maps::Coordinate coordinate);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void moveCurrent(bool forward);
    // The current pin or cluster: the one with its key, else the cluster
    // its pin went into, or the pin of the cluster that opened.
    std::optional<PlacedPin> currentPlaced() const;
    QString spoken(const PlacedPin& placed) const;
    QString scaleSpoken() const;
    void announce(const QString& text);
    double clampedDistance(double distance) const;
    void zoomBy(double factor, const QPointF& anchor);
    void zoomAtMiddle(double factor);
    void panBy(const QPointF& from, const QPointF& to);
    // The camera as drawn: its distance within the zoom limits and its
    // centre far enough from the poles for the view to end at them.
    MapCamera withDistance(MapCamera camera) const;
    double highestCenterLatitude(const MapCamera& camera) const;
    void placeControls();
    // The scale bar of an interactive map, at the bottom left.
    painting::ScaleBar scaleBar() const;
    QPointF scaleBarOrigin() const;
    // Each zoom button is enabled while the map can zoom its way.
    void updateZoomButtons();
    std::vector<size_t> paintOrder() const;
    std::vector<PlacedPin> layOut(const MapProjection& mapping) const;
    // The topmost pin or cluster whose hit circle holds the point.
    const PlacedPin* placedAt(const QPointF& point) const;
    void forgetLayout();
    Lettering lettering(const std::vector<PlacedPin>& placed) const;
    // The title of the placed pin `at` (an index into `placed`) where it
    // fits, its box added to `taken`; `pinAreas` boxes at the front of
    // `taken` are the pins' own, in the order of `placed`.
    std::optional<painting::PinTitle> pinTitle(const std::vector<PlacedPin>& placed, size_t at,
                                               std::vector<QRectF>& taken, size_t pinAreas) const;

    Mode m_mode;
    std::shared_ptr<const MapLayers> m_layers;
    MapCamera m_camera;
    std::vector<MapPin> m_pins;
    PinPainter m_pinPainter;
    QString m_selected;
    QString m_current;
    // The layout for the current camera, size, pins and selection, once asked for.
    mutable std::optional<std::vector<PlacedPin>> m_placed;
    ScaleUnit m_scaleUnit = ScaleUnit::kilometres;

    MapControlButton* m_zoomIn = nullptr;
    MapControlButton* m_zoomOut = nullptr;
    MapControlButton* m_compass = nullptr;

    enum class Drag { none, pending, pan, turn };
    Drag m_drag = Drag::none;
    QPointF m_pressAt;
    QPointF m_lastAt;
};

} // namespace platform::maps
