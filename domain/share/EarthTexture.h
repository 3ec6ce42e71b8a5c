// The Earth image as raw pixels for quick sampling by the share card's globe.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

namespace sitemere {

// The Earth image as raw pixels in equirectangular layout (longitude −180 at
// the left edge, latitude +90 on the top row), for quick sampling by the
// share card's globe. Immutable once made; any thread may sample it.
class EarthTexture {
  public:
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;

        bool operator==(const Color&) const = default;
    };

    // The widest texture made: that of the program's largest Earth image.
    // It takes 128 MiB; a wider one would be a waste or a fault of the caller.
    static constexpr int maximumWidth = 8192;

    // The image stretched to width × width/2 pixels. No texture for a null
    // image, a width below 2 (it would have no rows to sample), one above
    // maximumWidth, or a size that cannot be allocated.
    static std::optional<EarthTexture> make(const QImage& image, int width);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    // width × height × 4 bytes, rows from north to south, R G B A in sRGB with
    // premultiplied alpha.
    const std::uint8_t* pixels() const { return m_pixels.constBits(); }

    // Bilinear sample in 0...1 (alpha ignored). Columns wrap around the date
    // line and rows clamp at the poles. A non-finite coordinate reads black.
    Color sample(double latitude, double longitude) const;

  private:
    explicit EarthTexture(QImage pixels) : m_pixels(std::move(pixels)) {}

    QImage m_pixels; // Format_RGBA8888_Premultiplied, 4 × width bytes per row
};

} // namespace sitemere
