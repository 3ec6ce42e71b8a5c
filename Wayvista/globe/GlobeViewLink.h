#pragma once
// The view the globe draws in, held weakly, and the uploads of the scene
// that wait for that view's first frame on screen.
#include "Wayvista/globe/GlobeViewport.h"
#include "platform/gl/SceneView.h"

#include <QPointer>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace wayvista {

class GlobeScene;

// Hands the scene's uploads and released textures to the view. Until a view
// attaches and shows its first frame, what the scene asks to upload waits:
// at the start the window's view comes only once the GL driver has loaded,
// and the Earth's full map is decoded only once a frame has shown its
// preview. Main thread only.
class GlobeViewLink {
  public:
    // The view's signals are heard by `context`, which goes with this link.
    GlobeViewLink(GlobeScene& scene, QObject& context);
    GlobeViewLink(const GlobeViewLink&) = delete;
    GlobeViewLink& operator=(const GlobeViewLink&) = delete;

    void attach(platform::gl::SceneView* view);
    void holdUploadsUntilAViewShows();
    // Sends the uploads that waited for the view's first frame.
    void runWaitingUploads();

    platform::gl::SceneView* view() const { return m_view.data(); }
    // Whether the view has put a frame on screen yet.
    bool showedFrame() const { return m_viewShowedFrame; }
    // The view's size in points; none without a view or with an empty one.
    std::optional<QSizeF> size() const;
    // The shorter side of the view in points, at least 200; 800 without a view.
    double minSide() const;
    // What a camera sees in the view now; none without a view.
    std::optional<GlobeViewport> viewport(const GlobeCamera& camera) const;

  private:
    GlobeScene& m_scene;
    QObject& m_context;
    QPointer<platform::gl::SceneView> m_view;
    bool m_viewShowedFrame = false;
    std::vector<std::function<void()>> m_waitingUploads;
};

} // namespace wayvista
