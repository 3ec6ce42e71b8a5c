#include "platform/gl/FrameScaling.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::gl {

namespace {

// Where a target pixel's centre falls between two source pixels: the
// first of them and the weight of the second in 1/256.
struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
};

std::vector<Tap> taps(int sourceLength, int targetLength) {
    std::vector<Tap> result(std::size_t(std::max(targetLength, 0)));
    const double step = double(sourceLength) / double(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceLength - 1));
        const int first = int(at);
        result[std::size_t(i)] = {first, std::min(first + 1, sourceLength - 1),
                                  std::uint32_t(std::lround((at - first) * 256))};
    }
    return result;
}

// Both colour pairs of two ARGB pixels at once: (a, g) and (r, b) sit in
// separate bytes of two words, so one multiply weighs two channels.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t redBlue = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * weight) >> 8) & 0x00ff00ffu;
    const std::uint32_t alphaGreen = (((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * weight) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

} // namespace

void scaleFrameUp(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull())
        return;
    const std::vector<Tap> columns = taps(source.width(), target.width());
    const std::vector<Tap> rows = taps(source.height(), target.height());
    // A band of rows per task, each with a row of its own for the blend of
    // two source rows.
    constexpr int bandRows = 64;
    std::vector<int> bands;
    for (int y = 0; y < target.height(); y += bandRows)
        bands.push_back(y);
    const int sourceWidth = source.width();
    uchar* const targetBits = target.bits(); // detached here, once, not by the tasks
    const qsizetype targetStride = target.bytesPerLine();
    QtConcurrent::blockingMap(bands, [&](int firstRow) {
        std::vector<std::uint32_t> blended(static_cast<std::size_t>(sourceWidth));
        const int end = std::min(firstRow + bandRows, target.height());
        for (int y = firstRow; y < end; ++y) {
            const Tap& row = rows[std::size_t(y)];
            const auto* upper = reinterpret_cast<const std::uint32_t*>(source.constScanLine(row.first));
            const auto* lower = reinterpret_cast<const std::uint32_t*>(source.constScanLine(row.second));
            for (int x = 0; x < sourceWidth; ++x)
                blended[std::size_t(x)] = mix(upper[x], lower[x], row.weight);
            auto* out = reinterpret_cast<std::uint32_t*>(targetBits + targetStride * y);
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const Tap& column = columns[x];
                out[x] = mix(blended[std::size_t(column.first)], blended[std::size_t(column.second)], column.weight);
            }
        }
    });
}

} // namespace platform::gl
