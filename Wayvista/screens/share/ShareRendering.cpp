/*
 * Makes the PNG of a share card: the Earth texture is loaded first, then the drawing runs on a
 * pool thread and its result comes back as a future.
 */
#include "Wayvista/screens/share/ShareRendering.h"

#include <QCoreApplication>
#include <QtConcurrent>

namespace wayvista {

// Drawing can fail and so can encoding; both end as an empty result.
std::optional<QByteArray> renderSharePNG(const sitemere::ShareCard::Input& input, sitemere::ShareCard::Format format,
                                         int scale, const sitemere::EarthTexture* earth) {
    const std::optional<QImage> image = sitemere::ShareCard::render(input, format, scale, earth);
    if (!image)
        return std::nullopt;
    return sitemere::ShareCard::png(*image);
}

QFuture<std::optional<QByteArray>> renderShareCard(EarthTextureCache& textures, const ShareRenderer& renderer,
                                                   sitemere::ShareCard::Input input, sitemere::ShareCard::Format format,
                                                   int scale, int textureWidth) {
    // Runs on the calling thread, before any drawing is handed to another one.
    sitemere::ShareCard::prepareForRenderingElsewhere();
    // A missing texture is no error: the card then draws a graticule.
    return textures.load(textureWidth)
        .then(QtFuture::Launch::Async,
              [renderer, input = std::move(input), format, scale](EarthTextureCache::Texture earth) {
                  // The renderer and the input are the lambda's own copies, since the caller's may
                  // be gone by now; the texture parameter keeps the image alive while it is drawn.
                  return renderer(input, format, scale, earth.get());
              });
}

} // namespace wayvista
