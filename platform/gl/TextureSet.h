#pragma once
// The textures and samplers a renderer holds on the GPU, keyed by picture:
// uploaded whole when a frame needs them, or a band at a time ahead of
// drawing, and freed once no frame has drawn them for a while.
#include <QElapsedTimer>
#include <QFuture>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gl/MipBands.h"
#include "platform/scene/Material.h"

namespace platform::gl {

class TextureSet : protected QOpenGLFunctions_3_3_Core {
  public:
    struct GpuTexture {
        GLuint id = 0;
        int height = 0;
        bool hasAlpha = false; // some texel is not fully opaque
        std::uint64_t lastFrame = 0;
        qint64 lastUseMs = 0;  // when last drawn or prepared
        std::size_t bytes = 0; // with its levels
        // Uploaded a band at a time: the level and row the next band starts at.
        int level = 0, row = 0;
        bool complete = false;
        // Levels made here, a band at a time with the rows of the picture
        // (a software renderer given none); null once all are up.
        std::shared_ptr<MipBands> madeBands;
        // Its room, being made by the storage maker.
        std::optional<QFuture<unsigned>> storage;
    };

    // See Renderer for what these mean.
    static constexpr std::size_t largeTextureBytes = 4u << 20;
    static constexpr std::uint64_t largeTextureIdleFrames = 30;
    static constexpr qint64 largeTextureIdleMs = 1000;
    using StorageMaker = std::function<QFuture<unsigned>(QSize size, int levels)>;

    // In the current context; `software` when it rasterises on the CPU.
    void initialize(bool software);
    void setStorageMaker(StorageMaker maker) { m_storageMaker = std::move(maker); }
    // Counts a frame (or a layer of one) being drawn.
    void beginFrame() { ++m_frame; }
    // Takes back a frame counted that was not drawn after all.
    void abandonFrame() { --m_frame; }

    // The texture of `image`, uploaded (whole, or as much as `byteBudget`
    // lets) and marked as used by this frame; null for a null picture.
    GpuTexture* textureFor(const QImage& image, const std::shared_ptr<const std::vector<QImage>>& levels = {},
                           std::size_t byteBudget = SIZE_MAX);
    GpuTexture* textureFor(const scene::MaterialProperty& property) {
        return textureFor(property.image, property.mipLevels);
    }
    // Uploads what it can of `image` within `budget`, which it lowers by
    // what went up; true once the picture is all on the GPU.
    bool prepare(const QImage& image, const std::shared_ptr<const std::vector<QImage>>& levels, std::size_t& budget);
    // Binds `texture` (or none) and its sampler to `unit`.
    void bind(int unit, const GpuTexture* texture, const scene::MaterialProperty& property);
    GLuint samplerFor(const scene::MaterialProperty& property);

    // Frees what has been idle long enough.
    void collectGarbage();
    bool holdsIdleLargeTexture() const;
    void releaseTexture(const QImage& image);
    // Frees everything (the context current).
    void release();
    std::size_t count() const { return m_textures.size(); }

  private:
    void uploadBands(GpuTexture& texture, const QImage& image, const std::vector<QImage>* levels,
                     std::size_t byteBudget);
    // A software renderer samples one level of a mipmapped texture rather
    // than blending two: a tenth of its frame at rest, and the step between
    // levels hardly shows on a turning globe. The same sampler otherwise.
    GLuint nearestLevelSampler(GLuint blending);
    void freeTexture(GpuTexture& texture);
    // Makes the bound texture's room on this thread.
    void allocateHere(GpuTexture& texture, QSize size, int levelsBelow);
    void touch(GpuTexture& texture) {
        texture.lastFrame = m_frame;
        texture.lastUseMs = m_clock.elapsed();
    }

    std::unordered_map<qint64, GpuTexture> m_textures;
    std::map<int, GLuint> m_samplers;
    std::map<GLuint, GLuint> m_nearestLevelSamplers; // by the sampler they stand in for
    float m_maxAnisotropy = 1.0f;
    bool m_software = false;
    std::uint64_t m_frame = 0;
    QElapsedTimer m_clock;
    StorageMaker m_storageMaker;
    std::size_t m_lastUploadBytes = 0; // by the last uploadBands
};

} // namespace platform::gl
