#pragma once
// The globe's scene graph: the Earth in its day or night look, the halo
// around its limb, the one mesh of every place pin, the pulsing selection
// ring, the cruise and seasonal layers, the camera rig with its lights, and
// a generated field of stars behind it all.
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "Wayvista/globe/CruiseLayer.h"
#include "Wayvista/globe/GlobeLook.h"
#include "Wayvista/globe/GlobeMesh.h"
#include "Wayvista/globe/GlobeTextures.h"
#include "Wayvista/seasons/SeasonalLayer.h"
#include "domain/geo/GeoPoint.h"
#include "platform/scene/Scene.h"

namespace wayvista {

class GlobeScene {
  public:
    // The Earth textures arrive from other threads: a scene shows nothing but
    // the sky until its first look has its texture.
    GlobeScene();
    ~GlobeScene();
    GlobeScene(const GlobeScene&) = delete;
    GlobeScene& operator=(const GlobeScene&) = delete;

    const platform::scene::ScenePtr& scene() const { return m_scene; }
    const platform::scene::NodePtr& earth() const { return m_earth; }
    // The camera rig: `yaw` turns about y by the camera longitude, `pitch`
    // about x by minus the latitude, and `cameraNode` sits on +z at the
    // camera distance, carrying the camera and the key light.
    const platform::scene::NodePtr& yaw() const { return m_yaw; }
    const platform::scene::NodePtr& pitch() const { return m_pitch; }
    const platform::scene::NodePtr& cameraNode() const { return m_cameraNode; }
    // Scaled by the controller so the globe's silhouette meets the glow.
    const platform::scene::NodePtr& halo() const { return m_halo; }
    const platform::scene::NodePtr& pins() const { return m_pins; }
    // Parent of the ring; hidden while nothing is selected.
    const platform::scene::NodePtr& selection() const { return m_selection; }
    CruiseLayer& cruises() { return m_cruises; }
    const CruiseLayer& cruises() const { return m_cruises; }
    SeasonalLayer& seasonal() { return m_seasonal; }
    const SeasonalLayer& seasonal() const { return m_seasonal; }
    // Its "pinScale" grows every place pin at once.
    const platform::scene::MaterialPtr& pinMaterial() const { return m_pinMaterial; }
    const platform::scene::MaterialPtr& earthMaterial() const { return m_earthMaterial; }

    // Switches the Earth to the day texture or to the night lights. Each
    // texture is decoded off the GUI thread the first time it is needed and
    // kept for the run; until it arrives, and has gone up to the GPU through
    // the uploader when there is one, the Earth keeps its current look. The
    // first look shows a small preview of its texture first; its full map is
    // decoded once a frame has shown the preview (once the uploader answers),
    // and shown in the preview's place when it is there.
    void apply(GlobeLook look);
    // Puts nodes' textures on the GPU ahead of drawing and then calls back
    // (true when uploaded, false when there was nothing to upload to).
    using Uploader = std::function<void(const std::vector<platform::scene::NodePtr>&, std::function<void(bool)>)>;
    // With an uploader a new look is shown once its texture is on the GPU,
    // so that no frame stalls to upload it; without one it shows at once.
    void setUploader(Uploader uploader) { m_uploader = std::move(uploader); }
    // Told of a picture the Earth will not show again (its preview once the
    // full map shows), so that its GPU copy goes before the full map's comes.
    // A full map that follows its preview asks the uploader for nothing but
    // its answer, and shows then.
    using TextureReleaser = std::function<void(const QImage&)>;
    void setTextureReleaser(TextureReleaser releaser) { m_releaser = std::move(releaser); }
    // The look last applied; none before the first.
    std::optional<GlobeLook> look() const { return m_look; }
    // The look whose texture the Earth shows; none before the first arrived.
    std::optional<GlobeLook> shownLook() const { return m_shownLook; }
    // The full texture of the last look applied is still on its way (a
    // preview of it may be on screen meanwhile).
    bool loading() const;
    // The Earth shows the last look applied, at least as a preview.
    bool showsEarth() const { return m_look && m_shownLook == m_look; }
    // How often a look was applied, the same one again included.
    int applyCount() const { return m_applyCount; }

    // Called on the GUI thread whenever the scene changed by itself or by a
    // new look: a texture or the sky arrived, or a look began loading.
    void setChangeHandler(std::function<void()> changed) { m_changed = std::move(changed); }

    // Replaces every place pin with these quads (none removes the mesh).
    void setPins(const std::vector<PinQuad>& quads);
    // Shows the pulsing ring tangent to the globe at the point, `size` wide;
    // no point hides it.
    void showSelection(const std::optional<sitemere::GeoPoint>& at, double size);
    // Off: the ring holds still at its rest size (the desktop asks for
    // reduced motion), so it gives no reason to draw.
    void setSelectionPulses(bool pulses);
    bool selectionPulses() const { return m_ring->hasActions(); }
    const platform::scene::NodePtr& ring() const { return m_ring; }

    // The Earth's sphere: rows of latitude, and twice as many columns.
    static constexpr int earthRows = 128;
    // A software renderer pays for every triangle, on its one drawing thread
    // as well, and those of the full sphere are only a few pixels large: a
    // lean Earth has as few rows as keep its outline within half a pixel of
    // a circle of the radius it is drawn at, and keeps the sphere it had
    // until that is known.
    static int leanEarthRowsFor(double radiusPixels);
    void setLeanEarth(bool lean);
    bool leanEarth() const { return m_leanEarth; }
    // The radius in pixels the Earth's outline is drawn at next; a lean
    // Earth takes its rows from it.
    void setEarthRadiusInPixels(double radius);
    int earthRowsShown() const { return m_earthRows; }
    static platform::scene::GeometryPtr makeSphere(int rows, int columns) { return globeMesh::sphere(rows, columns); }
    static globeMesh::Source makeSource(std::vector<float> floats, globeMesh::Source::Semantic semantic,
                                        int components) {
        return globeMesh::makeSource(std::move(floats), semantic, components);
    }
    // The mesh the limb glow is drawn on: the ring of a 2 × 2 square that its
    // picture is not clear in.
    static platform::scene::GeometryPtr haloRing();
    // The generated textures: limb glow and selection ring. Each call draws
    // afresh; scenes share one drawing of each. Safe on any thread.
    static QImage haloImage();
    static QImage ringImage();
    // The sky's stars, the same on every run; scenes share one set.
    static std::vector<platform::scene::Star> starfield();
    // Starts drawing what every scene shares (the sky, the glow, the ring and
    // the pin atlases) on the thread pool. A scene made while any of it is
    // still being drawn takes it with takeSharedArt() instead of waiting in
    // its constructor; other scenes have it from the start.
    static void drawSharedArtAhead();
    // Gives the scene the shared art if it has not got it yet, waiting for a
    // piece still being drawn. Before the first frame of a scene made while
    // the art was drawn ahead.
    void takeSharedArt();
    // How much the night lights are softened where drawn larger than their texels.
    static constexpr float nightLightsSmoothing = 2.0f;
    // How many pixels a radian of the globe's surface spans where it faces
    // the camera, where it is drawn largest. A lean Earth whose night lights
    // are nowhere drawn larger than their texels skips their softening: it
    // changes nothing there, and a software renderer pays for its four
    // samples a pixel all the same.
    void setEarthPixelsPerRadian(double pixels);

  private:
    void textureArrived(GlobeLook look, int generation, const globeTextures::EarthTexture& texture);
    void previewArrived(GlobeLook look, int generation, const globeTextures::EarthTexture& preview);
    // Waits for the look's full map, decoding it if nobody has asked yet.
    void askForFullMap(GlobeLook look, int generation);
    void showEarth(GlobeLook look, const globeTextures::EarthTexture& texture, bool preview = false);
    // Shows the map, and has the preview it replaces, if any, freed.
    void showInPlaceOfPreview(GlobeLook look, const globeTextures::EarthTexture& texture);
    // The Earth's map as shown now; null before the first.
    QImage shownImage() const;
    // Calls `done` on this thread with the texture once the future has it;
    // `takesResult` moves it out of a future that no one else holds, so that
    // it is gone once `done` lets go of it.
    void whenDone(const QFuture<globeTextures::EarthTexture>& future,
                  std::function<void(const globeTextures::EarthTexture&)> done, bool takesResult = false);
    void buildEarth();
    void buildHalo();
    void buildPinMaterial();
    void buildSelection();
    void buildCamera();

    platform::scene::ScenePtr m_scene = std::make_shared<platform::scene::Scene>();
    platform::scene::NodePtr m_earth = platform::scene::Node::make();
    platform::scene::NodePtr m_yaw = platform::scene::Node::make();
    platform::scene::NodePtr m_pitch = platform::scene::Node::make();
    platform::scene::NodePtr m_cameraNode = platform::scene::Node::make();
    platform::scene::NodePtr m_halo = platform::scene::Node::make();
    platform::scene::NodePtr m_pins = platform::scene::Node::make();
    platform::scene::NodePtr m_selection = platform::scene::Node::make();
    platform::scene::NodePtr m_ring;
    CruiseLayer m_cruises;
    SeasonalLayer m_seasonal;
    platform::scene::MaterialPtr m_pinMaterial = platform::scene::Material::make();
    platform::scene::MaterialPtr m_earthMaterial = platform::scene::Material::make();
    platform::scene::MaterialPtr m_haloMaterial = platform::scene::Material::make();
    platform::scene::MaterialPtr m_ringMaterial = platform::scene::Material::make();
    bool m_tookSharedArt = false;

    bool m_leanEarth = false;
    int m_earthRows = earthRows;
    double m_earthRadiusPixels = 0;    // 0 before it is known
    double m_earthPixelsPerRadian = 0; // 0 before it is known
    void softenNightLightsAsNeeded();
    // The spheres made so far, by rows: the outline changes size all the
    // time while zooming, and each is made and goes up to the GPU once.
    std::map<int, platform::scene::GeometryPtr> m_spheres;
    std::function<void()> m_changed;
    std::optional<GlobeLook> m_look;
    std::optional<GlobeLook> m_shownLook;
    bool m_showsPreview = false; // the shown look is its small preview so far
    int m_applyCount = 0;
    int m_textureGeneration = 0; // only the newest look's texture is shown
    Uploader m_uploader;
    TextureReleaser m_releaser;
    // Answers from other threads are delivered through it; they are dropped
    // once the scene is gone.
    QObject m_receiver;
};

} // namespace wayvista
