// A frame in two layers: the small moving part of a scene drawn over a kept
// copy of the rest, which is drawn anew only when it changed.
#include "platform/gl/Renderer.h"

#include "platform/gl/GlLogging.h"
#include "platform/gl/ReadBackBuffer.h"

#include <bit>
#include <cmath>

namespace platform::gl {

using namespace platform::scene;

namespace {

// Climbs from the node itself through its parents, so a root counts as below itself. A null node
// or an empty list of roots gives false.
bool isBelowAny(const Node* node, const std::vector<const Node*>& roots) {
    for (; node; node = node->parent())
        if (std::find(roots.begin(), roots.end(), node) != roots.end())
            return true;
    return false;
}

// Flattens what a picture depends on into a row of 64-bit words, which keepsRest compares word by
// word. Nothing is hashed, so different words never pass for equal. The words carry no labels, so
// the order of the calls is part of the meaning.
class Signature {
  public:
    void add(std::uint64_t value) { m_values.push_back(value); }
    // Records which object it is, not what it holds. Where an object can change in place, its
    // contents or a revision must be added as well.
    void add(const void* pointer) {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(pointer);
        add(address);
    }
    // Goes by the bits, so the comparison is exact: 1.0f becomes 0x3F800000, and 0.0f and -0.0f
    // count as different.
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
        add(std::uint64_t(p.image.cacheKey()));
        add(p.intensity);
        // One byte for each choice: values 1, 1 and 0 pack to 1 + 256 = 257. A value above 255
        // would run into its neighbour.
        add(std::uint64_t(p.mipFilter) | std::uint64_t(p.wrapS) << 8 | std::uint64_t(p.wrapT) << 16);
        add(p.maxAnisotropy);
        add(p.mipLevels.get());
        add(p.magnifiedSmoothing);
    }
    void add(const Material& m) {
        add(&m);
        // Two bytes for the enums, then one bit for each flag from bit 16 on. Bit 20 tells a
        // missing pinScale from one of 0, since both add 0.0f as their value below. A new flag
        // needs a bit of its own.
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
    // Moves the words out, so it is the last call on a signature.
    std::vector<std::uint64_t> take() { return std::move(m_values); }

  private:
    std::vector<std::uint64_t> m_values;
};

} // namespace

// Lists what the rest's picture depends on, or gives nothing when a particle system in it has
// particles; such a rest is drawn anew for each layered frame. Anything new that changes how a
// mesh looks has to be added here, or a stale copy stays on screen.
std::optional<std::vector<std::uint64_t>> Renderer::signatureOf(const Scene& scene, const RenderList& list) {
    for (const RenderList::Particles& item : list.particles)
        if (!item.system->particles().empty())
            return std::nullopt;
    Signature s;
    s.add(scene.backgroundColor);
    s.add(std::uint64_t(scene.background.cacheKey()));
    s.add(scene.stars.get());
    // Only the projection goes in. The camera's place and the light's direction are left to
    // keepsRest, which can allow them small changes that an exact comparison would refuse.
    s.add(list.camera.projection);
    s.add(list.lightColor);
    s.add(list.ambientColor);
    for (const RenderList::Mesh& item : list.meshes) {
        s.add(item.node);
        s.add(item.geometry.get());
        // The address alone would miss a change made to the same geometry object; the revision is
        // there to show it.
        s.add(item.geometry->revision());
        s.add(item.opacity);
        s.add(std::uint64_t(std::uint32_t(item.renderingOrder)));
        // A billboard turns with the camera, which the point of view's own
        // test judges; where it stands and its size are its own.
        if (item.node->hasBillboard()) {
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

// Finds where the meshes of a list may have written depth, by projecting the eight corners of each
// one's bounding box. The rectangle is in framebuffer pixels, with y growing as in GL. An empty
// rectangle means no depth was written; no value means the extent is unknown, and the caller must
// copy all the depth.
std::optional<QRect> Renderer::depthFootprint(const RenderList& list, QSize pixelSize) {
    const Mat4 viewProjection = list.camera.projection * list.camera.view;
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const RenderList::Mesh& item : list.meshes) {
        bool writesDepth = false;
        for (const MaterialPtr& material : item.geometry->materials())
            writesDepth = writesDepth || !material || material->writesToDepthBuffer;
        // A missing material counts as writing depth, but a geometry with no materials at all is
        // passed over.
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
            // Each bit of the corner number picks low or high on one axis: corner 5, binary 101,
            // takes high x, low y and high z.
            const Vec3 p(corner & 1 ? high.x() : low.x(), corner & 2 ? high.y() : low.y(),
                         corner & 4 ? high.z() : low.z());
            const Vec4 clip = toClip * Vec4(p, 1);
            // Written as a negation so that a NaN is refused too. With w at or below zero the
            // division would put the corner in the wrong place, and the box would no longer
            // enclose the mesh.
            if (!(clip.w() > 1e-6f))
                return std::nullopt; // reaches behind the camera
            // From -1..1 to pixels: 0.5 on a target 800 wide gives 0.75 * 800 = 600.
            const float x = (clip.x() / clip.w() * 0.5f + 0.5f) * float(pixelSize.width());
            const float y = (clip.y() / clip.w() * 0.5f + 0.5f) * float(pixelSize.height());
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    // The limits start out crossed, and stay so when no mesh was counted.
    if (!(left <= right))
        return QRect(); // nothing wrote depth
    // A pixel or two more, for rounding and for how far a triangle's pixels reach.
    const auto clamped = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    // Both corners belong to the rectangle: a span from 10.4 to 20.2 becomes 8 to 23. The clamp
    // comes before the conversion because a float beyond int's range has no defined result.
    return QRect(QPoint(clamped(std::floor(left)) - 2, clamped(std::floor(bottom)) - 2),
                 QPoint(clamped(std::ceil(right)) + 2, clamped(std::ceil(top)) + 2));
}

// Splits one frame list in two, or gives nothing when the frame cannot be drawn in layers. An
// empty upper list is still a result, which the callers handle themselves.
std::optional<Renderer::LayerLists> Renderer::layerLists(const Scene& scene, const Node& pointOfView, QSize pixelSize,
                                                         qreal dpr, const Target& target, const Layers& layers) {
    // The kept copy is blitted into the target pixel for pixel, depth included. That rules out
    // multisampling, another render scale, a partial area, bloom and a target without depth.
    const bool direct = m_samples == 0 && !(pointOfView.camera && pointOfView.camera->wantsHDR && m_bloom) &&
                        target.hasDepth && !target.area && m_renderScale == 1.0;
    if (!m_initialized || pixelSize.isEmpty() || !direct || layers.above.empty())
        return std::nullopt;
    LayerLists lists;
    lists.rest = frameList(scene, pointOfView, pixelSize, dpr, target.topRowFirst);
    // Copied before the meshes and particles are cleared, so both layers share the same camera and
    // lights.
    lists.above = lists.rest;
    lists.above.meshes.clear();
    lists.above.particles.clear();
    // The test also does the moving: it runs once for each item and copies it to the upper list
    // before it is erased from the rest.
    std::erase_if(lists.rest.meshes, [&](const RenderList::Mesh& item) {
        if (!isBelowAny(item.node, layers.above))
            return false;
        lists.above.meshes.push_back(item);
        return true;
    });
    std::erase_if(lists.rest.particles, [&](const RenderList::Particles& item) {
        if (!isBelowAny(item.node, layers.above))
            return false;
        lists.above.particles.push_back(item);
        return true;
    });
    return lists;
}

// Tells whether the kept copy can stand for the rest of this frame. The signature is filled in
// whatever the answer, so that the caller can hand it to drawRest.
bool Renderer::keepsRest(const Scene& scene, const LayerLists& lists, QSize pixelSize, const Target& target,
                         const Layers& layers, std::optional<std::vector<std::uint64_t>>& signature) const {
    signature = signatureOf(scene, lists.rest);
    const RenderList& list = lists.rest;
    const Mat4& camera = list.camera.cameraWorld;
    // For unit vectors 0.9999 allows about 0.8 degrees. The comparison is with the light the copy
    // was drawn under, so small steps cannot add up unnoticed.
    const bool lightKept =
        m_kept.lightDirection.has_value() == list.lightDirection.has_value() &&
        (!list.lightDirection || Vec3::dotProduct(*m_kept.lightDirection, *list.lightDirection) > 0.9999f);
    // The order matters: the signature and the buffer are tested before they are dereferenced.
    // Without a keepsPointOfView function the camera must match exactly.
    return m_kept.valid && signature && m_kept.buffer && m_kept.buffer->size() == pixelSize &&
           m_kept.topRowFirst == target.topRowFirst && *signature == m_kept.signature && lightKept &&
           (layers.keepsPointOfView ? layers.keepsPointOfView(m_kept.pointOfView, camera)
                                    : m_kept.pointOfView == camera);
}

// Draws the rest into the kept buffer and records what it was drawn from, for keepsRest to compare
// with later. On failure nothing is kept, and the caller has to draw the frame another way.
bool Renderer::drawRest(const Scene& scene, const RenderList& list, QSize pixelSize, qreal dpr, bool topRowFirst,
                        std::optional<std::vector<std::uint64_t>> signature) {
    ++m_frame;
    if (!m_kept.buffer || m_kept.buffer->size() != pixelSize) {
        // The old buffer goes first, so that two are never held at once.
        m_kept.buffer.reset();
        m_kept.buffer = std::make_unique<ReadBackBuffer>(pixelSize);
        if (!m_kept.buffer->isValid()) {
            qCWarning(glLog, "no buffer to keep a layer of %dx%d", pixelSize.width(), pixelSize.height());
            m_kept = {};
            --m_frame;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_kept.buffer->handle());
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    drawPasses(scene, list, pixelSize, pixelSize, dpr, topRowFirst, true);
    // Without a signature the copy still serves the current frame, but the next one will not reuse
    // it.
    m_kept.valid = signature.has_value();
    m_kept.signature = signature ? std::move(*signature) : std::vector<std::uint64_t>{};
    m_kept.pointOfView = list.camera.cameraWorld;
    m_kept.lightDirection = list.lightDirection;
    m_kept.topRowFirst = topRowFirst;
    // No target holds this rest's depth yet.
    m_kept.targetDepthChanged.reset();
    collectGarbage();
    return true;
}

// Draws the rest before the frame that needs it, so that renderLayers finds it kept if nothing has
// changed by then. Returns true only when it drew something.
bool Renderer::drawRestAhead(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                             const Target& target, const Layers& layers) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::optional<LayerLists> lists = layerLists(scene, pointOfView, pixelSize, dpr, target, layers);
    if (!lists || (lists->above.meshes.empty() && lists->above.particles.empty()))
        return false;
    std::optional<std::vector<std::uint64_t>> signature;
    // A rest that changes by itself is drawn anew with its frame in any case.
    if (keepsRest(scene, *lists, pixelSize, target, layers, signature) || !signature)
        return false;
    if (!drawRest(scene, lists->rest, pixelSize, dpr, target.topRowFirst, std::move(signature)))
        return false;
    // Sent on its way: the renderer's threads draw it while this one goes on.
    glFlush();
    return true;
}

// Brings the kept copy up to date if needed, blits it into the target and draws the upper layer
// over it. The result tells whether the copy was reused, drawn anew or bypassed by a whole frame.
Renderer::LayeredFrame Renderer::renderLayers(const Scene& scene, const Node& pointOfView, QSize pixelSize,
                                              qreal devicePixelRatio, const Target& target, const Layers& layers) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::optional<LayerLists> lists = layerLists(scene, pointOfView, pixelSize, dpr, target, layers);
    if (!lists) {
        // A whole frame leaves its own depth in the target. Dropping the copy forces a later
        // drawRest, which also resets targetDepthChanged, so that this depth is not taken for the
        // rest's.
        m_kept.valid = false;
        render(scene, pointOfView, pixelSize, devicePixelRatio, target);
        return LayeredFrame::whole;
    }
    const RenderList& above = lists->above;
    if (above.meshes.empty() && above.particles.empty()) {
        // Nothing moves by itself: the frame is drawn whole, as asked.
        m_kept.valid = false;
        ++m_frame;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, pixelSize.width(), pixelSize.height());
        m_lastFrameInArea = false;
        drawPasses(scene, lists->rest, pixelSize, pixelSize, dpr, target.topRowFirst, true);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        collectGarbage();
        return LayeredFrame::whole;
    }

    std::optional<std::vector<std::uint64_t>> signature;
    const bool keep = keepsRest(scene, *lists, pixelSize, target, layers, signature);
    // The signature is moved away only when the rest is drawn anew. If that fails, drawRest has
    // already cleared m_kept.
    if (!keep && !drawRest(scene, lists->rest, pixelSize, dpr, target.topRowFirst, std::move(signature))) {
        render(scene, pointOfView, pixelSize, devicePixelRatio, target);
        return LayeredFrame::whole;
    }
    // The rest with its depth, so that it hides what lies behind it. The
    // target still holds that depth, but where the last frame's meshes
    // wrote theirs, when nothing else was drawn into it since.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_kept.buffer->handle());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    const QRect whole(QPoint(0, 0), pixelSize);
    // After drawRestAhead the rest counts as kept, yet targetDepthChanged is empty, so the full
    // depth is copied once.
    const bool depthHeld = keep && m_kept.target == target.framebuffer && m_kept.targetDepthChanged;
    glBlitFramebuffer(0, 0, pixelSize.width(), pixelSize.height(), 0, 0, pixelSize.width(), pixelSize.height(),
                      depthHeld ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (depthHeld) {
        // The footprint's margin can reach past the edges, hence the cut to the target. Blit ends
        // are exclusive while QRect's are not: 8 to 23 is copied as 8 to 24.
        const QRect changed = *m_kept.targetDepthChanged & whole;
        if (!changed.isEmpty())
            glBlitFramebuffer(changed.left(), changed.top(), changed.right() + 1, changed.bottom() + 1, changed.left(),
                              changed.top(), changed.right() + 1, changed.bottom() + 1, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    m_lastFrameInArea = false;
    // The last argument is false here, where the rest and a whole frame pass true: this layer goes
    // over the copy already in the target.
    drawPasses(scene, above, pixelSize, pixelSize, dpr, target.topRowFirst, false);
    m_kept.target = target.framebuffer;
    // Kept for the next frame, which restores the rest's depth just there, or everywhere if the
    // extent is unknown.
    m_kept.targetDepthChanged = depthFootprint(above, pixelSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return keep ? LayeredFrame::restKept : LayeredFrame::restDrawn;
}

} // namespace platform::gl
