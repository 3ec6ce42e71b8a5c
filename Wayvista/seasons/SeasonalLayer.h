#pragma once
// The seasonal overlay of the globe: which scene the season plan calls for,
// the swap behind a prepare step, the season note, and the sleigh's answers
// to clicks.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Wayvista/seasons/SeasonScene.h"
#include "Wayvista/seasons/Sleigh.h"

namespace platform::gl {
class SceneView;
}

namespace wayvista {

class SeasonalLayer {
  public:
    // Makes the scene of a season; none when that scene cannot be made.
    using SceneFactory = std::function<std::unique_ptr<SeasonScene>(sitemere::Season)>;
    // Readies node trees for drawing and then calls the completion (with a
    // success flag that the layer ignores). It must call it exactly once.
    using Renderer = std::function<void(const std::vector<platform::scene::NodePtr>&, std::function<void(bool)>)>;

    explicit SeasonalLayer(SceneFactory factory = &SeasonalLayer::makeScene);
    ~SeasonalLayer();
    SeasonalLayer(const SeasonalLayer&) = delete;
    SeasonalLayer& operator=(const SeasonalLayer&) = delete;

    // The season clock: every season date of the globe comes from here.
    static sitemere::Date now();
    static const std::vector<sitemere::Season>& supportedSeasons();
    // The plan with a season this layer has a scene for; none otherwise.
    static std::optional<sitemere::SeasonPlan> supportedPlan(const std::optional<sitemere::SeasonPlan>& plan);
    // The scene of each season.
    static std::unique_ptr<SeasonScene> makeScene(sitemere::Season season);
    // A renderer that prepares through the view; none without a view.
    static Renderer rendererFor(platform::gl::SceneView* view);

    const platform::scene::NodePtr& root() const { return m_root; }
    const platform::scene::NodePtr& cameraRoot() const { return m_cameraRoot; }
    // What the shown scene hangs still behind the globe, in camera space
    // too; it belongs with the globe rather than with what moves over it.
    const platform::scene::NodePtr& cameraBackdrop() const { return m_cameraBackdrop; }

    // Shows the scene for the plan (none removes it). With a renderer a new
    // scene is made on the thread pool and stays out of sight until the
    // renderer has prepared it; without one it is made and shown at once.
    void apply(const std::optional<sitemere::SeasonPlan>& plan, const Renderer& renderer = {});

    const std::optional<sitemere::SeasonPlan>& plan() const { return m_plan; }
    SeasonScene* scene() const { return m_scene.get(); }
    // Whether a new scene is being made or waits for its preparation.
    bool preparing() const { return m_preparing; }

    // Media time of the first frame fed to the current scene; none after a swap.
    std::optional<double> epoch() const { return m_epoch; }
    void setEpoch(std::optional<double> epoch) { m_epoch = epoch; }
    // The date of the last frame fed to a scene (the creation time until then).
    sitemere::Date lastDate() const { return m_lastDate; }
    void setLastDate(sitemere::Date date) { m_lastDate = date; }
    int taps() const { return m_taps; }

    // One tick of the shown scene: starts its epoch, records the date and
    // calls its update with a frame. Does nothing without a plan and a scene.
    void feed(double mediaTime, sitemere::Date date, const platform::scene::Mat4& camera, double distance,
              double aspect, const std::optional<SeasonBand>& band);

    // The sentence for the shown scene; none while none is shown.
    std::optional<QString> seasonNote() const;

    // The sleigh's click target; none unless the shown scene has a sleigh.
    std::optional<TapTarget> tapTarget() const;
    // The sleigh's extent; none unless the shown scene has a sleigh.
    std::optional<TeamSpan> teamSpan() const;
    // A click on the sleigh at a date and media time: counts it, starts a
    // barrel roll when the scene is animated and none runs, and returns
    // Santa's line. None (and nothing counted) without a sleigh.
    std::optional<QString> tap(sitemere::Date date, double time);

  private:
    void removeScene();
    // Puts a made scene in the layer and has the renderer prepare it.
    void attachScene(std::unique_ptr<SeasonScene> scene, const Renderer& renderer);
    void setHidden(bool hidden);

    SceneFactory m_factory;
    platform::scene::NodePtr m_root = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraRoot = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraBackdrop = platform::scene::Node::make();
    std::optional<sitemere::SeasonPlan> m_plan;
    std::unique_ptr<SeasonScene> m_scene;
    int m_taps = 0;
    sitemere::Date m_lastDate;
    std::optional<double> m_epoch;

    // Each swap gets a new number; a preparation's completion shows the layer
    // only when it belongs to the latest one.
    std::uint64_t m_generation = 0;
    bool m_preparing = false;
    // Lets late completions find out whether the layer still exists.
    std::shared_ptr<SeasonalLayer*> m_self;
};

} // namespace wayvista
