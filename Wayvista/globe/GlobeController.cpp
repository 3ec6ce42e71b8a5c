// The controller itself: its clocks, the view it draws in and the uploads
// that wait for that view's first frame, when a layout and a frame are due,
// and the fields observers are told of.
#include "Wayvista/globe/GlobeController.h"

#include "platform/gl/SceneView.h"

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace wayvista {

using platform::scene::Vec3;

namespace {

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

GlobeController::GlobeController(Clock clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(&monotonicSeconds)),
      m_seasonClock(&SeasonalLayer::now) {
    const double start = now();
    m_camera.touch(start - 5); // the idle spin begins 3 s after start
    m_lastTick = start;
    // Whole milliseconds only: 16 ms is the nearest to 1/60 s. Each tick
    // measures its own step, so the motion keeps its speed either way.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(activeIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GlobeController::tick);
    // A texture that arrives or a look that changes is drawn at once, and the
    // timer keeps the fast pace until the scene has settled.
    m_scene.setChangeHandler([this] {
        wake();
        requestFrame();
    });
    applyCamera();
}

GlobeController::~GlobeController() = default;

void GlobeController::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&monotonicSeconds);
}

void GlobeController::setSeasonClock(SeasonClock clock) {
    m_seasonClock = clock ? std::move(clock) : SeasonClock(&SeasonalLayer::now);
}

void GlobeController::setSeasonOverride(sitemere::SeasonOverride forced) {
    m_seasonOverride = forced;
    m_nextSeasonCheck = 0; // look at the season again on the next tick
    wake();
}

void GlobeController::setSeasonalEnabled(bool enabled) {
    if (enabled == m_seasonalEnabled)
        return;
    m_seasonalEnabled = enabled;
    m_nextSeasonCheck = 0; // look at the season again on the next tick
    wake();
}

void GlobeController::setSelected(std::optional<sitemere::Place> place) {
    m_selected = std::move(place);
    markDirty();
}

void GlobeController::holdUploadsUntilAViewShows() {
    scene().setUploader([this](const std::vector<platform::scene::NodePtr>&, std::function<void(bool)> completion) {
        // Answered once the view to come shows its first frame; what was to
        // go up then goes up as it is first drawn.
        m_waitingUploads.push_back([completion = std::move(completion)] { completion(false); });
    });
}

void GlobeController::attach(platform::gl::SceneView* view) {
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
        connect(
            view, &platform::gl::SceneView::frameSwapped, this,
            [this, guarded] {
                if (guarded != m_view)
                    return;
                m_viewShowedFrame = true;
                runWaitingUploads();
            },
            // Queued: whoever else waits for the first frame hears of it
            // before the uploads begin.
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        connect(view, &QObject::destroyed, this, &GlobeController::runWaitingUploads);
    }
    scene().setUploader(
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
    scene().setTextureReleaser([guarded](const QImage& image) {
        if (guarded)
            guarded->releaseTexture(image);
    });
    if (!m_timer.isActive())
        m_timer.start(activeIntervalMs);
    requestFrame();
}

void GlobeController::runWaitingUploads() {
    for (const auto& upload : std::exchange(m_waitingUploads, {}))
        upload();
}

void GlobeController::markDirty() {
    m_dirty = true;
    wake();
    requestFrame();
}

void GlobeController::requestFrame() {
    if (!m_inFrame)
        emit redrawNeeded();
}

void GlobeController::wake() {
    if (m_timer.isActive() && m_timer.interval() > activeIntervalMs)
        m_timer.start(activeIntervalMs);
}

void GlobeController::layoutIfNeeded() {
    const auto size = viewSize();
    if (size != m_laidOutSize) {
        m_laidOutSize = size;
        m_dirty = true;
    }
    if (!m_dirty)
        return;
    m_dirty = false;
    relayout();
    requestFrame();
}

void GlobeController::prepareFrame() {
    m_inFrame = true;
    m_scene.takeSharedArt();
    updateProjectionDirection();
    layoutIfNeeded();
    m_inFrame = false;
}

void GlobeController::stopTimer() {
    m_timer.stop();
}

std::optional<QSizeF> GlobeController::viewSize() const {
    if (!m_view)
        return std::nullopt;
    const QSizeF size = m_view->size();
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    return size;
}

double GlobeController::viewMinSide() const {
    return GlobeViewport::minSide(viewSize().value_or(QSizeF()));
}

std::optional<GlobeViewport> GlobeController::viewport() const {
    const auto size = viewSize();
    if (!size)
        return std::nullopt;
    return GlobeViewport(camera(), *size);
}

std::optional<QPointF> GlobeController::project(const Vec3& world) const {
    const auto through = viewport();
    if (!through)
        return std::nullopt;
    return through->project(world);
}

bool GlobeController::isOccluded(const Vec3& point) const {
    return GlobeViewport(camera(), viewSize().value_or(QSizeF())).isOccluded(point);
}

void GlobeController::setMoving(bool moving) {
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void GlobeController::setSeasonNote(std::optional<QString> note) {
    if (note == m_seasonNote)
        return;
    m_seasonNote = std::move(note);
    emit seasonNoteChanged();
}

void GlobeController::setCoveredLabels(std::set<int> covered) {
    if (covered == m_coveredLabels)
        return;
    m_coveredLabels = std::move(covered);
    requestFrame();
    emit coveredLabelsChanged();
}

} // namespace wayvista
