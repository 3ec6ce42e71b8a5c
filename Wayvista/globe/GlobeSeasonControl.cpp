#include "Wayvista/globe/GlobeSeasonControl.h"

#include "Wayvista/globe/GlobeCameraControl.h"
#include "Wayvista/globe/GlobeScene.h"
#include "Wayvista/globe/GlobeViewLink.h"
#include "domain/seasons/SeasonFocus.h"
#include "domain/seasons/SeasonResolver.h"
#include "platform/motion/ReduceMotion.h"

#include <cmath>
#include <utility>

namespace wayvista {

GlobeSeasonControl::GlobeSeasonControl(GlobeScene& scene, const GlobeViewLink& view, GlobeCameraControl& camera,
                                       Hooks hooks)
    : m_scene(scene), m_view(view), m_camera(camera), m_hooks(std::move(hooks)), m_clock(&SeasonalLayer::now) {}

void GlobeSeasonControl::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&SeasonalLayer::now);
}

void GlobeSeasonControl::setOverride(sitemere::SeasonOverride forced) {
    m_override = forced;
    m_nextCheck = 0; // look at the season again on the next tick
}

bool GlobeSeasonControl::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return false;
    m_enabled = enabled;
    m_nextCheck = 0; // look at the season again on the next tick
    return true;
}

bool GlobeSeasonControl::setBand(std::optional<SeasonBand> band) {
    if (band == m_band)
        return false;
    m_band = band;
    return true;
}

std::optional<double> GlobeSeasonControl::target(sitemere::Date date) const {
    const auto found = sitemere::SeasonFocus::longitude(m_scene.seasonal().plan(), date);
    if (!found || !std::isfinite(*found))
        return std::nullopt;
    return found;
}

bool GlobeSeasonControl::animates() const {
    const SeasonalLayer& layer = m_scene.seasonal();
    return layer.scene() && layer.plan() && layer.plan()->motion == sitemere::SeasonMotion::animated &&
           !layer.preparing();
}

void GlobeSeasonControl::setNote(std::optional<QString> note) {
    if (note == m_note)
        return;
    m_note = std::move(note);
    m_hooks.noteChanged();
}

void GlobeSeasonControl::tick(double mediaTime) {
    const sitemere::Date today = date();
    SeasonalLayer& layer = m_scene.seasonal();
    if (mediaTime >= m_nextCheck) {
        m_nextCheck = mediaTime + 1;
        const auto shownPlan = layer.plan();
        const auto plan = sitemere::SeasonResolver::plan(m_enabled, platform::motion::reduceMotion(), m_override, today,
                                                         sitemere::Calendar::current());
        // A seasonal scene is made on the thread pool, which the start keeps
        // busy: a view's first frame comes first, and the season is looked at
        // again on the tick after it.
        const bool beforeFirstFrame = m_view.view() && m_view.view()->isVisible() && !m_view.showedFrame();
        if (beforeFirstFrame)
            m_nextCheck = mediaTime;
        else
            layer.apply(plan, SeasonalLayer::rendererFor(m_view.view()));
        const bool seasonShown =
            beforeFirstFrame ? SeasonalLayer::supportedPlan(plan).has_value() : layer.plan().has_value();
        // The first season with a target turns the globe to it at once.
        if (!m_facedTarget && seasonShown) {
            if (const auto turnTo = target(today)) {
                m_facedTarget = true;
                m_camera.motion().faceLongitude(*turnTo);
                m_camera.apply();
            }
        }
        setNote(layer.seasonNote());
        if (layer.plan() != shownPlan)
            m_hooks.requestFrame();
    }
    double aspect = 1.4;
    if (const platform::gl::SceneView* view = m_view.view(); view && view->height() > 0)
        aspect = double(view->width()) / view->height();
    // A still scene changes only with the camera and the view's shape.
    if (layer.scene() && aspect != m_fedAspect)
        m_hooks.requestFrame();
    m_fedAspect = aspect;
    layer.feed(mediaTime, today, m_scene.cameraNode()->worldTransform(), m_camera.distance(), aspect, m_band);
}

} // namespace wayvista
