#pragma once
// How a surface looks. Colours are sRGB with straight alpha; images are
// premultiplied RGBA.
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Math.h"

namespace platform::scene {

enum class LightingModel { constant, lambert, blinn };
enum class BlendMode { alpha, add };
enum class WrapMode { repeat, clamp };
enum class MipFilter { none, linear };

// One channel of a material: a colour or an image, scaled by an intensity.
struct MaterialProperty {
    Vec4 color{1, 1, 1, 1};
    QImage image; // null: the colour is used
    float intensity = 1.0f;
    MipFilter mipFilter = MipFilter::none;
    float maxAnisotropy = 1.0f;
    WrapMode wrapS = WrapMode::clamp;
    WrapMode wrapT = WrapMode::clamp;
    // The image's smaller levels made ahead (off the drawing thread), each
    // half the one before down to 1 x 1; none: the renderer makes them.
    std::shared_ptr<const std::vector<QImage>> mipLevels;
    // Softens the image where it is drawn larger than its texels, so the
    // blocks of a compressed picture do not show up close; 0 keeps it sharp.
    float magnifiedSmoothing = 0.0f;

    bool hasImage() const { return !image.isNull(); }
    void setColor(const Vec4& rgba) {
        color = rgba;
        image = QImage();
        mipLevels.reset();
    }
    // Images are kept as premultiplied RGBA so the renderer can upload them as they are.
    void setImage(const QImage& picture);
    // An image already in the texture layout with its smaller levels.
    void setImage(const QImage& picture, std::shared_ptr<const std::vector<QImage>> levels);
    void clear(const Vec4& rgba) { setColor(rgba); }

    static MaterialProperty ofColor(const Vec4& rgba) {
        MaterialProperty property;
        property.color = rgba;
        return property;
    }
};

class Material {
  public:
    LightingModel lightingModel = LightingModel::blinn;
    MaterialProperty diffuse;
    MaterialProperty emission = MaterialProperty::ofColor(Vec4(0, 0, 0, 1));
    MaterialProperty specular = MaterialProperty::ofColor(Vec4(0, 0, 0, 1));
    MaterialProperty reflective = MaterialProperty::ofColor(Vec4(0, 0, 0, 1));
    float shininess = 1.0f;
    float fresnelExponent = 0.0f;
    BlendMode blendMode = BlendMode::alpha;
    bool writesToDepthBuffer = true;
    bool readsFromDepthBuffer = true;
    bool doubleSided = false;
    // A one-sided surface of triangles a few pixels across (a finely divided
    // sphere) may be lit at its corners rather than at every pixel on a
    // software renderer: the same to the eye, at a fraction of the cost.
    // Specular highlights stay with every pixel.
    bool lightsCornersInSoftware = false;
    // When set, every vertex moves along its normal by (pinScale - 1): meshes
    // that keep a corner's offset from its sprite centre in the normal grow
    // about that centre without being rebuilt.
    std::optional<float> pinScale;

    static std::shared_ptr<Material> make() { return std::make_shared<Material>(); }
};

using MaterialPtr = std::shared_ptr<Material>;

// Converts any image to a layout the renderer takes: premultiplied RGBA, or
// RGBX for an opaque one. Opaque RGB888 stays as it is: a large picture kept
// in three bytes a texel holds a quarter less, and goes up to the GPU in
// bands converted as they go.
QImage toTextureImage(const QImage& image);

// The mipmap levels below an image in the texture layout: each the average of
// 2 x 2 texels of the one before, down to 1 x 1. Slow for large images: run
// it off the GUI thread.
std::vector<QImage> makeMipLevels(const QImage& textureImage);

} // namespace platform::scene
