#pragma once
// The globe's GL view and its input: draws a frame when the controller says
// something changed, with the count badges and cruise labels painted over the
// scene from the same layout; tells a click from a drag, measures the fling
// speed, and turns the wheel, trackpad scrolling, the pinch, the arrow keys,
// the zoom keys and the keys that pick the next place in view into calls of
// the globe controller. Positions are view points with the origin at the top
// left, as the controller expects.
#include "platform/gl/SceneView.h"

#include <QPointF>
#include <QPointer>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

namespace wayvista {

class GlobeController;
class GlobeLabelPainter;

class GlobeSceneView : public platform::gl::SceneView {
    Q_OBJECT
  public:
    // A press released nearer than this to where it began is a click.
    static constexpr double clickSlop = 4;
    // A release more than this long after the last movement ends the drag
    // without a fling. Event times are whole milliseconds.
    static constexpr qint64 flingWindowMs = 80;

    // Shows the controller's scene through its camera, draws when the
    // controller asks for a frame and starts the controller's timer.
    explicit GlobeSceneView(GlobeController& controller, QWidget* parent = nullptr);
    // Stops the controller's timer, unless another view has taken it over.
    ~GlobeSceneView() override;

    GlobeController* controller() const { return m_controller.data(); }
    GlobeLabelPainter* labelPainter() const { return m_labelPainter; }

    // Acts on a key that is the globe's and accepts it; false for any other.
    // The globe view that holds this one hands its keys here.
    bool handleKey(QKeyEvent* event);

  protected:
    void paintOverScene(QPainter& painter) override;
    void prepareToDraw(double renderScale) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Whether the globe drawn from the first camera still stands for the
    // second: it turned by less than the idle spin's step.
    bool keepsGlobe(const QMatrix4x4& kept, const QMatrix4x4& now) const;
    // Whether the selected place's ring is drawn with the seasonal scene
    // over the kept globe, as it is while a scene plays.
    void layerTheRing(bool layered);
    void press(QMouseEvent* event, bool secondClick);
    void pinch(QNativeGestureEvent* event);

    QPointer<GlobeController> m_controller;
    GlobeLabelPainter* m_labelPainter = nullptr;
    std::optional<bool> m_ringLayered; // none before the first choice
    std::optional<QPointF> m_downAt;   // none once the press can no longer be a click
    QPointF m_last;
    quint64 m_lastTime = 0; // event timestamp, milliseconds
    QPointF m_speed;        // points per second, smoothed
};

} // namespace wayvista
