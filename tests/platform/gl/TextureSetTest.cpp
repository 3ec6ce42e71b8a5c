// A picture kept in three bytes a texel goes up to the GPU with the very
// texels of its four-byte copy, whether the CPU makes its smaller levels in
// bands (a software renderer) or the GPU makes them.
#include <gtest/gtest.h>

#include "platform/gl/OffscreenRenderer.h"
#include "platform/gl/TextureSet.h"

#include <QOpenGLFunctions_3_3_Core>

using platform::gl::TextureSet;

namespace {

// Odd texels on a grid of prime steps, so that any row or texel out of place shows.
QImage stripes(QSize size) {
    QImage picture(size, QImage::Format_RGBX8888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 37) % 256, (y * 11) % 256, (x * 5 + y * 3) % 256));
    return picture;
}

// A level of the bound texture as the GPU holds it.
QImage levelOf(QOpenGLFunctions_3_3_Core& gl, const TextureSet::GpuTexture& texture, int level, QSize size) {
    QImage image(size.width() >> level, size.height() >> level, QImage::Format_RGBA8888);
    gl.glBindTexture(GL_TEXTURE_2D, texture.id);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image;
}

} // namespace

TEST(TextureSet, APackedPictureGoesUpWithTheTexelsOfItsFourByteCopy) {
    platform::gl::OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.isValid()) << renderer.error().toStdString();
    platform::scene::Scene empty;
    const platform::scene::NodePtr camera = platform::scene::Node::make();
    camera->camera = std::make_shared<platform::scene::Camera>();
    renderer.render(empty, *camera, QSize(1, 1), false); // makes the context current
    QOpenGLFunctions_3_3_Core gl;
    ASSERT_TRUE(gl.initializeOpenGLFunctions());

    // Wide enough for the bands of a software renderer, with an odd row count.
    const QSize size(300, 133);
    const QImage wide = stripes(size);
    for (const bool software : {true, false}) {
        SCOPED_TRACE(software ? "levels made in bands" : "levels made by the GPU");
        TextureSet textures;
        textures.initialize(software);
        const QImage packed = wide.convertToFormat(QImage::Format_RGB888);
        const TextureSet::GpuTexture* fromPacked = textures.textureFor(packed);
        const TextureSet::GpuTexture* fromWide = textures.textureFor(wide);
        ASSERT_TRUE(fromPacked && fromWide);
        ASSERT_TRUE(fromPacked->complete && fromWide->complete);
        for (const int level : {0, 1, 3}) {
            SCOPED_TRACE(level);
            EXPECT_EQ(levelOf(gl, *fromPacked, level, size), levelOf(gl, *fromWide, level, size));
        }
        EXPECT_EQ(fromPacked->bytes, fromWide->bytes);
        textures.release();
    }
}
