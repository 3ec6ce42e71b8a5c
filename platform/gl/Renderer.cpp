/*
 * Turns a scene into a frame in the current OpenGL context, either whole or as a few moving nodes
 * over a kept picture of the rest. Both ways gather a render list first and end in drawPasses,
 * which runs the mesh, sky and particle passes over whatever framebuffer is bound. A whole frame
 * goes straight into the target or through the post-effect buffers; a layered one copies m_kept
 * into the target and draws over it. A frame drawn whole drops m_kept or its record of the
 * target's depth, since it overwrites that depth. Drawing does nothing until initialize has
 * succeeded.
 */
#include "platform/gl/Renderer.h"

#include "platform/gl/GlLogging.h"
#include "platform/gl/LayerSignature.h"
#include "platform/gl/ReadBackBuffer.h"

#include <QOpenGLContext>
#include <cmath>

namespace platform::gl {

using namespace platform::scene;

// Defined here rather than in the header because the kept layer's unique_ptr needs the complete
// ReadBackBuffer type.
Renderer::Renderer() = default;

bool Renderer::isSoftwareRendererName(const QByteArray& glRenderer) {
    const QByteArray name = glRenderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
}

// Without a current context the kept buffer is let go of instead of deleted, because its
// destructor would call OpenGL.
Renderer::~Renderer() {
    if (m_initialized && QOpenGLContext::currentContext())
        release();
    else
        (void)m_kept.buffer.release(); // its context is gone, and its names with it
}

// A second call does nothing and returns true. On failure m_initialized stays false, so render and
// prepare return early and release has nothing to free.
bool Renderer::initialize() {
    if (m_initialized)
        return true;
    if (!initializeOpenGLFunctions()) {
        m_error = QStringLiteral("OpenGL 3.3 core is not available");
        return false;
    }
    // glGetString is usable only once the functions above have been resolved.
    m_software = isSoftwareRendererName(QByteArray(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    if (m_software) {
        // A sample count or bloom setting chosen before this call wins over the software defaults,
        // which replace only values nobody has set.
        if (!m_samplesChosen)
            m_samples = 0;
        if (!m_bloomChosen)
            m_bloom = false;
        qCInfo(glLog, "software renderer: no multisampling, no bloom");
    }
    m_textures.initialize(m_software);
    m_meshes.initialize(m_software);
    m_sky.initialize();
    m_particles.initialize();
    m_post.initialize();
    m_initialized = true;
    return true;
}

void Renderer::release() {
    if (!m_initialized)
        return;
    m_meshes.release();
    m_textures.release();
    m_post.release();
    // Deletes the kept buffer's OpenGL objects, so this too needs the context to be current.
    m_kept = {};
    m_particles.release();
    m_sky.release();
    m_initialized = false;
}

void Renderer::collectGarbage() {
    m_meshes.collectGarbage();
    m_textures.collectGarbage();
}

bool Renderer::releaseIdleTextures() {
    if (!m_initialized)
        return false;
    // Collects first, so that the answer covers only what is still held afterwards.
    collectGarbage();
    return holdsIdleLargeTexture();
}

void Renderer::releaseTexture(const QImage& image) {
    if (m_initialized)
        m_textures.releaseTexture(image);
}

bool Renderer::holdsIdleLargeTexture() const {
    return m_textures.holdsIdleLargeTexture();
}

bool Renderer::prepare(const std::vector<NodePtr>& nodes, std::size_t byteBudget) {
    // Nothing can be uploaded yet, and true keeps a caller that repeats until done from asking
    // forever.
    if (!m_initialized)
        return true;
    bool done = true;
    std::size_t left = byteBudget;
    auto upload = [&](const QImage& image, const std::shared_ptr<const std::vector<QImage>>& levels) {
        // The call stands left of && so that it is made for each image, even after an earlier one
        // has returned false. One unfinished image makes the whole result false.
        done = m_textures.prepare(image, levels, left) && done;
    };
    for (const NodePtr& root : nodes) {
        if (!root)
            continue;
        root->enumerateHierarchy([&](Node& node) {
            if (node.geometry) {
                // Meshes are uploaded whatever is left of the budget, which counts texture bytes
                // only.
                m_meshes.upload(node.geometry);
                for (const MaterialPtr& m : node.geometry->materials()) {
                    upload(m->diffuse.image, m->diffuse.mipLevels);
                    upload(m->emission.image, m->emission.mipLevels);
                }
            }
            for (const ParticleSystemPtr& system : node.particleSystems())
                upload(system->image, {});
            return true;
        });
    }
    return done;
}

void Renderer::render(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                      const Target& target) {
    if (!m_initialized || pixelSize.isEmpty())
        return;
    m_textures.beginFrame();
    m_kept.targetDepthChanged.reset(); // whatever target this is, its depth is this frame's
    // A zero or negative ratio counts as 1, which also keeps frameList from dividing by zero.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    RenderList list = frameList(scene, pointOfView, pixelSize, dpr, target.topRowFirst);
    const bool hdr = list.cameraSettings.wantsHDR && m_bloom;
    // Rounded to the nearest pixel and never below one: at scale 0.25 a width of 1001 gives 250,
    // and a width of 1 gives 0.25, which rounds to 0 and is raised to 1.
    const QSize drawn(std::max(1, int(std::lround(pixelSize.width() * m_renderScale))),
                      std::max(1, int(std::lround(pixelSize.height() * m_renderScale))));
    // With no pass after the scene but the copy to the target, a frame of
    // the target's size is drawn straight into it.
    const bool lean = m_samples == 0 && !hdr;
    const bool direct = lean && target.hasDepth && drawn == pixelSize;
    // ensureTargets may lower m_samples to 0. `lean` was settled before that, so this frame still
    // takes the full path, and the next one can be drawn direct.
    if (!direct) {
        // A smaller frame goes into the corner of the full-size buffers of
        // the full path, which stay as they are when the scale changes.
        m_post.ensureTargets(lean ? drawn : pixelSize, hdr, m_samples);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, direct ? target.framebuffer : m_post.sceneFramebuffer());
    glViewport(0, 0, drawn.width(), drawn.height());
    // A part of a frame drawn straight into its target: the clear and every
    // pixel drawn stay inside it, and a software renderer shades no other.
    m_lastFrameInArea = direct && target.area.has_value();
    if (m_lastFrameInArea) {
        const QRect& area = *target.area;
        glEnable(GL_SCISSOR_TEST);
        // glScissor counts rows from the bottom while the area counts from the top. In a frame 600
        // high, an area at y 100 with height 50 starts at 600 - 100 - 50 = 450. With the top row
        // first the picture is already turned over, and y stays 100.
        glScissor(area.x(), target.topRowFirst ? area.y() : pixelSize.height() - area.y() - area.height(), area.width(),
                  area.height());
    }
    drawPasses(scene, list, drawn, pixelSize, dpr, target.topRowFirst, true);
    if (direct) {
        glDisable(GL_SCISSOR_TEST);
        // Left as the last pass leaves it otherwise, for whoever draws over
        // the frame next (a painter on the same framebuffer).
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    } else {
        m_post.finish(list, pixelSize, drawn, dpr, target.framebuffer, m_bloom);
    }
    collectGarbage();
}

RenderList Renderer::frameList(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal dpr,
                               bool topRowFirst) {
    // The list is gathered in view points, not pixels: 1600x1200 pixels at a ratio of 2 make a
    // view of 800x600.
    RenderList list = collectRenderList(scene, pointOfView, QSizeF(pixelSize) / dpr);
    if (topRowFirst) {
        Mat4 flip;
        flip(1, 1) = -1;
        // Multiplied from the left, the flip acts after the projection and negates the vertical
        // clip coordinate. This reverses the winding of the triangles, which drawPasses makes up
        // for with glFrontFace.
        list.camera.projection = flip * list.camera.projection;
    }
    return list;
}

void Renderer::drawPasses(const Scene& scene, const RenderList& list, QSize drawn, QSize pixelSize, qreal dpr,
                          bool topRowFirst, bool sky) {
    m_meshes.beginPass();
    // Without `sky` nothing is cleared, so the colour and depth already in the framebuffer stay
    // and the meshes are drawn over them.
    if (sky) {
        // glClear leaves the depth buffer untouched while depth writes are off, as an earlier pass
        // may have left them.
        glDepthMask(GL_TRUE);
        glClearColor(scene.backgroundColor.x(), scene.backgroundColor.y(), scene.backgroundColor.z(), 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Turned upside down, the triangles that face the camera wind the other way.
    glFrontFace(topRowFirst ? GL_CW : GL_CCW);
    m_meshes.draw(list, false, m_textures);
    if (sky) {
        m_sky.drawBackground(scene, list, drawn, m_textures);
        // The ratio shrinks along with the drawn frame: at a ratio of 2, 300 rows drawn for 600
        // pixels give 2 * 300 / 600 = 1.
        m_sky.drawStars(scene, list, float(dpr * double(drawn.height()) / double(pixelSize.height())), drawn.height());
    }
    m_meshes.draw(list, true, m_textures);
    m_particles.draw(list, m_textures);
    // Back to OpenGL's default, so that a flipped frame does not affect later drawing in this
    // context.
    glFrontFace(GL_CCW);
}

std::optional<Renderer::LayerLists> Renderer::layerLists(const Scene& scene, const Node& pointOfView, QSize pixelSize,
                                                         qreal dpr, const Target& target, const Layers& layers) {
    // The same conditions under which render draws straight into the target, but for the area,
    // which rules layers out. A point of view without a camera counts as not asking for HDR.
    const bool direct = m_samples == 0 && !(pointOfView.camera && pointOfView.camera->wantsHDR && m_bloom) &&
                        target.hasDepth && !target.area && m_renderScale == 1.0;
    if (!m_initialized || pixelSize.isEmpty() || !direct || layers.above.empty())
        return std::nullopt;
    LayerLists lists;
    lists.pointOfView = &pointOfView;
    lists.rest = frameList(scene, pointOfView, pixelSize, dpr, target.topRowFirst);
    // Copied whole and then emptied, so that both lists share the camera, light and settings, and
    // the two layers line up.
    lists.above = lists.rest;
    lists.above.meshes.clear();
    lists.above.particles.clear();
    // Each mesh ends up in exactly one list. The test copies it to `above` before it is erased
    // from `rest`, and the order within each list is kept.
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

void Renderer::releaseKeptRest() {
    // A frame's colour and depth, held for nothing until a layered frame
    // needs them again.
    m_kept = {};
}

// Compares with the state in which the rest was last drawn, not with the last frame, so small
// movements add up until the rest is drawn anew. `signature` is filled in even when the answer is
// false, because drawRest stores it.
bool Renderer::keepsRest(const Scene& scene, const LayerLists& lists, QSize pixelSize, const Target& target,
                         const Layers& layers, std::optional<std::vector<std::uint64_t>>& signature) const {
    signature = signatureOf(scene, lists.rest, lists.pointOfView);
    const RenderList& list = lists.rest;
    const Mat4& camera = list.camera.cameraWorld;
    // The light stands when both frames lack one, or when the directions nearly agree: for unit
    // vectors, a dot product of 0.9999 is an angle of about 0.8 degrees. Comparing has_value first
    // ensures that the kept direction exists when it is read.
    const bool lightKept =
        m_kept.lightDirection.has_value() == list.lightDirection.has_value() &&
        (!list.lightDirection || Vec3::dotProduct(*m_kept.lightDirection, *list.lightDirection) > 0.9999f);
    // A rest without a signature is never kept. Without a keepsPointOfView callback, the camera
    // matrix has to be equal to the kept one.
    return m_kept.valid && signature && m_kept.buffer && m_kept.buffer->size() == pixelSize &&
           m_kept.topRowFirst == target.topRowFirst && *signature == m_kept.signature && lightKept &&
           (layers.keepsPointOfView ? layers.keepsPointOfView(m_kept.pointOfView, camera)
                                    : m_kept.pointOfView == camera);
}

bool Renderer::drawRest(const Scene& scene, const RenderList& list, QSize pixelSize, qreal dpr, bool topRowFirst,
                        std::optional<std::vector<std::uint64_t>> signature) {
    m_textures.beginFrame();
    if (!m_kept.buffer || m_kept.buffer->size() != pixelSize) {
        // The old buffer goes before the new one is made, so that the two are not held at once.
        m_kept.buffer.reset();
        m_kept.buffer = std::make_unique<ReadBackBuffer>(pixelSize);
        if (!m_kept.buffer->isValid()) {
            qCWarning(glLog, "no buffer to keep a layer of %dx%d", pixelSize.width(), pixelSize.height());
            m_kept = {};
            m_textures.abandonFrame();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_kept.buffer->handle());
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    drawPasses(scene, list, pixelSize, pixelSize, dpr, topRowFirst, true);
    // Without a signature the copy still serves the current frame, but it is marked invalid so
    // that the next one draws it again.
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

bool Renderer::drawRestAhead(const Scene& scene, const Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                             const Target& target, const Layers& layers) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::optional<LayerLists> lists = layerLists(scene, pointOfView, pixelSize, dpr, target, layers);
    // With nothing above, renderLayers would drop the kept rest and draw the frame whole, so work
    // done here would be lost.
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

Renderer::LayeredFrame Renderer::renderLayers(const Scene& scene, const Node& pointOfView, QSize pixelSize,
                                              qreal devicePixelRatio, const Target& target, const Layers& layers) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::optional<LayerLists> lists = layerLists(scene, pointOfView, pixelSize, dpr, target, layers);
    if (!lists) {
        // Freed before the whole frame is drawn, so its memory is not held beside that frame's own
        // buffers.
        releaseKeptRest();
        render(scene, pointOfView, pixelSize, devicePixelRatio, target);
        return LayeredFrame::whole;
    }
    const RenderList& above = lists->above;
    if (above.meshes.empty() && above.particles.empty()) {
        // Nothing moves by itself: the frame is drawn whole, as asked.
        releaseKeptRest();
        m_textures.beginFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, pixelSize.width(), pixelSize.height());
        m_lastFrameInArea = false;
        // `rest` holds the entire scene here, since nothing was moved to `above`, and need not be
        // gathered again.
        drawPasses(scene, lists->rest, pixelSize, pixelSize, dpr, target.topRowFirst, true);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        collectGarbage();
        return LayeredFrame::whole;
    }

    std::optional<std::vector<std::uint64_t>> signature;
    const bool keep = keepsRest(scene, *lists, pixelSize, target, layers, signature);
    // The signature is moved only when the rest has to be drawn. Should that fail, drawRest has
    // already emptied m_kept, and the frame is drawn whole.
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
    // Reusing the depth takes a kept rest, the same framebuffer as last time and a recorded
    // footprint. An empty footprint still counts as recorded, and then no depth needs copying;
    // render and drawRest clear the record.
    const bool depthHeld = keep && m_kept.target == target.framebuffer && m_kept.targetDepthChanged;
    glBlitFramebuffer(0, 0, pixelSize.width(), pixelSize.height(), 0, 0, pixelSize.width(), pixelSize.height(),
                      depthHeld ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (depthHeld) {
        const QRect changed = *m_kept.targetDepthChanged & whole;
        // QRect's right and bottom are the last pixels inside, while a blit takes the edge past
        // them: a rectangle at 10 with width 20 has right 29, so the blit ends at 30.
        if (!changed.isEmpty())
            glBlitFramebuffer(changed.left(), changed.top(), changed.right() + 1, changed.bottom() + 1, changed.left(),
                              changed.top(), changed.right() + 1, changed.bottom() + 1, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
    }
    // Binds the target for reading as well as drawing, ending the split made for the blits.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    m_lastFrameInArea = false;
    drawPasses(scene, above, pixelSize, pixelSize, dpr, target.topRowFirst, false);
    m_kept.target = target.framebuffer;
    // Recorded for the next layered frame, which then restores the rest's depth only where these
    // meshes may have written.
    m_kept.targetDepthChanged = depthFootprint(above, pixelSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return keep ? LayeredFrame::restKept : LayeredFrame::restDrawn;
}

} // namespace platform::gl
