/*
 * Draws cruise routes as flat ribbons just above the globe and their port pins as textured quads,
 * in two child nodes of one parent. An update builds new geometry from the routes and pins it is
 * given, while the two materials persist and carry textures and scale from one update to the next.
 * A route is laid twice, as a wide faint band and a narrow bright core, with its emphasis and
 * dashes written into vertex colours and texture coordinates, so that one material serves all
 * routes. The pins take their look from a painted atlas of four cells.
 */
#include "Wayvista/globe/CruiseLayer.h"

#include <algorithm>
#include <cmath>

#include "Wayvista/globe/VectorMath.h"
#include "Wayvista/texture/TextureDrawing.h"

namespace wayvista {

using platform::scene::Geometry;
using platform::scene::GeometryPtr;
using platform::scene::MaterialPtr;
using sitemere::Vector3;

namespace {

// Both factors raise the geometry off the surface, which keeps it from fighting the globe in the
// depth test; the pins lie above the ribbons.
constexpr double ribbonLift = 1.0028;
constexpr double portPinLift = 1.0042;
constexpr double dashRepeat = 0.014; // route length per dash texture repeat
constexpr double solidU = 0.25;      // inside the dash, so a solid line stays lit

struct Rgb {
    float r, g, b;
};
constexpr Rgb accent{232 / 255.f, 121 / 255.f, 249 / 255.f};
constexpr Rgb selectedCore{1.0f, 0.86f, 1.0f};

void setUpMaterial(platform::scene::Material& material) {
    material.lightingModel = platform::scene::LightingModel::constant;
    material.blendMode = platform::scene::BlendMode::alpha;
    // Depth is read but not written: nearer surfaces still hide ribbons and pins, yet these do not
    // cut each other out where they overlap, and blend in draw order instead.
    material.writesToDepthBuffer = false;
    material.readsFromDepthBuffer = true;
    material.doubleSided = true;
    material.pinScale = 1.0f;
}

} // namespace

CruiseLayer::CruiseLayer(bool pinAtlasLater) {
    m_node->name = QStringLiteral("cruises");
    setUpMaterial(*m_routeMaterial);
    setUpMaterial(*m_pinMaterial);
    m_routeMaterial->diffuse.setImage(dashImage());
    m_routeMaterial->diffuse.wrapS = platform::scene::WrapMode::repeat;
    m_routeMaterial->diffuse.wrapT = platform::scene::WrapMode::clamp;
    m_routeMaterial->diffuse.mipFilter = platform::scene::MipFilter::linear;
    // With pinAtlasLater the pin material has no image until takePinAtlas is called, which keeps
    // the painting of the atlas out of construction.
    if (!pinAtlasLater)
        takePinAtlas();
    m_pinMaterial->diffuse.mipFilter = platform::scene::MipFilter::linear;
    m_routes->renderingOrder = 8;
    m_pins->renderingOrder = 12;
    m_node->addChild(m_routes);
    m_node->addChild(m_pins);
}

void CruiseLayer::update(const std::vector<Route>& routes, const std::vector<PinQuad>& pins) {
    m_routes->geometry = ribbonGeometry(routes, m_routeMaterial);
    if (pins.empty()) {
        m_pins->geometry = nullptr;
        return;
    }
    m_pins->geometry = pinGeometry(pins);
    if (m_pins->geometry)
        m_pins->geometry->setMaterials({m_pinMaterial});
}

// The scale lives in the materials, so it survives updates, which replace only the geometry.
void CruiseLayer::setPinScale(double scale) {
    m_routeMaterial->pinScale = float(scale);
    m_pinMaterial->pinScale = float(scale);
}

GeometryPtr CruiseLayer::ribbonGeometry(const std::vector<Route>& routes, const MaterialPtr& material) {
    std::vector<float> positions, normals, texcoords, colors;
    std::vector<std::uint32_t> indices;

    // All the wide bands go into the index list before any core. Without depth writes that order
    // decides the blending, so no band tints the core of a crossing route.
    for (const bool core : {false, true}) {
        for (const Route& route : routes) {
            const std::vector<Vector3>& p = route.points;
            const std::size_t n = p.size();
            if (n < 2)
                continue;
            const bool selected = route.emphasis == Emphasis::selected;
            // Half widths, in the units of the positions. The core of a selected route is 1.3
            // times as wide as the others.
            const double halfWidth = !core ? 0.0065 : selected ? 0.00286 : 0.0022;
            const Rgb color = core && selected ? selectedCore : accent;
            float alpha = 0;
            switch (route.emphasis) {
            case Emphasis::selected:
                alpha = core ? 1.0f : 0.55f;
                break;
            case Emphasis::normal:
                alpha = core ? 0.85f : 0.28f;
                break;
            case Emphasis::dim:
                alpha = core ? 0.38f : 0.1f;
                break;
            }
            const bool dashed = core && route.dashed;

            double along = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0)
                    along += vec::length(vec::minus(p[i], p[i - 1]));
                // The direction runs from the previous point to the next, which shares a bend
                // between its two segments; at the ends the point itself stands in for the missing
                // neighbour. Repeated points can leave no direction, so a fixed one replaces it
                // before normalizing.
                Vector3 tangent = vec::minus(p[std::min(i + 1, n - 1)], p[i > 0 ? i - 1 : 0]);
                if (vec::length(tangent) < 1e-12)
                    tangent = {0, 0, 1};
                tangent = vec::normalized(tangent);
                // The cross product is at right angles to both the point's radius and the route,
                // so the ribbon lies flat on the globe. It vanishes when those two are parallel,
                // and a fixed side is used then.
                Vector3 side = vec::cross(p[i], tangent);
                side = vec::length(side) < 1e-12 ? Vector3{1, 0, 0} : vec::normalized(side);
                const Vector3 centre = vec::scaled(p[i], ribbonLift);
                // Dashes follow the length travelled, not the point count, so uneven spacing does
                // not stretch them: a length of 0.14 gives ten repeats.
                const float u = float(dashed ? along / dashRepeat : solidU);
                // Index of this point's first vertex, taken before its pair is added.
                const auto b = std::uint32_t(positions.size() / 3);
                for (const double sign : {-1.0, 1.0}) {
                    const Vector3 offset = vec::scaled(side, sign * halfWidth);
                    const Vector3 q = vec::plus(centre, offset);
                    positions.insert(positions.end(), {float(q[0]), float(q[1]), float(q[2])});
                    // The normal channel carries the offset from the centre line, with the half
                    // width as its length. It is not a unit surface normal, and normalizing it
                    // would lose the width.
                    normals.insert(normals.end(), {float(offset[0]), float(offset[1]), float(offset[2])});
                    texcoords.insert(texcoords.end(), {u, sign < 0 ? 0.0f : 1.0f});
                    colors.insert(colors.end(), {color.r, color.g, color.b, alpha});
                }
                // Two triangles join this pair to the one before: at the second point of the first
                // route b is 2, giving 0, 2, 3 and 0, 3, 1. The first point adds none, so separate
                // routes are not linked.
                if (i > 0)
                    indices.insert(indices.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
            }
        }
    }
    // No route had two points; the null result makes update clear the ribbons.
    if (indices.empty())
        return nullptr;
    using S = globeMesh::Source::Semantic;
    GeometryPtr geometry = Geometry::makeCustom({globeMesh::makeSource(std::move(positions), S::vertex, 3),
                                                 globeMesh::makeSource(std::move(normals), S::normal, 3),
                                                 globeMesh::makeSource(std::move(texcoords), S::texcoord, 2),
                                                 globeMesh::makeSource(std::move(colors), S::color, 4)},
                                                std::move(indices));
    if (geometry)
        geometry->setMaterials({material});
    return geometry;
}

GeometryPtr CruiseLayer::pinGeometry(const std::vector<PinQuad>& pins) {
    return globeMesh::pinQuads(pins, portPinLift);
}

TextureRect CruiseLayer::pinCell(int cell) {
    cell = std::clamp(cell, 0, 3);
    // The half-pixel inset keeps filtering at a quad's edge from picking up the neighbouring cell.
    // Cell 1 spans 128.5 to 255.5 of the 512 pixels across.
    return {(float(128 * cell) + 0.5f) / 512, 0.5f / 128, (float(128 * cell) + 127.5f) / 512, 127.5f / 128};
}

QImage CruiseLayer::makePinAtlas() {
    QImage canvas = texture::canvas(512, 128);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::uint32_t accentHex = 0xE879F9, navyHex = 0x0B1734, inkHex = 0x0B1220;
    for (int cell = 0; cell < 4; ++cell) {
        const QPointF centre(128 * cell + 64, 64);
        // Even cells hold the larger pin with a halo, odd cells the smaller one; cells 2 and 3
        // repeat 0 and 1 at 0.55 of the opacity.
        const double m = cell >= 2 ? 0.55 : 1.0;
        const bool end = cell % 2 == 0;
        if (end) {
            texture::radialGradient(painter, centre, 24, 63,
                                    {{0, texture::hexColor(accentHex, 0.9 * m)},
                                     {0.45, texture::hexColor(accentHex, 0.3 * m)},
                                     {1, texture::hexColor(accentHex, 0)}});
            // Painted from the largest disc to the smallest, so each leaves a ring of the one
            // beneath; the glyph comes last.
            texture::fillDisc(painter, centre, 74, texture::srgb(1, 1, 1, m));
            texture::fillDisc(painter, centre, 66, texture::hexColor(navyHex, m));
            texture::fillDisc(painter, centre, 58, texture::hexColor(accentHex, m));
            texture::fillGlyph(painter, sitemere::Glyph::ship, centre, 38, texture::hexColor(navyHex, m));
        } else {
            texture::fillDisc(painter, centre, 54, texture::hexColor(inkHex, 0.5 * m));
            texture::fillDisc(painter, centre, 48, texture::srgb(1, 1, 1, m));
            texture::fillDisc(painter, centre, 40, texture::hexColor(accentHex, m));
            texture::fillGlyph(painter, sitemere::Glyph::ship, centre, 26, texture::hexColor(navyHex, m));
        }
    }
    // The painter must let go of the canvas before the image is passed on.
    painter.end();
    return texture::finished(canvas);
}

// Repeated calls do nothing once the material has an image.
void CruiseLayer::takePinAtlas() {
    if (!m_pinMaterial->diffuse.hasImage())
        m_pinMaterial->diffuse.setImage(pinAtlas());
}

// Painted on the first call and shared by all layers after that.
const QImage& CruiseLayer::pinAtlas() {
    static const QImage atlas = makePinAtlas();
    return atlas;
}

QImage CruiseLayer::dashImage() {
    QImage canvas = texture::canvas(64, 32);
    if (canvas.isNull())
        return {};
    // Rows count from the bottom, as in the texture's own coordinates; the
    // profile is symmetric, so only the dash matters.
    for (int i = 0; i < 32; ++i) {
        // Opacity falls off across the ribbon to soften its edges: about 0.07 in the outermost
        // rows and nearly 1 in the two middle ones.
        const double alpha = std::max(1 - std::pow(std::abs((i + 0.5) / 16 - 1), 2.2), 0.0);
        const QColor color = texture::srgb(1, 1, 1, alpha);
        // The pixels are written directly, without a painter to convert them, so the colour is
        // premultiplied here.
        const QRgb pixel = qPremultiply(color.rgba());
        QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(31 - i));
        // The dash fills 39 of the 64 columns and the rest forms the gap. Column 16, where solidU
        // points, lies well inside it.
        std::fill(line, line + 39, pixel);
    }
    return texture::finished(canvas);
}

} // namespace wayvista
