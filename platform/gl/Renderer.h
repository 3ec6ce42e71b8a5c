#pragma once
// Draws a scene with OpenGL 3.3 core into a framebuffer, pass by pass: the
// meshes, the sky, the particles and the effects after them. Every call
// needs the renderer's context to be current.
#include <QOpenGLFunctions_3_3_Core>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl/MeshPass.h"
#include "platform/gl/ParticlePass.h"
#include "platform/gl/PostEffects.h"
#include "platform/gl/SkyPass.h"
#include "platform/gl/TextureSet.h"
#include "platform/scene/RenderList.h"

namespace platform::gl {

class ReadBackBuffer;

class Renderer : protected QOpenGLFunctions_3_3_Core {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Readies the context; false (with error()) when it cannot serve. The
    // programs are compiled when a frame first needs them.
    bool initialize();
    QString error() const { return m_error; }

    // Whether the context rasterises on the CPU (llvmpipe, softpipe, swrast).
    // Such a renderer skips multisampling and the bloom: each costs it more
    // than all the rest of a frame.
    bool isSoftware() const { return m_software; }
    static bool isSoftwareRendererName(const QByteArray& glRenderer);

    // Where a frame goes.
    struct Target {
        GLuint framebuffer = 0; // 0 is the context's default framebuffer
        // With a depth buffer of its own, a frame that needs no pass after
        // the scene (no multisampling, no bloom, full size) is drawn
        // straight into it.
        bool hasDepth = false;
        // Rows from the top down, as a QImage holds them, rather than GL's
        // bottom-up order: read back, such a frame needs no flipping.
        bool topRowFirst = false;
        // Only this part of the frame (pixels, from its top left) is drawn
        // anew where the frame goes straight into the target; the rest keeps
        // what the target holds. Elsewhere the whole frame is drawn.
        std::optional<QRect> area;
    };
    // Whether the last frame was drawn only within its target's area.
    bool lastFrameInArea() const { return m_lastFrameInArea; }

    // Draws the scene seen from `pointOfView` into `target`. `pixelSize` is
    // the framebuffer size, `devicePixelRatio` turns it into view points.
    void render(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                const Target& target);
    void render(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize, qreal devicePixelRatio,
                GLuint target) {
        Target into;
        into.framebuffer = target;
        render(scene, pointOfView, pixelSize, devicePixelRatio, into);
    }

    // A frame in two layers, for a scene of which only a small part moves
    // from frame to frame: the nodes below `above` are drawn every frame
    // over a kept copy (colour and depth) of the rest, and that rest is
    // drawn anew only when something in it changed, or the point of view
    // moved further than `keepsPointOfView` lets pass. It needs a target a
    // frame can be drawn straight into (its own depth, no area, full size,
    // no multisampling or bloom); any other frame, or one with nothing
    // below `above`, is drawn whole.
    enum class LayeredFrame { whole, restDrawn, restKept };
    struct Layers {
        std::vector<const scene::Node*> above;
        // Whether the rest drawn from the first point of view still stands
        // for the second; none: only the same point of view does.
        std::function<bool(const scene::Mat4& kept, const scene::Mat4& now)> keepsPointOfView;
    };
    LayeredFrame renderLayers(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize,
                              qreal devicePixelRatio, const Target& target, const Layers& layers);
    // For a layered frame about to be asked for: when its kept rest no longer
    // stands, draws the rest now and sends it on its way without waiting for
    // it, so that the renderer's threads draw it while the caller goes on;
    // renderLayers then keeps it. False when nothing was drawn.
    bool drawRestAhead(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize,
                       qreal devicePixelRatio, const Target& target, const Layers& layers);
    // Whether a layered frame would keep the rest as it is drawn, and
    // whether a copy of a rest is held at all: for tests.
    bool keepsLayer() const { return m_kept.valid; }
    bool holdsKeptRest() const { return m_kept.buffer != nullptr; }

    // Uploads the meshes and textures below the nodes ahead of drawing, at
    // most about `byteBudget` bytes of texture in this call; true once all
    // is on the GPU. Call again (next frame) to go on where it stopped.
    bool prepare(const std::vector<scene::NodePtr>& nodes, std::size_t byteBudget = SIZE_MAX);

    // Frees everything held on the GPU (before the context goes away).
    void release();

    // Where the room of a large texture going up in bands is made instead of
    // on this thread: the name of a texture made for (size, levels in all)
    // in a context sharing objects with this one, or 0 when it could not
    // be. None makes it here.
    using StorageMaker = TextureSet::StorageMaker;
    void setStorageMaker(StorageMaker maker) { m_textures.setStorageMaker(std::move(maker)); }

    // Multisampling of the scene buffer (4 by default, 0 on a software
    // renderer; 0 turns it off).
    void setSampleCount(int samples) {
        m_samples = std::clamp(samples, 0, 16);
        m_samplesChosen = true;
        m_post.invalidate();
    }
    int sampleCount() const { return m_samples; }
    // The bloom of HDR cameras (on by default, off on a software renderer).
    void setBloomEnabled(bool on) {
        m_bloom = on;
        m_bloomChosen = true;
    }
    bool bloomEnabled() const { return m_bloom; }
    // Draws the scene at this fraction of the pixel size (0.25 to 1) and
    // scales it up to the target: a cheaper frame while the camera moves.
    // Without multisampling and bloom the smaller frame gets buffers of its
    // own size; otherwise it goes into a corner of the full-size ones.
    void setRenderScale(double scale) { m_renderScale = std::clamp(scale, 0.25, 1.0); }
    double renderScale() const { return m_renderScale; }

    // A texture of at least this many bytes that no frame has drawn for
    // this many frames is freed: a picture that something no longer shows
    // (a look's map after a switch, the preview after the full map), whose
    // tens of megabytes a software renderer holds in the program's own
    // memory. Smaller ones wait ten seconds' worth of frames.
    static constexpr std::size_t largeTextureBytes = TextureSet::largeTextureBytes;
    static constexpr std::uint64_t largeTextureIdleFrames = TextureSet::largeTextureIdleFrames;
    // Such a texture that the last frame did not draw, and that nothing drew
    // or prepared for this long, goes too: a view at rest draws no more
    // frames once a new picture shows, and would keep the old one meanwhile.
    static constexpr qint64 largeTextureIdleMs = TextureSet::largeTextureIdleMs;
    // Frees what has been idle long enough, between frames; true while a
    // large texture that the last frame did not draw is still held (ask
    // again later).
    bool releaseIdleTextures();
    bool holdsIdleLargeTexture() const;
    // Frees the texture of a picture that will not be drawn again (a stand-in
    // replaced by the real thing) now, rather than once it has been idle.
    void releaseTexture(const QImage& image);

    // For tests: how many meshes and textures are held on the GPU.
    std::size_t meshCount() const { return m_meshes.count(); }
    std::size_t textureCount() const { return m_textures.count(); }

  private:
    // What a frame of `pixelSize` pixels at `dpr` draws, seen upside down for
    // a target whose top row comes first.
    static scene::RenderList frameList(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize,
                                       qreal dpr, bool topRowFirst);
    // The passes of a frame into the bound framebuffer: with `sky` it is
    // cleared first and gets the background and the stars.
    void drawPasses(const scene::Scene& scene, const scene::RenderList& list, QSize drawn, QSize pixelSize,
                    qreal devicePixelRatio, bool topRowFirst, bool sky);
    void collectGarbage();
    // A layered frame's lists: the rest and what goes above it; none when
    // the frame cannot be drawn in layers.
    struct LayerLists {
        scene::RenderList rest, above;
        const scene::Node* pointOfView = nullptr;
    };
    std::optional<LayerLists> layerLists(const scene::Scene& scene, const scene::Node& pointOfView, QSize pixelSize,
                                         qreal dpr, const Target& target, const Layers& layers);
    // Lets the kept rest and its buffer go, with a frame drawn whole.
    void releaseKeptRest();
    // Whether the kept rest stands for this one; `signature` gets the rest's.
    bool keepsRest(const scene::Scene& scene, const LayerLists& lists, QSize pixelSize, const Target& target,
                   const Layers& layers, std::optional<std::vector<std::uint64_t>>& signature) const;
    // Draws the rest into the kept copy; false when there is no buffer for it.
    bool drawRest(const scene::Scene& scene, const scene::RenderList& list, QSize pixelSize, qreal dpr,
                  bool topRowFirst, std::optional<std::vector<std::uint64_t>> signature);

    QString m_error;
    bool m_initialized = false;
    TextureSet m_textures;
    MeshPass m_meshes;
    SkyPass m_sky;
    ParticlePass m_particles;
    PostEffects m_post;

    int m_samples = 4;
    bool m_samplesChosen = false;
    bool m_bloom = true;
    bool m_bloomChosen = false;
    bool m_software = false;
    double m_renderScale = 1.0;
    bool m_lastFrameInArea = false;
    // The rest of a layered frame as last drawn.
    struct KeptLayer {
        std::unique_ptr<ReadBackBuffer> buffer;
        bool topRowFirst = false;
        bool valid = false;
        std::vector<std::uint64_t> signature;
        scene::Mat4 pointOfView;
        std::optional<scene::Vec3> lightDirection;
        // The target whose depth is the kept one's but where the last
        // layered frame's meshes wrote theirs (pixels, as GL counts them).
        GLuint target = 0;
        std::optional<QRect> targetDepthChanged;
    } m_kept;
};

} // namespace platform::gl
