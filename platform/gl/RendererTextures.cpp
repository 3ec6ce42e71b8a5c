// Textures on the GPU: uploaded whole when a frame needs them, or a band at a
// time ahead of drawing, so that a large picture never holds up one frame.
// A software renderer given no levels makes them band by band as it goes.
#include "platform/gl/Renderer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace platform::gl {

using namespace platform::scene;

namespace {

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

} // namespace

Renderer::GpuTexture* Renderer::textureFor(const QImage& source,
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
        texture.bytes = std::size_t(image.sizeInBytes()) * 4 / 3;
        // Opaque pictures stored with an alpha channel still draw as opaque.
        texture.hasAlpha = hasTranslucentTexel(image);
        // A software renderer makes mipmaps far more slowly than the CPU does
        // (a tenth of a second for a small picture), so it gets them made
        // here, a band at a time as the picture's rows go up: no copy of all
        // the levels is held at any time.
        if (!madeLevels && m_software && image.depth() == 32)
            texture.madeBands = std::make_shared<MipBands>(image.size(), image.format());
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

void Renderer::allocateHere(GpuTexture& texture, QSize size, int levelsBelow) {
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

void Renderer::freeTexture(GpuTexture& texture) {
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

void Renderer::uploadBands(GpuTexture& texture, const QImage& image, const std::vector<QImage>* levels,
                           std::size_t byteBudget) {
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!levels && !texture.madeBands) {
        // Without levels made ahead the whole picture goes up at once and
        // the GPU makes the rest.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
        // Rows go up top first, so v = 0 is the picture's top edge.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.constBits());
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
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.row, image.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.constScanLine(texture.row));
            spent += std::size_t(image.bytesPerLine()) * std::size_t(rows);
            spent += bands.addBand(image, texture.row, upload);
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

GLuint Renderer::samplerFor(const MaterialProperty& property) {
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

bool Renderer::prepare(const std::vector<NodePtr>& nodes, std::size_t byteBudget) {
    if (!m_initialized)
        return true;
    bool done = true;
    std::size_t left = byteBudget;
    auto upload = [&](const QImage& image, const std::shared_ptr<const std::vector<QImage>>& levels) {
        if (image.isNull())
            return;
        const auto found = m_textures.find(image.cacheKey());
        if (found != m_textures.end() && found->second.complete) {
            touch(found->second);
            return;
        }
        if (left == 0) {
            done = false;
            return;
        }
        m_lastUploadBytes = 0;
        const GpuTexture* texture = textureFor(image, levels, left);
        left -= std::min(left, m_lastUploadBytes);
        done = done && texture && texture->complete;
    };
    for (const NodePtr& root : nodes) {
        if (!root)
            continue;
        root->enumerateHierarchy([&](Node& node) {
            if (node.geometry) {
                meshFor(node.geometry);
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

} // namespace platform::gl
