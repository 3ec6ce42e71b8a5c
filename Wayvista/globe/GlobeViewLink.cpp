#include "Wayvista/globe/GlobeViewLink.h"

#include "Wayvista/globe/GlobeScene.h"

#include <utility>

namespace wayvista {

GlobeViewLink::GlobeViewLink(GlobeScene& scene, QObject& context) : m_scene(scene), m_context(context) {}

void GlobeViewLink::holdUploadsUntilAViewShows() {
    m_scene.setUploader([this](const std::vector<platform::scene::NodePtr>&, std::function<void(bool)> completion) {
        // Answered once the view to come shows its first frame; what was to
        // go up then goes up as it is first drawn.
        m_waitingUploads.push_back([completion = std::move(completion)] { completion(false); });
    });
}

void GlobeViewLink::attach(platform::gl::SceneView* view) {
    // Those for the view before, which answers them itself; those held for
    // a first view wait for its first frame.
    if (m_view)
        runWaitingUploads();
    m_view = view;
    m_viewShowedFrame = false;
    // A new look's texture goes up through the view a band per frame; a view
    // that is gone or not on screen draws nothing to keep, so the look shows
    // at once and its first frame uploads it. Until the view's first frame
    // is on screen, uploads ahead of drawing wait: the full Earth map that
    // follows the preview must not hold up the first frame.
    QPointer<platform::gl::SceneView> guarded(view);
    if (view) {
        QObject::connect(
            view, &platform::gl::SceneView::frameSwapped, &m_context,
            [this, guarded] {
                if (guarded != m_view)
                    return;
                m_viewShowedFrame = true;
                runWaitingUploads();
            },
            // Queued: whoever else waits for the first frame hears of it
            // before the uploads begin.
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        QObject::connect(view, &QObject::destroyed, &m_context, [this] { runWaitingUploads(); });
    }
    m_scene.setUploader(
        [this, guarded](const std::vector<platform::scene::NodePtr>& nodes, std::function<void(bool)> completion) {
            auto upload = [guarded, nodes, completion = std::move(completion)]() mutable {
                if (guarded && guarded->isVisible())
                    guarded->prepareObjects(nodes, std::move(completion));
                else
                    completion(false);
            };
            if (guarded && guarded == m_view && guarded->isVisible() && !m_viewShowedFrame)
                m_waitingUploads.push_back(std::move(upload));
            else
                upload();
        });
    m_scene.setTextureReleaser([guarded](const QImage& image) {
        if (guarded)
            guarded->releaseTexture(image);
    });
}

void GlobeViewLink::runWaitingUploads() {
    for (const auto& upload : std::exchange(m_waitingUploads, {}))
        upload();
}

std::optional<QSizeF> GlobeViewLink::size() const {
    if (!m_view)
        return std::nullopt;
    const QSizeF shown = m_view->size();
    if (!(shown.width() > 0) || !(shown.height() > 0))
        return std::nullopt;
    return shown;
}

double GlobeViewLink::minSide() const {
    return GlobeViewport::minSide(size().value_or(QSizeF()));
}

std::optional<GlobeViewport> GlobeViewLink::viewport(const GlobeCamera& camera) const {
    const auto viewSize = size();
    if (!viewSize)
        return std::nullopt;
    return GlobeViewport(camera, *viewSize);
}

} // namespace wayvista
