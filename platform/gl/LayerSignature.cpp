/*
 * Reduces a render list to values a caller can compare between frames to decide whether a picture
 * kept earlier can be reused. signatureOf() feeds the scene, the camera's projection and lighting
 * colours, then each mesh with its materials, into a Signature, whose vector compares equal only
 * when the same values came in the same order. transformBelow() supplies placements relative to
 * the point of view for nodes that hang below it. Separately, depthFootprint() projects bounding
 * boxes to find the pixels that depth-writing meshes can touch. Nothing is kept between calls.
 */
#include "platform/gl/LayerSignature.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::gl {

using namespace platform::scene;

// The node itself counts too, and a null node is below nothing. The search climbs one parent at a
// time until it passes the top of the tree.
bool isBelowAny(const Node* node, const std::vector<const Node*>& roots) {
    for (; node; node = node->parent())
        if (std::find(roots.begin(), roots.end(), node) != roots.end())
            return true;
    return false;
}

namespace {

// Collects values as a flat run of 64-bit numbers without hashing them, so different values cannot
// collide. Position carries the meaning: the order of the add() calls is part of the result.
class Signature {
  public:
    void add(std::uint64_t value) { m_values.push_back(value); }
    void add(const void* pointer) {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(pointer);
        add(address);
    }
    // Compares by bit pattern, not by value: 1.0f goes in as 0x3F800000, and 0.0f differs from
    // -0.0f.
    void add(float value) { add(std::uint64_t(std::bit_cast<std::uint32_t>(value))); }
    void add(const Vec3& v) {
        for (int i = 0; i < 3; ++i)
            add(v[i]);
    }
    void add(const Vec4& v) {
        for (int i = 0; i < 4; ++i)
            add(v[i]);
    }
    void add(const Mat4& m) {
        for (int i = 0; i < 16; ++i)
            add(m.constData()[i]);
    }
    void add(const MaterialProperty& p) {
        add(p.color);
        // The cache key changes when the image's pixels do, so they need not be read.
        add(std::uint64_t(p.image.cacheKey()));
        add(p.intensity);
        // Packs three small enums into one number, eight bits each; a value of 256 or more would
        // run into its neighbour. Values 2, 1 and 1 give 2 + 256 + 65536 = 65794.
        add(std::uint64_t(p.mipFilter) | std::uint64_t(p.wrapS) << 8 | std::uint64_t(p.wrapT) << 16);
        add(p.maxAnisotropy);
        add(p.mipLevels.get());
        add(p.magnifiedSmoothing);
    }
    void add(const Material& m) {
        add(&m);
        // Each flag has a bit of its own above the two enums. Whether a pin scale is set needs one
        // as well, since an absent scale is added below as 0 and would look like a scale of 0.
        add(std::uint64_t(m.lightingModel) | std::uint64_t(m.blendMode) << 8 |
            std::uint64_t(m.writesToDepthBuffer) << 16 | std::uint64_t(m.readsFromDepthBuffer) << 17 |
            std::uint64_t(m.doubleSided) << 18 | std::uint64_t(m.lightsCornersInSoftware) << 19 |
            std::uint64_t(m.pinScale.has_value()) << 20);
        add(m.diffuse);
        add(m.emission);
        add(m.specular);
        add(m.reflective);
        add(m.shininess);
        add(m.fresnelExponent);
        add(m.pinScale.value_or(0.0f));
    }
    // Moves the values out, so it has to be the last call on a signature.
    std::vector<std::uint64_t> take() { return std::move(m_values); }

  private:
    std::vector<std::uint64_t> m_values;
};

// The transform of `node` from `ancestor`, multiplied out from the nodes'
// own transforms (not from the inverse of the ancestor's world transform,
// whose rounding would differ from frame to frame); none unless `node` lies
// below `ancestor`.
std::optional<Mat4> transformBelow(const Node* node, const Node* ancestor) {
    // The climb ends here when it passes the top without meeting the ancestor, which is also what
    // happens when both are the same node.
    if (!node || !ancestor)
        return std::nullopt;
    if (node->parent() == ancestor)
        return node->transform();
    const std::optional<Mat4> above = transformBelow(node->parent(), ancestor);
    if (!above)
        return std::nullopt;
    // Parents multiply from the left. For a node C in B in the ancestor A this gives B * C; A's
    // own transform stays out.
    return *above * node->transform();
}

} // namespace

std::optional<std::vector<std::uint64_t>> signatureOf(const Scene& scene, const RenderList& list,
                                                      const Node* pointOfView) {
    // A particle system without live particles does not stand in the way of a signature.
    for (const RenderList::Particles& item : list.particles)
        if (!item.system->particles().empty())
            return std::nullopt;
    Signature s;
    s.add(scene.backgroundColor);
    s.add(std::uint64_t(scene.background.cacheKey()));
    s.add(scene.stars.get());
    // The view matrix is left out: a moved camera does not show in this number.
    s.add(list.camera.projection);
    s.add(list.lightColor);
    s.add(list.ambientColor);
    for (const RenderList::Mesh& item : list.meshes) {
        s.add(item.node);
        s.add(item.geometry.get());
        // A geometry changed in place keeps its address, so the revision has to tell the change.
        s.add(item.geometry->revision());
        s.add(item.opacity);
        // A negative order wraps within 32 bits: -1 goes in as 4294967295.
        s.add(std::uint64_t(std::uint32_t(item.renderingOrder)));
        // What goes with the camera stands where it stood from it. A
        // billboard turns with the camera, which the point of view's own
        // test judges; where it stands and its size are its own.
        if (const std::optional<Mat4> fromCamera = transformBelow(item.node, pointOfView)) {
            s.add(*fromCamera);
        } else if (item.node->hasBillboard()) {
            s.add(item.world.column(3));
            // Its size, to a part in a million: the camera's rotation it
            // takes on changes the last digits.
            s.add(std::uint64_t(std::llround(double(item.world.column(0).toVector3D().length()) * 1e6)));
        } else {
            s.add(item.world);
        }
        for (const MaterialPtr& material : item.geometry->materials())
            if (material)
                s.add(*material);
    }
    return s.take();
}

// Projects the eight corners of each mesh's bounding box instead of its vertices. With all corners
// in front of the camera their bounds on screen enclose the mesh, so the result may be too large
// but does not miss pixels of it.
std::optional<QRect> depthFootprint(const RenderList& list, QSize pixelSize) {
    const Mat4 viewProjection = list.camera.projection * list.camera.view;
    // Starts inside out so that the first corner sets all four sides; left still above right at
    // the end means no mesh counted.
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const RenderList::Mesh& item : list.meshes) {
        bool writesDepth = false;
        // One writing material is enough for the whole mesh to count, and a null one is taken as
        // writing.
        for (const MaterialPtr& material : item.geometry->materials())
            writesDepth = writesDepth || !material || material->writesToDepthBuffer;
        if (!writesDepth || item.geometry->materials().empty())
            continue;
        const std::vector<Vec3>& positions = item.geometry->mesh().positions;
        if (positions.empty())
            continue;
        Vec3 low = positions.front(), high = positions.front();
        for (const Vec3& p : positions)
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
        const Mat4 toClip = viewProjection * item.world;
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of the number choose the sides: corner 5, binary 101, takes high x, low y
            // and high z.
            const Vec3 p(corner & 1 ? high.x() : low.x(), corner & 2 ? high.y() : low.y(),
                         corner & 4 ? high.z() : low.z());
            const Vec4 clip = toClip * Vec4(p, 1);
            // Dividing by a w near or below zero would put the corner in a meaningless place.
            // Written as a negated comparison so that NaN ends here too.
            if (!(clip.w() > 1e-6f))
                return std::nullopt; // reaches behind the camera
            // From -1..1 to pixels: x = 0.5 with w = 1 in a frame 800 wide gives (0.25 + 0.5) *
            // 800 = 600.
            const float x = (clip.x() / clip.w() * 0.5f + 0.5f) * float(pixelSize.width());
            const float y = (clip.y() / clip.w() * 0.5f + 0.5f) * float(pixelSize.height());
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    if (!(left <= right))
        return QRect(); // nothing wrote depth
    // A pixel or two more, for rounding and for how far a triangle's pixels reach.
    const auto clamped = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    // QRect counts both corner points as inside: 10.3 to 20.6 becomes 8 to 23, 16 pixels wide. The
    // clamp keeps the conversion to int defined for far-off corners; the result is not cut to the
    // frame and may reach outside it.
    return QRect(QPoint(clamped(std::floor(left)) - 2, clamped(std::floor(bottom)) - 2),
                 QPoint(clamped(std::ceil(right)) + 2, clamped(std::ceil(top)) + 2));
}

} // namespace platform::gl
