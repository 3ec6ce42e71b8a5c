#pragma once
// A widget that shows a scene through a camera node, redrawing continuously or
// only when asked to (update()).
#include <QElapsedTimer>
#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/RenderList.h"

class QPainter;

namespace platform::gl {

class Renderer;

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    void setScene(scene::ScenePtr scene);
    const scene::ScenePtr& scene() const { return m_scene; }
    void setPointOfView(scene::NodePtr node);
    const scene::NodePtr& pointOfView() const { return m_pointOfView; }

    // Redraws up to this many times a second while rendering continuously.
    void setPreferredFramesPerSecond(int fps);
    // Off: a frame is drawn only when the widget is updated, resized or
    // exposed, so a still scene costs nothing.
    void setRendersContinuously(bool on);
    bool rendersContinuously() const { return m_timer.isActive(); }

    // A world point in view points (top-left origin) with its depth in 0..1;
    // none for points behind the camera or without a point of view.
    std::optional<scene::Vec3> projectPoint(const scene::Vec3& world) const;

    // Uploads the nodes' meshes and textures, then calls `completion` on the
    // GUI thread: true once done, false when the view went away first. The
    // completion never runs inside this call. Large textures go up a band
    // per frame, so no frame waits long for them.
    void prepareObjects(const std::vector<scene::NodePtr>& nodes, std::function<void(bool)> completion);

    // The fraction of the pixel size a software renderer draws at while the
    // point of view moves; the next frame after it stops is sharp again.
    void setMotionRenderScale(double scale) { m_motionRenderScale = std::clamp(scale, 0.25, 1.0); }
    double motionRenderScale() const { return m_motionRenderScale; }
    // Whether the last frame was drawn at the reduced scale.
    bool lastFrameReduced() const { return m_lastFrameReduced; }
    // Whether this view's context rasterises on the CPU; false before the
    // first frame.
    bool rendersInSoftware() const;

signals:
    // Emitted before each frame is drawn, with the seconds since the last one.
    void aboutToDraw(double elapsed);

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    // Draws over the scene in the same frame, right after it, with a painter
    // in view points on the frame's own framebuffer.
    virtual void paintOverScene(QPainter& painter);

private:
    struct PendingPrepare {
        std::vector<scene::NodePtr> nodes;
        std::function<void(bool)> completion;
    };
    void runPendingPrepares(std::size_t byteBudget);
    void releaseRenderer();
    static void deliver(std::function<void(bool)> completion, bool ok);

    scene::ScenePtr m_scene;
    scene::NodePtr m_pointOfView;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<PendingPrepare> m_pending;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_clockStarted = false;
    // Until the first frame is on screen, a resize only clears: the frame
    // that follows draws the scene once, at the final size.
    bool m_inResize = false;
    bool m_frameSwapped = false;
    double m_motionRenderScale = 0.5;
    bool m_lastFrameReduced = false;
    std::optional<QMatrix4x4> m_lastPointOfView;
    QTimer m_sharpen; // draws the sharp frame once the point of view rests
    QMetaObject::Connection m_contextConnection;
};

} // namespace platform::gl
