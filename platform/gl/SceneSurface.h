#pragma once
// The GL widget a scene view draws its frames into where a GPU composes the
// window: it covers the view, leaves the input to it, and draws the view's
// scene and what the view paints over it.
#include <QOpenGLWidget>

namespace platform::gl {

class SceneView;

class SceneSurface : public QOpenGLWidget {
  public:
    explicit SceneSurface(SceneView& view);

  protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    SceneView& m_view;
    // Until the first frame is on screen, a resize only clears: the frame
    // that follows draws the scene once, at the final size.
    bool m_inResize = false;
    bool m_frameSwapped = false;
};

} // namespace platform::gl
