#pragma once
// The toolbox the seasonal scenes share: a deterministic hash for their
// scattered layouts, sprite and placement helpers, particle keyframes and
// the textures they draw once.
#include <QColor>
#include <QFont>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/Node.h"

namespace wayvista {

// A value in [0, 1) that depends only on the index and the key, so a scene
// looks the same every time it is built. Callers pass an element number as
// the index and a small number per quantity as the key.
double unitRandom(std::int64_t index, std::int64_t key);

// A camera-facing square of side `size` showing the image, added light that
// writes no depth, drawn after the globe's own layers. A null image (the
// pixels could not be allocated) gives a hidden sprite.
platform::scene::NodePtr billboardSprite(const QImage& image, double size, double intensity);

// Centres the node between a and b and turns its y axis to point from a to
// b; for points that coincide the orientation is kept.
void placeBetween(platform::scene::Node& node, const platform::scene::Vec3& a, const platform::scene::Vec3& b);

// One node drawing every geometry of the node and its descendants in the
// node's own space (materials shared), so a figure of many small pieces
// costs one draw.
platform::scene::NodePtr flattenedCopy(const platform::scene::Node& node);

// Values at key times over a particle's life (times are fractions of it).
platform::scene::Keyframes keyframeController(const std::vector<double>& values, const std::vector<double>& times);

// The colour from sRGB components in 0..1.
QColor artColor(double red, double green, double blue, double alpha = 1.0);

// The fixed textures, each drawn once on first use and shared for the life
// of the program. A null image means the pixels could not be allocated.
const QImage& twinkleImage();   // 64 × 64: a four-point star in a warm glow
const QImage& snowflakeImage(); // 64 × 64: a six-armed flake
const QImage& softDotImage();   // 32 × 32: a soft white dot
const QImage& heartImage();     // 64 × 64: a pink heart, tip down
const QImage& moonImage();      // 512 × 256: an orange moon map with craters
const QImage& lanternImage();   // 512 × 256: a red paper lantern's skin

// A firework burst of `rays` dotted rays (none when 0 or fewer) around a
// central glow, drawn anew on every call; 256 × 256.
QImage burstImage(int rays, int seed, double red, double green, double blue);

// A soft round glow, 128 × 128: one colour whose alpha falls through the
// four stops at 0, 0.18, 0.5 and 1 of the radius.
QImage glowImage(double red, double green, double blue, const std::array<double, 4>& alphas);

// The font of the lantern's glyph: an installed family that has U+798F, at
// the given pixel size; none when no installed font has it.
std::optional<QFont> lanternGlyphFont(int pixelSize);

} // namespace wayvista
