#include "Wayvista/globe/NightLights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace wayvista::nightLights {

namespace {

// The JPEG's blocks, whose edges show as a grid wherever the picture is
// dark and smooth, as most of the night map is.
constexpr int jpegBlock = 8;
// A step across a block edge smaller than this is taken for a compression
// artefact and spread out; a larger one is a real edge (a city's lights).
constexpr int blockStepLimit = 28;

// Turns the step between two neighbouring blocks into an even ramp over the
// four texels on each side of their edge, one channel at a time. `at(i)`
// gives the i-th texel of the line, `count` how many there are.
template <typename Texel>
void smoothBlockEdges(Texel at, int count) {
    static constexpr int weights[4] = {7, 5, 3, 1}; // sixteenths of the step
    for (int edge = jpegBlock; edge + 4 <= count; edge += jpegBlock) {
        for (int channel = 0; channel < 3; ++channel) {
            const int step = int(at(edge)[channel]) - int(at(edge - 1)[channel]);
            if (step == 0 || std::abs(step) >= blockStepLimit)
                continue;
            for (int i = 0; i < 4; ++i) {
                uchar& before = at(edge - 1 - i)[channel];
                uchar& after = at(edge + i)[channel];
                const int shift = (step * weights[i]) / 16;
                before = uchar(std::clamp(int(before) + shift, 0, 255));
                after = uchar(std::clamp(int(after) - shift, 0, 255));
            }
        }
    }
}

void deblock(QImage& image) {
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        smoothBlockEdges([row](int x) { return row + 4 * x; }, width);
    }
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int x = 0; x < width; ++x) {
        uchar* column = bits + 4 * x;
        smoothBlockEdges([column, stride](int y) { return column + stride * y; }, height);
    }
}

// The land and sea are lit by the moon in blues, with little red: a texel's
// red beyond a fifth of its blue is the light of a city over it.
int cityLight(const uchar* texel) {
    return std::max(0, int(texel[0]) - int(texel[2]) / 5);
}
// City light up to this much is the compression's noise, not a town.
constexpr int noiseFloor = 6;
// City light from this much on is the brightest a city gets.
constexpr int fullLight = 120;

// Splits each texel into its land and its city light: the light goes into
// `lights` (0 to 255 above the noise floor) and the texel keeps the land
// under it, in the land's own hue.
void splitLights(QImage& image, std::vector<uchar>& lights) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        uchar* light = lights.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uchar* texel = row + 4 * x;
            const int city = cityLight(texel);
            light[x] = uchar(std::clamp((city - noiseFloor) * 255 / (fullLight - noiseFloor), 0, 255));
            if (city == 0)
                continue;
            const int blue = texel[2], landBlue = std::max(0, blue - city);
            texel[0] = uchar(std::min(int(texel[0]), landBlue / 5 + 2));
            texel[1] = uchar(blue > 0 ? int(texel[1]) * landBlue / blue : 0);
            texel[2] = uchar(landBlue);
        }
    }
}

// A picture as the blur sees it: rows of `width` texels of `channels`
// bytes each, side by side, every channel blurred alike.
struct Plane {
    uchar* bits;
    int width, height;
    qsizetype bytesPerLine;
    int channels;
    std::size_t rowValues() const { return std::size_t(width) * channels; }
    uchar* row(int y) const { return bits + y * bytesPerLine; }
};

// The mean of the box of `Radius` texels on each side in `rows` (one
// pointer a row, `step` bytes between texels along it), into `out`, for
// `values` values. The sums are written out in full rather than slid along,
// which lets the compiler do many values at once.
template <int Radius>
void boxMean(const uchar* const* rows, int step, uchar* out, std::size_t values) {
    constexpr int span = 2 * Radius + 1;
    for (std::size_t i = 0; i < values; ++i) {
        unsigned sum = span / 2;
        for (int k = 0; k < span; ++k)
            sum += rows[k][std::ptrdiff_t(i) + (k - Radius) * step];
        out[i] = uchar(sum / span);
    }
}

// A box blur of `Radius` along each row, which wraps around as longitude
// does.
template <int Radius>
void blurRows(const Plane& plane) {
    const std::size_t values = plane.rowValues(), pad = std::size_t(Radius) * plane.channels;
    // The row with `Radius` texels of wrap on each side.
    std::vector<uchar> padded(values + 2 * pad);
    for (int y = 0; y < plane.height; ++y) {
        uchar* row = plane.row(y);
        std::copy_n(row + values - pad, pad, padded.begin());
        std::copy_n(row, values, padded.begin() + std::ptrdiff_t(pad));
        std::copy_n(row, pad, padded.begin() + std::ptrdiff_t(pad + values));
        const uchar* middle = padded.data() + pad;
        const uchar* rows[2 * Radius + 1];
        std::fill(std::begin(rows), std::end(rows), middle);
        boxMean<Radius>(rows, plane.channels, row, values);
    }
}

// A box blur of `Radius` down each column, whose ends repeat. It goes row
// by row, which the cache likes far better than column by column, keeping
// copies of the rows above as they were before the pass.
template <int Radius>
void blurColumns(const Plane& plane) {
    const int height = plane.height;
    const std::size_t values = plane.rowValues();
    std::vector<uchar> kept(values * (Radius + 1));
    const auto keptRow = [&](int y) { return kept.data() + std::size_t(y % (Radius + 1)) * values; };
    for (int y = 0; y < height; ++y) {
        uchar* row = plane.row(y);
        std::copy_n(row, values, keptRow(y));
        // Above, only the kept copies are as they were; below, the rows are.
        const uchar* rows[2 * Radius + 1];
        for (int k = -Radius; k <= Radius; ++k) {
            const int source = std::clamp(y + k, 0, height - 1);
            rows[k + Radius] = source <= y ? keptRow(source) : plane.row(source);
        }
        boxMean<Radius>(rows, 0, row, values);
    }
}

// Passes of a box blur come close to a Gaussian: three of radius 2 to one
// some two and a half texels wide.
template <int Radius>
void blur(const Plane& plane, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        blurRows<Radius>(plane);
        blurColumns<Radius>(plane);
    }
}

// Sodium orange when faint, a warm white where a city is brightest. Faint
// light is dimmed more than bright, so that towns stand apart from the
// country between them; the brightest stays under white, where the
// globe's brightening of its lights would lose the cities' shapes.
std::array<std::array<uchar, 3>, 256> warmRamp() {
    constexpr double strength = 0.85, contrast = 1.25;
    std::array<std::array<uchar, 3>, 256> ramp{};
    for (int v = 0; v < 256; ++v) {
        const double level = std::pow(v / 255.0, contrast);
        ramp[v] = {uchar(std::lround(255 * strength * level)),
                   uchar(std::lround(255 * strength * 0.82 * std::pow(level, 1.15))),
                   uchar(std::lround(255 * strength * 0.55 * std::pow(level, 1.7)))};
    }
    return ramp;
}

} // namespace

void toCityLights(QImage& map, bool fullSize) {
    if (map.format() != QImage::Format_RGBX8888 || map.width() < 3 || map.height() < 3)
        return;
    if (fullSize)
        deblock(map);
    const int width = map.width(), height = map.height();
    std::vector<uchar> lights(std::size_t(width) * height);
    splitLights(map, lights);
    // A blur some two and a half texels wide takes the blocks and the
    // speckle out of the land. The fourth byte of each texel is opaque
    // throughout and stays so.
    if (fullSize)
        blur<2>({map.bits(), width, height, map.bytesPerLine(), 4}, 3);
    // A city keeps its shape, with a glow of a texel around it.
    blur<1>({lights.data(), width, height, width, 1}, 1);
    static const auto ramp = warmRamp();
    for (int y = 0; y < height; ++y) {
        uchar* row = map.scanLine(y);
        const uchar* light = lights.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const auto& glow = ramp[light[x]];
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar(std::min(255, row[4 * x + c] + glow[c]));
        }
    }
}

} // namespace wayvista::nightLights
