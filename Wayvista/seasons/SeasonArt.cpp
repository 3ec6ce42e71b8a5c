/*
 * Supplies stateless building blocks for seasonal scenes: a repeatable hash in place of a random
 * generator, glowing sprites, node placement, tree flattening, keyframes and a soft glow texture.
 * Flattening first walks a node tree, gathering geometries with their combined transforms under a
 * temporary holder, and then merges that holder. The drawing helpers return a null image when no
 * canvas can be had, and the sprite helper turns such an image into a hidden node.
 */
#include "Wayvista/seasons/SeasonArt.h"

#include <QPainter>

#include "Wayvista/texture/TextureDrawing.h"

namespace wayvista {

using namespace platform::scene;

// Both inputs are spread by odd multipliers and combined, then shifts and multiplications carry
// high bits into low ones, so neighbouring indices give unrelated values. Index 0 with key 0 stays
// 0 through every step and returns 0.
double unitRandom(std::int64_t index, std::int64_t key) {
    // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on.
    std::uint64_t z = (std::uint64_t(index) * 0x9e3779b97f4a7c15ULL) ^ (std::uint64_t(key) * 0xc2b2ae3d27d4eb4fULL);
    z = (z ^ (z >> 31)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z = z ^ (z >> 31);
    // The top 53 bits fit a double exactly; the largest result is (2^53 − 1) / 2^53, so 1 is never
    // reached.
    return double(z >> 11) * 0x1.0p-53;
}

NodePtr billboardSprite(const QImage& image, double size, double intensity) {
    GeometryPtr plane = Geometry::plane(float(size), float(size));
    MaterialPtr material = Material::make();
    material->diffuse.setImage(image);
    material->diffuse.intensity = float(intensity);
    material->lightingModel = LightingModel::constant;
    material->blendMode = BlendMode::add;
    material->writesToDepthBuffer = false;
    material->doubleSided = true;
    plane->setMaterials({material});
    NodePtr node = Node::make(plane);
    node->constraints.push_back(Constraint::billboard);
    node->renderingOrder = 20;
    // Without pixels the plane would draw as a bright white square.
    node->hidden = image.isNull();
    return node;
}

void placeBetween(Node& node, const Vec3& a, const Vec3& b) {
    // The position is set even for coinciding points; the length test below keeps a zero vector
    // from being normalised.
    node.setPosition((a + b) / 2);
    const Vec3 along = b - a;
    if (along.length() > 0.000001f)
        node.setOrientation(shortestArc(Vec3(0, 1, 0), along.normalized()));
}

namespace {

// toTop maps the current node's space to the starting node's space, and a child's own transform is
// appended on the way down. Geometry and transform are what gets carried over; a hidden flag or
// constraint on a source node is not.
void gatherGeometry(const Node& node, const Mat4& toTop, Node& holder) {
    if (node.geometry) {
        NodePtr part = Node::make(node.geometry);
        part->setTransform(toTop);
        holder.addChild(part);
    }
    for (const NodePtr& child : node.children())
        gatherGeometry(*child, toTop * child->transform(), holder);
}

} // namespace

NodePtr flattenedCopy(const Node& node) {
    NodePtr holder = Node::make();
    // Starting from the identity leaves out the top node's own transform, so the copy can be
    // placed afresh.
    gatherGeometry(node, Mat4(), *holder);
    return holder->flattenedClone();
}

Keyframes keyframeController(const std::vector<double>& values, const std::vector<double>& times) {
    Keyframes keyframes;
    for (double v : values)
        keyframes.values.push_back(float(v));
    for (double t : times)
        keyframes.times.push_back(float(t));
    return keyframes;
}

QColor artColor(double red, double green, double blue, double alpha) {
    return texture::srgb(red, green, blue, alpha);
}

QImage glowImage(double red, double green, double blue, const std::array<double, 4>& alphas) {
    QImage image = texture::canvas(128, 128);
    if (image.isNull())
        return image;
    {
        // The inner scope ends the painter before the image is handed on.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::array<double, 4> locations{0, 0.18, 0.5, 1};
        std::vector<std::pair<double, QColor>> stops;
        for (std::size_t i = 0; i < 4; ++i)
            stops.emplace_back(locations[i], artColor(red, green, blue, alphas[i]));
        texture::radialGradient(painter, QPointF(64, 64), 0, 64, stops);
    }
    return texture::finished(image);
}

} // namespace wayvista
