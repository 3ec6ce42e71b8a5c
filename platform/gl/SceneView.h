#pragma once
// A widget that shows a scene through a camera node, redrawing continuously or
// only when a frame is asked for (requestFrame()).
#include <QElapsedTimer>
#include <QImage>
#include <QMatrix4x4>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/RenderList.h"

class QOffscreenSurface;
class QOpenGLContext;
class QPainter;

namespace platform::gl {

class ReadBackBuffer;
class Renderer;
class SceneSurface;
class TextureStorageThread;

class SceneView : public QWidget {
    Q_OBJECT
  public:
    // How a frame reaches the screen. A GPU draws into a GL widget that the
    // window composes for next to nothing. A software renderer would pay for
    // that composition more than for most of the scene, so there the frame is
    // drawn off screen, read back and painted like any other widget.
    enum class Presentation { glWidget, readBack };
    // The presentation for a view made now: read back on a software
    // renderer or where no context can be made, else a GL widget.
    static Presentation defaultPresentation();
    // For tests and benchmarks: the presentation of views made from now on
    // (none goes back to the default).
    static void setPresentationOverride(std::optional<Presentation> presentation);

    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    Presentation presentation() const { return m_presentation; }

    void setScene(scene::ScenePtr scene);
    const scene::ScenePtr& scene() const { return m_scene; }
    void setPointOfView(scene::NodePtr node);
    const scene::NodePtr& pointOfView() const { return m_pointOfView; }

    // Redraws up to this many times a second while rendering continuously.
    void setPreferredFramesPerSecond(int fps);
    // Off: a frame is drawn only when one is asked for, or the widget is
    // resized or first shown, so a still scene costs nothing. A repaint that
    // is not a new frame (a widget above it changed) shows the last frame.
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
    // Frees the GPU copy of a picture that will not be drawn again now,
    // rather than a second after the last frame that drew it.
    void releaseTexture(const QImage& image);

    // The fraction of the pixel size a software renderer draws at while the
    // point of view moves; the next frame after it stops is sharp again.
    void setMotionRenderScale(double scale) { m_motionRenderScale = std::clamp(scale, 0.25, 1.0); }
    double motionRenderScale() const { return m_motionRenderScale; }
    // Whether the last frame was drawn at the reduced scale.
    bool lastFrameReduced() const { return m_lastFrameReduced; }
    // Whether the buffers of a moving view's smaller frame are held: for tests.
    bool holdsReducedFrame() const { return m_reducedFramebuffer != nullptr; }
    // Whether a frame is asked for, or will come by itself: a moved view's
    // sharp frame, or one waiting for its turn.
    bool drawsSoon() const {
        return m_frameRequested || m_requestedArea || m_lastFrameUnpainted || m_sharpen.isActive() ||
               m_layeredPace.isActive() || m_restAhead.isActive();
    }
    // Whether this view's context rasterises on the CPU; false before the
    // first frame.
    bool rendersInSoftware() const;

    // On a software renderer, these nodes are drawn every frame over a kept
    // copy of the rest of the scene, which is drawn anew only when it
    // changed or the point of view moved further than `keepsPointOfView`
    // lets pass (it gets the kept point of view's world transform, then
    // the new one): a scene whose only motion is a small part of it costs
    // little a frame. None: every frame is drawn whole.
    using PointOfViewTest = std::function<bool(const QMatrix4x4& kept, const QMatrix4x4& now)>;
    void setLayeredNodes(std::vector<scene::NodePtr> nodes, PointOfViewTest keepsPointOfView);
    // How the last frame was drawn: whole (not in layers, or nothing was
    // below the layered nodes), or the layered nodes over the rest drawn
    // anew, or over the rest as kept.
    enum class FrameLayers { whole, restDrawn, restKept };
    FrameLayers lastFrameLayers() const { return m_lastFrameLayers; }
    // While frames are drawn in layers, a frame comes at most this many
    // times a second (0: whenever one is asked for); one asked for sooner
    // waits for its turn, unless the point of view moved since the last
    // frame by more than the kept rest could stand for (a drag).
    void setLayeredFramesPerSecond(int fps) { m_layeredIntervalMs = fps > 0 ? 1000 / std::min(fps, 240) : 0; }
    int layeredFrameIntervalMs() const { return m_layeredIntervalMs; }
    // How long a frame asked for now waits for its turn at that pace.
    int layeredWaitMs() const;

    // The part of the last frame drawn anew (pixels, from the top left);
    // none when it was drawn whole.
    const std::optional<QRect>& lastFrameArea() const { return m_lastFrameArea; }

  public slots:
    // Draws a new frame soon (several asks before it make one frame).
    void requestFrame();
    // Draws a new frame soon in which only `area` (view points) differs
    // from the last: a software renderer draws and reads back just that
    // part. Several asks make one frame of their union; a frame asked for
    // whole, or a point of view that moved, draws it whole.
    void requestFrameIn(const QRectF& area);

  signals:
    // Emitted before each frame is drawn, with the seconds since the last one.
    void aboutToDraw(double elapsed);
    // A frame drawn by this view has reached the window.
    void frameSwapped();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Draws over the scene in the same frame, right after it, with a painter
    // in view points.
    virtual void paintOverScene(QPainter& painter);
    // Called before each frame is drawn, after aboutToDraw, with the fraction
    // of the pixel size it is drawn at.
    virtual void prepareToDraw(double renderScale);

  private:
    friend class SceneSurface;
    struct PendingPrepare {
        std::vector<scene::NodePtr> nodes;
        std::function<void(bool)> completion;
    };
    // The context the renderer lives in, made current; false without one.
    bool makeCurrent();
    void doneCurrent();
    // Makes the renderer in the current context; false (logged) when it cannot serve.
    bool initializeRenderer(QOpenGLContext& context);
    // Starts a frame: tells who draws with it, advances the scene and goes
    // on with the uploads. The scale to draw it at, or none when there is
    // nothing to draw.
    std::optional<double> beginFrame();
    // Draws a frame of `pixels` into the GL widget's framebuffer (no depth
    // buffer of its own, rows bottom up). False when there was nothing to
    // draw (the framebuffer is cleared then).
    bool drawScene(unsigned framebuffer, QSize pixels);
    void paintReadBack(QPaintEvent* event);
    // Draws the frame asked for ahead of the repaint that shows it.
    void drawAhead();
    // Before a layered frame whose kept rest no longer stands: draws the rest
    // and lets the renderer's threads get on with it, the frame itself
    // following shortly (m_restAhead). False when nothing was drawn.
    bool drawRestAhead(QSize pixels);
    void queueDrawAhead();
    // Draws a frame of `pixels`, reads it into m_lastFrame and paints over
    // it what goes over the scene (black when there is nothing to draw).
    void drawReadBack(QSize pixels);
    // Draws a frame in the current context, in part when `area` is given
    // and the point of view rests, and reads it into m_lastFrame; false
    // when there was nothing to draw.
    bool readBackFrame(QSize pixels, qreal devicePixelRatio, std::optional<QRect> area);
    // What a frame drawn and not yet read back needs for the reading.
    struct DrawnFrame {
        bool reduced = false;
        std::optional<QRect> area; // drawn in part
    };
    // The drawing half of readBackFrame: none when there was nothing to draw.
    std::optional<DrawnFrame> drawFrame(QSize pixels, qreal devicePixelRatio, std::optional<QRect> area);
    // The reading half, in the current context: waits for the renderer's
    // threads to be done with the frame.
    void readFrame(const DrawnFrame& frame);
    // Sends a frame asked for to the renderer's threads and returns: it is
    // read back and shown once they are done, and the window answers
    // meanwhile. False when it cannot be drawn so.
    bool sendFrameAhead(QSize pixels);
    // Reads the frame sent ahead back once it is done, and shows it.
    void collectFrameAhead();
    // Reads the frame sent ahead back now, waiting for it if need be.
    void finishFrameAhead();
    // Forgets the frame sent ahead (its context current, or gone).
    void dropFrameAhead();
    // A black frame, to be shown, where there is no scene to draw.
    void showNoScene();
    // The part of a frame of `pixels` that the areas asked for cover, when
    // the frame can be drawn in part.
    std::optional<QRect> requestedArea(QSize pixels) const;
    // The area asked for, as requestedArea(), for the frame about to be
    // drawn; from then on nothing is asked for.
    std::optional<QRect> takeFrameRequest(QSize pixels);
    bool ensureReadBackContext();
    void runPendingPrepares(std::size_t byteBudget);
    void releaseRenderer();
    static void deliver(std::function<void(bool)> completion, bool ok);

    Presentation m_presentation;
    scene::ScenePtr m_scene;
    scene::NodePtr m_pointOfView;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<PendingPrepare> m_pending;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_clockStarted = false;
    double m_motionRenderScale = 0.5;
    bool m_lastFrameReduced = false;
    bool m_pointOfViewMoved = false;       // since the frame before the last
    std::optional<QRectF> m_requestedArea; // view points
    std::optional<QRect> m_lastFrameArea;
    // The full-size framebuffer holds the last frame as shown, so a part of
    // the next can be drawn over it.
    bool m_framebufferHoldsLastFrame = false;
    std::optional<QMatrix4x4> m_lastPointOfView;
    QTimer m_sharpen; // draws the sharp frame once the point of view rests
    // Frees the large textures a view at rest no longer draws (a picture
    // replaced by another), which no frame would otherwise come to free.
    QTimer m_releaseIdle;
    void releaseIdleTextures();
    void releaseIdleTexturesSoon();
    // Frees a moving view's smaller frame once the view has rested this long.
    static constexpr int reducedFrameIdleMs = 2000;
    QTimer m_releaseReduced;
    void releaseReducedFrame();
    std::vector<scene::NodePtr> m_layeredNodes;
    PointOfViewTest m_keepsPointOfView;
    FrameLayers m_lastFrameLayers = FrameLayers::whole;
    QMatrix4x4 m_lastFramePointOfView;
    int m_layeredIntervalMs = 0;
    QElapsedTimer m_sinceFrame;    // since the last frame began
    QTimer m_restAhead;            // the frame's turn after its rest was drawn ahead
    bool m_restDrawnAhead = false; // for the frame asked for now
    QTimer m_layeredPace;          // a frame's turn at the layered pace

    // A GPU's presentation: the GL widget that covers this one.
    SceneSurface* m_surface = nullptr;
    QMetaObject::Connection m_contextConnection;

    // A software renderer's presentation: its own context, the framebuffer
    // the scene is drawn into, and the last frame read back from it.
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_offscreen;
    std::unique_ptr<ReadBackBuffer> m_framebuffer, m_reducedFramebuffer;
    // Makes the room of large textures off the GUI thread.
    std::unique_ptr<TextureStorageThread> m_storageThread;
    bool m_storageThreadFailed = false;
    QImage m_lastFrame;
    QImage m_reducedFrame; // a moving view's smaller frame, before it is scaled up
    bool m_contextFailed = false;
    bool m_frameRequested = true;
    bool m_lastFrameUnpainted = false; // drawn, not yet on its way to the window
    bool m_drawAheadQueued = false;
    // A frame sent ahead and not yet read back: how to read it, what goes
    // over it (recorded from the layout it was drawn with) and the fence
    // that tells when the renderer's threads are done with it.
    struct FrameAhead;
    std::unique_ptr<FrameAhead> m_frameAhead;
    QTimer m_collect;
};

} // namespace platform::gl
