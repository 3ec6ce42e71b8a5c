#include "platform/scene/Material.h"

#include <algorithm>

namespace platform::scene {

QImage toTextureImage(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGBA8888_Premultiplied ||
        image.format() == QImage::Format_RGB888)
        return image;
    // Opaque images stay opaque; RGBX keeps the same byte layout.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGBX8888);
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

void MaterialProperty::setImage(const QImage& picture) {
    image = toTextureImage(picture);
    mipLevels.reset();
}

void MaterialProperty::setImage(const QImage& picture, std::shared_ptr<const std::vector<QImage>> levels) {
    image = toTextureImage(picture);
    mipLevels = image.cacheKey() == picture.cacheKey() ? std::move(levels) : nullptr;
}

std::vector<QImage> makeMipLevels(const QImage& textureImage) {
    std::vector<QImage> levels;
    levels.reserve(32); // more than any image has: `above` must stay valid
    const QImage* above = &textureImage;
    while (!above->isNull() && (above->width() > 1 || above->height() > 1) && above->depth() == 32) {
        const int w = std::max(1, above->width() / 2), h = std::max(1, above->height() / 2);
        QImage level(w, h, above->format());
        // A side of one texel is averaged along the other side only.
        const int dx = above->width() > 1 ? 1 : 0, dy = above->height() > 1 ? 1 : 0;
        for (int y = 0; y < h; ++y) {
            const uchar* row0 = above->constScanLine(y * 2);
            const uchar* row1 = above->constScanLine(y * 2 + dy);
            uchar* out = level.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int a = x * 2 * 4, b = (x * 2 + dx) * 4;
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = uchar((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
            }
        }
        levels.push_back(std::move(level));
        above = &levels.back();
    }
    return levels;
}

} // namespace platform::scene
