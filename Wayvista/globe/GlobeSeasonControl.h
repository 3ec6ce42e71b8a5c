#pragma once
// The seasonal scene as the globe controller runs it: the calendar it goes
// by, what the app and the command line decide of it, the check once a
// second that applies the season, the first turn to a season's target, the
// scene fed every tick and the note it shows.
#include "Wayvista/seasons/SeasonalLayer.h"
#include "domain/seasons/Season.h"
#include "domain/support/Date.h"

#include <QString>
#include <functional>
#include <optional>

namespace wayvista {

class GlobeCameraControl;
class GlobeScene;
class GlobeViewLink;

// Main thread only.
class GlobeSeasonControl {
  public:
    // The calendar date the seasons are judged by.
    using Clock = std::function<sitemere::Date()>;
    struct Hooks {
        std::function<void()> requestFrame; // the scene shown changed
        std::function<void()> noteChanged;  // note() changed
    };

    GlobeSeasonControl(GlobeScene& scene, const GlobeViewLink& view, GlobeCameraControl& camera, Hooks hooks);
    GlobeSeasonControl(const GlobeSeasonControl&) = delete;
    GlobeSeasonControl& operator=(const GlobeSeasonControl&) = delete;

    sitemere::Date date() const { return m_clock(); }
    // Defaults to SeasonalLayer::now().
    void setClock(Clock clock);
    // The next check looks at it.
    void setOverride(sitemere::SeasonOverride forced);
    bool enabled() const { return m_enabled; }
    // Whether it changed; the next check looks at it.
    bool setEnabled(bool enabled);
    const std::optional<SeasonBand>& band() const { return m_band; }
    // Whether it changed.
    bool setBand(std::optional<SeasonBand> band);

    // The check once a second, then the scene fed for this tick.
    void tick(double mediaTime);
    // Media time of the next check; 0: the next tick.
    double nextCheck() const { return m_nextCheck; }
    // The longitude the season's scene turns the globe to on that date.
    std::optional<double> target(sitemere::Date date) const;
    // The scene shown animates by itself every frame.
    bool animates() const;
    // The first season with a target has turned the globe to it.
    bool facedTarget() const { return m_facedTarget; }

    const std::optional<QString>& note() const { return m_note; }
    void setNote(std::optional<QString> note);

  private:
    GlobeScene& m_scene;
    const GlobeViewLink& m_view;
    GlobeCameraControl& m_camera;
    Hooks m_hooks;
    Clock m_clock;
    sitemere::SeasonOverride m_override;
    bool m_enabled = true;
    std::optional<SeasonBand> m_band;
    double m_nextCheck = 0; // media time of the next check; 0: next tick
    bool m_facedTarget = false;
    double m_fedAspect = 0; // the view's aspect the scene last had
    std::optional<QString> m_note;
};

} // namespace wayvista
