#pragma once
// The user's cruises on the globe: every route a glowing ribbon just above
// the surface (dashed unless sailed), every port a round pin with a ship.
// All ribbons are one geometry and all port pins another.
#include <QImage>
#include <vector>

#include "Wayvista/globe/GlobeMesh.h"
#include "platform/scene/Node.h"

namespace wayvista {

class CruiseLayer {
  public:
    enum class Emphasis { selected, normal, dim };

    struct Route {
        std::vector<sitemere::Vector3> points; // on the unit sphere, in sailing order
        bool dashed = false;
        Emphasis emphasis = Emphasis::normal;
    };

    // With `pinAtlasLater` the port pins get their atlas from takePinAtlas(),
    // so that a layer made while the atlas is still being drawn elsewhere
    // need not wait for it.
    explicit CruiseLayer(bool pinAtlasLater = false);
    CruiseLayer(const CruiseLayer&) = delete;
    CruiseLayer& operator=(const CruiseLayer&) = delete;

    const platform::scene::NodePtr& node() const { return m_node; }
    const platform::scene::NodePtr& routesNode() const { return m_routes; }
    const platform::scene::NodePtr& pinsNode() const { return m_pins; }
    const platform::scene::MaterialPtr& routeMaterial() const { return m_routeMaterial; }
    const platform::scene::MaterialPtr& pinMaterial() const { return m_pinMaterial; }

    // Replaces both geometries; later entries draw on top.
    void update(const std::vector<Route>& routes, const std::vector<PinQuad>& pins);
    // Gives the port pins their atlas, if they have none yet.
    void takePinAtlas();
    // Grows port pins and ribbon widths with the place pins.
    void setPinScale(double scale);

    // All glow strips, then all cores, in route order; null when no route has
    // two points.
    static platform::scene::GeometryPtr ribbonGeometry(const std::vector<Route>& routes,
                                                       const platform::scene::MaterialPtr& material);
    // The port pins as sprites just above the place pins; null for none.
    static platform::scene::GeometryPtr pinGeometry(const std::vector<PinQuad>& pins);

    // The port-pin atlas: four 128-pixel cells side by side (end, call,
    // dimmed end, dimmed call); drawn once.
    static const QImage& pinAtlas();
    static QImage makePinAtlas();
    // The rectangle of atlas cell 0...3, inset by half a texel.
    static TextureRect pinCell(int cell);
    // Across: a soft profile; along: a dash of 39 pixels in 64.
    static QImage dashImage();

  private:
    platform::scene::NodePtr m_node = platform::scene::Node::make();
    platform::scene::NodePtr m_routes = platform::scene::Node::make();
    platform::scene::NodePtr m_pins = platform::scene::Node::make();
    platform::scene::MaterialPtr m_routeMaterial = platform::scene::Material::make();
    platform::scene::MaterialPtr m_pinMaterial = platform::scene::Material::make();
};

} // namespace wayvista
