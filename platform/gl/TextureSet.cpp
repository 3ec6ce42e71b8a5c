#include "platform/gl/TextureSet.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <algorithm>

namespace platform::gl {

using namespace platform::scene;

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY
constexpr std::uint64_t kTextureIdleFrames = 600;

bool hasTranslucentTexel(const QImage& image) {
    if (!image.hasAlphaChannel())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x * 4 + 3] != 255)
                return true;
    }
    return false;
}

// Room for the bound texture and all its levels in one piece, when the
// context can give it. Levels named one by one make the driver guess the
// texture's shape from the first and hold that level a second time until
// the texture is first drawn: 32 MiB more for the Earth on llvmpipe, just
// while a new look goes up.
bool allocateAllLevels(GLsizei levels, GLsizei width, GLsizei height) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES() ||
        (context->format().version() < qMakePair(4, 2) && !context->hasExtension("GL_ARB_texture_storage")))
        return false;
    context->extraFunctions()->glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    return true;
}

// Pictures of three bytes a texel (kept so by their owners to save a quarter
// of their memory) go up through bands of four bytes a texel, made as they go.
bool isPacked(const QImage& image) {
    return image.format() == QImage::Format_RGB888;
}

// The rows of `image` from `firstRow`, in four bytes a texel: the picture's
// own rows where it has that layout, otherwise a converted copy of them.
QImage bandOf(const QImage& image, int firstRow, int rows) {
    const QImage view(image.constScanLine(firstRow), image.width(), rows, image.bytesPerLine(), image.format());
    return isPacked(image) ? view.convertToFormat(QImage::Format_RGBX8888) : view;
}

} // namespace

TextureSet::GpuTexture* TextureSet::textureFor(const QImage& source,
                                               const std::shared_ptr<const std::vector<QImage>>& levels,
                                               std::size_t byteBudget) {
    if (source.isNull())
        return nullptr;
    GpuTexture& texture = m_textures[source.cacheKey()];
    touch(texture);
    if (texture.complete)
        return &texture;
    const QImage image = toTextureImage(source);
    // Levels made for another layout of the picture do not fit it.
    const std::vector<QImage>* madeLevels =
        levels && !levels->empty() && levels->front().format() == image.format() ? levels.get() : nullptr;
    // The levels below the picture's own: made ahead, made here in bands, or
    // none (the GPU makes them).
    auto levelsBelow = [&] {
        return madeLevels ? int(madeLevels->size()) : texture.madeBands ? texture.madeBands->levelCount() : 0;
    };
    if (!texture.id && !texture.storage) {
        texture.height = image.height();
        texture.bytes = std::size_t(image.width()) * std::size_t(image.height()) * 4 * 4 / 3;
        // Opaque pictures stored with an alpha channel still draw as opaque.
        texture.hasAlpha = hasTranslucentTexel(image);
        // A software renderer makes mipmaps far more slowly than the CPU does
        // (a tenth of a second for a small picture), so it gets them made
        // here, a band at a time as the picture's rows go up: no copy of all
        // the levels is held at any time.
        if (!madeLevels && m_software && (image.depth() == 32 || isPacked(image)))
            texture.madeBands =
                std::make_shared<MipBands>(image.size(), isPacked(image) ? QImage::Format_RGBX8888 : image.format());
        const int below = levelsBelow();
        const bool large = byteBudget != SIZE_MAX && texture.bytes >= largeTextureBytes;
        // A large picture's room is made in a call of its own, on a thread
        // of its own where there is one: a software renderer takes tens of
        // milliseconds to fill it with zeros.
        if (large && m_storageMaker && (madeLevels || texture.madeBands)) {
            texture.storage = m_storageMaker(image.size(), below + 1);
            m_lastUploadBytes = byteBudget;
            return &texture;
        }
        allocateHere(texture, image.size(), (madeLevels || texture.madeBands) ? below : -1);
        if (large) {
            m_lastUploadBytes = byteBudget;
            return &texture;
        }
    }
    if (texture.storage) {
        if (!texture.storage->isFinished()) {
            if (byteBudget != SIZE_MAX) {
                m_lastUploadBytes = byteBudget; // still being made: nothing goes up yet
                return &texture;
            }
            texture.storage->waitForFinished(); // a frame needs it now
        }
        texture.id = texture.storage->resultCount() > 0 ? texture.storage->result() : 0;
        texture.storage.reset();
        if (!texture.id)
            allocateHere(texture, image.size(), levelsBelow());
    }
    uploadBands(texture, image, madeLevels, byteBudget);
    return &texture;
}

void TextureSet::allocateHere(GpuTexture& texture, QSize size, int levelsBelow) {
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    if (levelsBelow < 0)
        return; // the whole picture goes up at once, and the GPU makes its levels
    // Room for every level first; the bands fill it in later calls.
    if (!allocateAllLevels(levelsBelow + 1, size.width(), size.height())) {
        for (int i = 0; i <= levelsBelow; ++i)
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, std::max(1, size.width() >> i), std::max(1, size.height() >> i), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelsBelow);
}

void TextureSet::freeTexture(GpuTexture& texture) {
    // Room still being made is freed once made.
    if (texture.storage) {
        texture.storage->waitForFinished();
        if (texture.storage->resultCount() > 0)
            texture.id = texture.storage->result();
        texture.storage.reset();
    }
    if (texture.id)
        glDeleteTextures(1, &texture.id);
    texture.id = 0;
}

void TextureSet::uploadBands(GpuTexture& texture, const QImage& image, const std::vector<QImage>* levels,
                             std::size_t byteBudget) {
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!levels && !texture.madeBands) {
        // Without levels made ahead the whole picture goes up at once and
        // the GPU makes the rest. A packed picture's rows are padded to four
        // bytes, as the unpacking above expects.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, isPacked(image) ? 0 : GLint(image.bytesPerLine() / 4));
        // Rows go up top first, so v = 0 is the picture's top edge.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, isPacked(image) ? GL_RGB : GL_RGBA,
                     GL_UNSIGNED_BYTE, image.constBits());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
        texture.complete = true;
        m_lastUploadBytes = std::size_t(image.sizeInBytes()) * 4 / 3;
        return;
    }
    std::size_t spent = 0;
    if (texture.madeBands) {
        MipBands& bands = *texture.madeBands;
        auto upload = [this](int level, int firstRow, const QImage& rows) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rows.bytesPerLine() / 4));
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, firstRow, rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            rows.constBits());
        };
        while (!texture.complete && spent < byteBudget) {
            const int rows = std::min(bands.bandRows(), image.height() - texture.row);
            const QImage band = bandOf(image, texture.row, rows);
            upload(0, texture.row, band);
            spent += std::size_t(band.bytesPerLine()) * std::size_t(rows);
            spent += bands.addBand(band, texture.row, upload);
            texture.row += rows;
            if (texture.row >= image.height()) {
                texture.complete = true;
                texture.madeBands.reset();
            }
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_lastUploadBytes = spent;
        return;
    }
    while (!texture.complete && spent < byteBudget) {
        const QImage& level = texture.level == 0 ? image : (*levels)[std::size_t(texture.level - 1)];
        const std::size_t rowBytes = std::size_t(level.bytesPerLine());
        const int rowsLeft = level.height() - texture.row;
        const std::size_t affordable =
            byteBudget == SIZE_MAX ? std::size_t(rowsLeft) : std::max<std::size_t>(1, (byteBudget - spent) / rowBytes);
        const int rows = int(std::min<std::size_t>(std::size_t(rowsLeft), affordable));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(level.bytesPerLine() / 4));
        glTexSubImage2D(GL_TEXTURE_2D, texture.level, 0, texture.row, level.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        level.constScanLine(texture.row));
        spent += rowBytes * std::size_t(rows);
        texture.row += rows;
        if (texture.row >= level.height()) {
            texture.row = 0;
            ++texture.level;
            texture.complete = texture.level > int(levels->size());
        }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_lastUploadBytes = spent;
}

GLuint TextureSet::samplerFor(const MaterialProperty& property) {
    const bool mip = property.mipFilter == MipFilter::linear;
    const int aniso = int(std::clamp(property.maxAnisotropy, 1.0f, std::max(m_maxAnisotropy, 1.0f)));
    const int key = (mip ? 1 : 0) | (property.wrapS == WrapMode::repeat ? 2 : 0) |
                    (property.wrapT == WrapMode::repeat ? 4 : 0) | (aniso << 3);
    GLuint& sampler = m_samplers[key];
    if (sampler)
        return sampler;
    constexpr GLenum kTextureAnisotropy = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, property.wrapS == WrapMode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, property.wrapT == WrapMode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (aniso > 1)
        glSamplerParameterf(sampler, kTextureAnisotropy, float(aniso));
    return sampler;
}

void TextureSet::initialize(bool software) {
    initializeOpenGLFunctions();
    m_software = software;
    if (QOpenGLContext::currentContext()->hasExtension("GL_EXT_texture_filter_anisotropic") ||
        QOpenGLContext::currentContext()->hasExtension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(kMaxAnisotropy, &m_maxAnisotropy);
    // Anisotropic filtering more than doubles a software renderer's frame.
    if (m_software)
        m_maxAnisotropy = 1;
    m_clock.start();
}

bool TextureSet::prepare(const QImage& image, const std::shared_ptr<const std::vector<QImage>>& levels,
                         std::size_t& budget) {
    if (image.isNull())
        return true;
    const auto found = m_textures.find(image.cacheKey());
    if (found != m_textures.end() && found->second.complete) {
        touch(found->second);
        return true;
    }
    if (budget == 0)
        return false;
    m_lastUploadBytes = 0;
    const GpuTexture* texture = textureFor(image, levels, budget);
    budget -= std::min(budget, m_lastUploadBytes);
    return texture && texture->complete;
}

void TextureSet::bind(int unit, const GpuTexture* texture, const MaterialProperty& property) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    GLuint sampler = texture ? samplerFor(property) : 0;
    if (sampler && m_software && property.mipFilter == MipFilter::linear)
        sampler = nearestLevelSampler(sampler);
    glBindSampler(GLuint(unit), sampler);
}

GLuint TextureSet::nearestLevelSampler(GLuint blending) {
    GLuint& sampler = m_nearestLevelSamplers[blending];
    if (sampler)
        return sampler;
    glGenSamplers(1, &sampler);
    for (const GLenum parameter : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        GLint value = 0;
        glGetSamplerParameteriv(blending, parameter, &value);
        glSamplerParameteri(sampler, parameter, value);
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return sampler;
}

void TextureSet::collectGarbage() {
    const qint64 now = m_clock.elapsed();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const GpuTexture& texture = it->second;
        const bool large = texture.bytes >= largeTextureBytes;
        const std::uint64_t idle = large ? largeTextureIdleFrames : kTextureIdleFrames;
        if (m_frame - texture.lastFrame > idle ||
            (large && texture.lastFrame < m_frame && now - texture.lastUseMs > largeTextureIdleMs)) {
            freeTexture(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureSet::releaseTexture(const QImage& image) {
    const auto found = m_textures.find(image.cacheKey());
    if (image.isNull() || found == m_textures.end())
        return;
    freeTexture(found->second); // room still being made is waited for
    m_textures.erase(found);
}

bool TextureSet::holdsIdleLargeTexture() const {
    return std::any_of(m_textures.begin(), m_textures.end(), [this](const auto& entry) {
        return entry.second.bytes >= largeTextureBytes && entry.second.lastFrame < m_frame;
    });
}

void TextureSet::release() {
    for (auto& [key, texture] : m_textures)
        freeTexture(texture);
    m_textures.clear();
    for (auto& [key, sampler] : m_samplers)
        glDeleteSamplers(1, &sampler);
    m_samplers.clear();
    for (auto& [key, sampler] : m_nearestLevelSamplers)
        glDeleteSamplers(1, &sampler);
    m_nearestLevelSamplers.clear();
}

} // namespace platform::gl
