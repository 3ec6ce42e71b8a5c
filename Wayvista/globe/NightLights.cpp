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

// A picture's texels as the blur sees them: `channels` values, `step` bytes
// apart along a row.
struct Plane {
    uchar* bits;
    int width, height;
    qsizetype bytesPerLine;
    int channels;
    int step;
    uchar* at(int x, int y) const { return bits + y * bytesPerLine + qsizetype(x) * step; }
};

// A box blur of `radius` along each row, which wraps around as longitude
// does.
void blurRows(const Plane& plane, int radius) {
    const int span = 2 * radius + 1, width = plane.width;
    std::vector<int> row(std::size_t(width) * plane.channels);
    const auto value = [&](int x, int c) {
        return row[std::size_t(x < 0 ? x + width : x >= width ? x - width : x) * plane.channels + c];
    };
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < plane.channels; ++c)
                row[std::size_t(x) * plane.channels + c] = plane.at(x, y)[c];
        }
        for (int c = 0; c < plane.channels; ++c) {
            int sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += value(x, c);
            for (int x = 0; x < width; ++x) {
                plane.at(x, y)[c] = uchar((sum + span / 2) / span);
                sum += value(x + radius + 1, c) - value(x - radius, c);
            }
        }
    }
}

// A box blur of `radius` down each column, whose ends repeat. It goes row
// by row, which the cache likes far better than column by column, keeping
// the rows above as they were before the pass.
void blurColumns(const Plane& plane, int radius) {
    const int span = 2 * radius + 1, height = plane.height;
    const std::size_t rowValues = std::size_t(plane.width) * plane.channels;
    std::vector<int> sums(rowValues, 0);
    std::vector<uchar> kept(rowValues * std::size_t(radius + 1));
    const auto addRow = [&](const uchar* values, int sign) {
        for (std::size_t i = 0; i < rowValues; ++i)
            sums[i] += sign * values[i];
    };
    // A row's values side by side, as the sums hold them.
    std::vector<uchar> packed(rowValues);
    const auto pack = [&](int y) {
        for (int x = 0; x < plane.width; ++x) {
            for (int c = 0; c < plane.channels; ++c)
                packed[std::size_t(x) * plane.channels + c] = plane.at(x, y)[c];
        }
        return packed.data();
    };
    const auto keptRow = [&](int y) { return kept.data() + std::size_t(y % (radius + 1)) * rowValues; };
    for (int i = -radius; i <= radius; ++i)
        addRow(pack(std::clamp(i, 0, height - 1)), 1);
    for (int y = 0; y < height; ++y) {
        std::copy_n(pack(y), rowValues, keptRow(y));
        for (int x = 0; x < plane.width; ++x) {
            for (int c = 0; c < plane.channels; ++c)
                plane.at(x, y)[c] = uchar((sums[std::size_t(x) * plane.channels + c] + span / 2) / span);
        }
        if (y + 1 == height)
            break;
        // Below is still as it was; above, only the kept copies are.
        addRow(pack(std::min(y + radius + 1, height - 1)), 1);
        const int leaving = y - radius;
        addRow(keptRow(std::max(leaving, 0)), -1);
    }
}

// Passes of a box blur come close to a Gaussian; three of radius r about
// one of r * 1.2 texels.
void blur(const Plane& plane, int radius, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        blurRows(plane, radius);
        blurColumns(plane, radius);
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

void toCityLights(QImage& map, bool deblockFirst) {
    if (map.format() != QImage::Format_RGBX8888 || map.width() < 3 || map.height() < 3)
        return;
    if (deblockFirst)
        deblock(map);
    const int width = map.width(), height = map.height();
    std::vector<uchar> lights(std::size_t(width) * height);
    splitLights(map, lights);
    // A blur some two texels wide on the full map, which takes the blocks
    // and the speckle out of the land; less on a smaller picture.
    const int landRadius = std::max(1, width / 2048);
    blur({map.bits(), width, height, map.bytesPerLine(), 3, 4}, landRadius, 3);
    // A city keeps its shape, with a glow of a texel around it.
    blur({lights.data(), width, height, width, 1, 1}, 1, 1);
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
