#include "platform/scene/Material.h"

namespace platform::scene {

QImage toTextureImage(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGBA8888_Premultiplied)
        return image;
    // Opaque images stay opaque; RGBX keeps the same byte layout.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGBX8888);
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

void MaterialProperty::setImage(const QImage& picture) {
    image = toTextureImage(picture);
}

} // namespace platform::scene
