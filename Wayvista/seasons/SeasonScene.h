#pragma once
// What every seasonal scene implements, and what it is fed each frame.
#include <optional>

#include "domain/seasons/Season.h"
#include "domain/support/Date.h"
#include "platform/scene/Node.h"

namespace wayvista {

struct Sleigh;

// A horizontal band of the view that floaters rise through, as fractions of
// the view height measured from the top.
struct SeasonBand {
    double top = 0;
    double bottom = 1;

    bool operator==(const SeasonBand&) const = default;
};

// The per-frame input of a seasonal scene.
struct SeasonFrame {
    double time = 0;              // seconds since the scene's first fed frame
    platform::scene::Mat4 camera; // world transform of the globe's camera node
    double distance = 4.4;        // camera distance from the globe centre, in globe radii
    double aspect = 1.4;          // view width / height
    sitemere::Date date;          // the season clock at this frame
    bool animated = true;         // false when the plan asks for still scenes
    std::optional<SeasonBand> band;
};

class SeasonScene {
  public:
    virtual ~SeasonScene() = default;

    // World-space content (the globe's own frame).
    virtual const platform::scene::NodePtr& root() const = 0;
    // Camera-space content: x right, y up, looking along -z.
    virtual const platform::scene::NodePtr& cameraRoot() const = 0;
    // Camera-space content that hangs still far behind the globe (the
    // Halloween moon). It is drawn with the globe, not over it, so the
    // globe, its glow and its pins lie over it in every frame, drawn whole
    // or over a kept globe alike. None by default.
    virtual platform::scene::NodePtr backdrop() const { return nullptr; }
    // Called on every tick while the scene is shown.
    virtual void update(const SeasonFrame& frame, const sitemere::SeasonPlan& plan) = 0;

    // How many frames a second its motion needs to look smooth: on a
    // software renderer each one costs a frame's drawing.
    virtual int framesPerSecond() const { return 30; }

    // The sleigh team that clicks and labels deal with; only the Christmas
    // scene has one.
    virtual Sleigh* sleigh() { return nullptr; }
};

} // namespace wayvista
