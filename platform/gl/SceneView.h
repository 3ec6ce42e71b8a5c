#pragma once
// A widget that shows a scene through a camera node, redrawing continuously.
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/RenderList.h"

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
    void setRendersContinuously(bool on);

    // A world point in view points (top-left origin) with its depth in 0..1;
    // none for points behind the camera or without a point of view.
    std::optional<scene::Vec3> projectPoint(const scene::Vec3& world) const;

    // Uploads the nodes' meshes and textures, then calls `completion` on the
    // GUI thread: true once done, false when the view went away first. The
    // completion never runs inside this call.
    void prepareObjects(const std::vector<scene::NodePtr>& nodes, std::function<void(bool)> completion);

signals:
    // Emitted before each frame is drawn, with the seconds since the last one.
    void aboutToDraw(double elapsed);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    struct PendingPrepare {
        std::vector<scene::NodePtr> nodes;
        std::function<void(bool)> completion;
    };
    void runPendingPrepares();
    void releaseRenderer();
    static void deliver(std::function<void(bool)> completion, bool ok);

    scene::ScenePtr m_scene;
    scene::NodePtr m_pointOfView;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<PendingPrepare> m_pending;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_clockStarted = false;
    QMetaObject::Connection m_contextConnection;
};

} // namespace platform::gl
