/*
 * Keeps at most one seasonal scene attached to three root nodes and swaps it when the season plan
 * changes. A plan enters through apply, which has the scene made either at once or on the thread
 * pool; attachScene hangs it in the tree and keeps it hidden until the renderer reports back, and
 * feed then drives it frame by frame. A generation counter, raised on each removal, lets late
 * callbacks recognise that their scene is gone. The layer's state is touched on the application's
 * thread; pool work receives copies.
 */
#include "Wayvista/seasons/SeasonalLayer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>

#include "domain/seasons/LunarNewYear.h"
#include "domain/seasons/NewYearWave.h"
#include "domain/seasons/SantaLines.h"
#include "platform/gl/SceneView.h"

namespace wayvista {

using sitemere::Season;
using sitemere::SeasonPlan;

// m_self holds a pointer to this layer inside a shared object. Callbacks keep a weak reference to
// it, so they can find out whether the layer still exists. The starting date serves notes asked
// for before the first frame is fed.
SeasonalLayer::SeasonalLayer(SceneFactory factory)
    : m_factory(std::move(factory)), m_lastDate(now()), m_self(std::make_shared<SeasonalLayer*>(this)) {
    m_root->name = QStringLiteral("seasonal");
    m_cameraRoot->name = QStringLiteral("seasonal camera");
    m_cameraBackdrop->name = QStringLiteral("seasonal backdrop");
}

// The shared pointer is cleared first, so a callback arriving later finds no layer and returns;
// then the scene's nodes are taken out of the tree.
SeasonalLayer::~SeasonalLayer() {
    *m_self = nullptr;
    removeScene();
}

sitemere::Date SeasonalLayer::now() {
    return sitemere::Date::now();
}

const std::vector<Season>& SeasonalLayer::supportedSeasons() {
    static const std::vector<Season> seasons(sitemere::season::allCases.begin(), sitemere::season::allCases.end());
    return seasons;
}

// A null view gives an empty renderer, which apply takes as a request to build and show the scene
// at once. The guarded pointer turns null when the view is destroyed, and the completion still
// runs then, so the layer is not left hidden.
SeasonalLayer::Renderer SeasonalLayer::rendererFor(platform::gl::SceneView* view) {
    if (!view)
        return {};
    QPointer<platform::gl::SceneView> guarded(view);
    return [guarded](const std::vector<platform::scene::NodePtr>& nodes, std::function<void(bool)> completion) {
        if (guarded)
            guarded->prepareObjects(nodes, std::move(completion));
        else
            completion(false); // the view is gone: nothing to prepare for
    };
}

std::optional<SeasonPlan> SeasonalLayer::supportedPlan(const std::optional<SeasonPlan>& plan) {
    const auto& seasons = supportedSeasons();
    if (!plan || std::find(seasons.begin(), seasons.end(), plan->season) == seasons.end())
        return std::nullopt;
    return plan;
}

// Nothing happens when the plan is unchanged, and a new plan for the same season keeps the scene.
// Otherwise the old scene goes first, and its successor is made here without a renderer or on the
// pool with one.
void SeasonalLayer::apply(const std::optional<SeasonPlan>& requested, const Renderer& renderer) {
    const std::optional<SeasonPlan> next = supportedPlan(requested);
    if (!next && !m_plan)
        return;
    if (next && m_plan && *next == *m_plan)
        return;

    // Saved before m_plan is overwritten, because the season comparison below needs both plans.
    const std::optional<SeasonPlan> old = m_plan;
    m_plan = next;
    // The shown scene, or the one being made, sees the new plan from its
    // next frame.
    if (old && next && old->season == next->season && (m_scene || m_preparing))
        return;

    removeScene();
    if (!next)
        return;
    if (!renderer) {
        attachScene(m_factory ? m_factory(next->season) : nullptr, renderer);
        return;
    }

    // A scene takes up to a few tens of milliseconds to make: it is made on
    // the thread pool and comes back to this thread to be prepared.
    m_preparing = true;
    // Read after removeScene has raised the counter, so the number belongs to the scene about to
    // be made.
    const std::uint64_t generation = m_generation;
    std::weak_ptr<SeasonalLayer*> weakSelf = m_self;
    // The task has to be copyable to be stored as a function, which a unique_ptr is not; the
    // shared box lets both lambdas hold the scene.
    auto made = std::make_shared<std::unique_ptr<SeasonScene>>();
    // The captures are copies and a weak reference, so the pool thread does not touch the layer,
    // which may be destroyed while the factory runs.
    QThreadPool::globalInstance()->start(
        [factory = m_factory, season = next->season, made, weakSelf, generation, renderer] {
            if (factory)
                *made = factory(season);
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return; // the program is ending: nobody to show it to
            // The queued call runs on the application object's thread, where nodes can be attached
            // without racing the frame updates.
            QMetaObject::invokeMethod(
                app,
                [made, weakSelf, generation, renderer] {
                    const auto self = weakSelf.lock();
                    // A scene made for a plan that was replaced meanwhile is dropped.
                    if (!self || !*self || generation != (*self)->m_generation)
                        return;
                    (*self)->attachScene(std::move(*made), renderer);
                },
                Qt::QueuedConnection);
        });
}

void SeasonalLayer::attachScene(std::unique_ptr<SeasonScene> scene, const Renderer& renderer) {
    // Cleared first, since without a scene or a renderer nothing is left to wait for; it is set
    // again below when preparation starts.
    m_preparing = false;
    m_scene = std::move(scene);
    if (!m_scene)
        return; // no scene for this season: the layer stays empty and visible
    m_root->addChild(m_scene->root());
    m_cameraRoot->addChild(m_scene->cameraRoot());
    std::vector<platform::scene::NodePtr> nodes = {m_scene->root(), m_scene->cameraRoot()};
    if (platform::scene::NodePtr backdrop = m_scene->backdrop()) {
        m_cameraBackdrop->addChild(backdrop);
        nodes.push_back(std::move(backdrop));
    }

    if (!renderer)
        return;
    // Hidden before the renderer is called, so a half-prepared scene is not drawn. It may already
    // receive frames, as feed does not look at the hidden flag.
    setHidden(true);
    m_preparing = true;
    const std::uint64_t generation = m_generation;
    std::weak_ptr<SeasonalLayer*> weakSelf = m_self;
    // The success flag is ignored: a failed preparation still shows the scene. Queueing the call
    // makes it run after attachScene has returned, even if the renderer completes immediately, and
    // moves it to the application's thread if it completes on another.
    renderer(nodes, [weakSelf, generation](bool) {
        auto show = [weakSelf, generation] {
            const auto self = weakSelf.lock();
            if (!self || !*self)
                return;
            SeasonalLayer& layer = **self;
            // A completion for a scene that was replaced meanwhile must not
            // show its successor half prepared.
            if (generation != layer.m_generation)
                return;
            layer.m_preparing = false;
            layer.setHidden(false);
        };
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
        else
            show();
    });
}

void SeasonalLayer::removeScene() {
    // Every swap starts a new generation, so a preparation still running for
    // the old scene can no longer show the layer; with nothing left to
    // prepare the layer is visible again at once.
    ++m_generation;
    m_preparing = false;
    setHidden(false);
    if (!m_scene)
        return;
    // The nodes are detached while the scene still exists to name them; once it is reset, the
    // layer could no longer find them.
    m_scene->root()->removeFromParent();
    m_scene->cameraRoot()->removeFromParent();
    if (const platform::scene::NodePtr backdrop = m_scene->backdrop())
        backdrop->removeFromParent();
    m_scene.reset();
    // The next scene's clock then starts again at zero with its first fed frame.
    m_epoch.reset();
}

void SeasonalLayer::setHidden(bool hidden) {
    m_root->hidden = hidden;
    m_cameraRoot->hidden = hidden;
    m_cameraBackdrop->hidden = hidden;
}

void SeasonalLayer::feed(double mediaTime, sitemere::Date date, const platform::scene::Mat4& camera, double distance,
                         double aspect, const std::optional<SeasonBand>& band) {
    if (!m_plan || !m_scene)
        return;
    // The first frame fed to a scene defines its time zero: media times 100 and 100.5 become 0 and
    // 0.5.
    if (!m_epoch)
        m_epoch = mediaTime;
    // Kept for seasonNote, which has no date of its own and words its text for the last fed frame.
    m_lastDate = date;
    SeasonFrame frame;
    frame.time = mediaTime - *m_epoch;
    frame.camera = camera;
    frame.distance = distance;
    frame.aspect = aspect;
    frame.date = date;
    frame.animated = m_plan->motion == sitemere::SeasonMotion::animated;
    frame.band = band;
    m_scene->update(frame, *m_plan);
}

// There is no note until a scene is attached, so the text does not announce something still being
// made.
std::optional<QString> SeasonalLayer::seasonNote() const {
    if (!m_plan || !m_scene)
        return std::nullopt;
    switch (m_plan->season) {
    case Season::christmas:
        return m_plan->christmasEve
                   ? QCoreApplication::translate("wayvista::SeasonalLayer",
                                                 "Santa's sleigh is flying low over the places where it is midnight.")
                   : QCoreApplication::translate("wayvista::SeasonalLayer",
                                                 "Santa's sleigh is flying around the globe.");
    case Season::newYear:
        return sitemere::NewYearWave::note(m_lastDate);
    case Season::halloween:
        return QCoreApplication::translate("wayvista::SeasonalLayer",
                                           "Bats are flitting around the globe under a big orange moon.");
    case Season::valentine:
        return QCoreApplication::translate("wayvista::SeasonalLayer", "Hearts are floating up around the globe.");
    case Season::july4:
        return QCoreApplication::translate("wayvista::SeasonalLayer",
                                           "Red, white and blue fireworks are bursting over the United States.");
    case Season::lunarNewYear:
        return sitemere::LunarNewYear::note(m_lastDate, sitemere::Calendar::current());
    }
    return std::nullopt;
}

std::optional<TapTarget> SeasonalLayer::tapTarget() const {
    Sleigh* sleigh = m_scene ? m_scene->sleigh() : nullptr;
    if (!sleigh || !sleigh->team)
        return std::nullopt;
    // The qualified name is needed: inside the class, a plain tapTarget would find this member and
    // not the free function. teamSpan does the same.
    return wayvista::tapTarget(*sleigh->team);
}

std::optional<TeamSpan> SeasonalLayer::teamSpan() const {
    Sleigh* sleigh = m_scene ? m_scene->sleigh() : nullptr;
    if (!sleigh || !sleigh->team)
        return std::nullopt;
    return wayvista::teamSpan(*sleigh->team);
}

std::optional<QString> SeasonalLayer::tap(sitemere::Date date, double time) {
    Sleigh* sleigh = m_scene ? m_scene->sleigh() : nullptr;
    if (!sleigh)
        return std::nullopt;
    // The time given must be on the same clock as feed's mediaTime. With an epoch of 100, a tap at
    // 107.5 starts the roll at scene time 7.5; before the first frame the roll would start at 0.
    const double epoch = m_epoch.value_or(time);
    // A roll begins only if the sleigh last moved in animated mode and no roll start is already
    // set, so repeated taps do not restart it.
    if (sleigh->lastMotionAnimated == true && !sleigh->rollStart)
        sleigh->rollStart = time - epoch;
    ++m_taps;
    return sitemere::SantaLines::line(m_taps, date, sitemere::Calendar::current());
}

} // namespace wayvista
