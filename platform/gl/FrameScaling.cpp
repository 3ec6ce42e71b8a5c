#include "platform/gl/FrameScaling.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    const std::uint32_t alphaGreen =
        (((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * weight) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

#ifdef __SSE2__
// The blend of three parts `a` and one part `b`, channel by channel, as two
// averages (each rounding up by at most half a level).
inline __m128i threeToOne(__m128i a, __m128i b) {
    return _mm_avg_epu8(a, _mm_avg_epu8(a, b));
}

// Twice the size exactly, the scale a moving view draws at: each target
// pixel's centre lies a quarter of a source pixel from the nearer one, so the
// weights are always three to one, and four source pixels at a time make
// eight target pixels of two rows.
void scaleTwiceUp(const QImage& source, QImage& target) {
    const int width = source.width(), height = source.height();
    std::vector<std::uint32_t> blended(std::size_t(width) + 8);
    // Room for the left and right neighbours of the row's ends.
    std::uint32_t* const row = blended.data() + 4;
    for (int y = 0; y < target.height(); ++y) {
        // Rows 2k and 2k + 1 lie a quarter above and below source row k.
        const int nearer = y / 2;
        const int farther = std::clamp(y % 2 ? nearer + 1 : nearer - 1, 0, height - 1);
        const auto* a = reinterpret_cast<const std::uint32_t*>(source.constScanLine(nearer));
        const auto* b = reinterpret_cast<const std::uint32_t*>(source.constScanLine(farther));
        int x = 0;
        for (; x + 4 <= width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                             threeToOne(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x))));
        for (; x < width; ++x)
            row[x] = std::uint32_t(
                _mm_cvtsi128_si32(threeToOne(_mm_cvtsi32_si128(int(a[x])), _mm_cvtsi32_si128(int(b[x])))));
        // The edge pixels are their own neighbours beyond the edge.
        row[-1] = row[0];
        row[width] = row[width - 1];
        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i left = threeToOne(centre, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1)));
            const __m128i right = threeToOne(centre, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(left, right));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(left, right));
        }
        for (; x < width; ++x) {
            const __m128i centre = _mm_cvtsi32_si128(int(row[x]));
            out[2 * x] = std::uint32_t(_mm_cvtsi128_si32(threeToOne(centre, _mm_cvtsi32_si128(int(row[x - 1])))));
            out[2 * x + 1] = std::uint32_t(_mm_cvtsi128_si32(threeToOne(centre, _mm_cvtsi32_si128(int(row[x + 1])))));
        }
    }
}
#endif

} // namespace

void scaleFrameUp(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull())
        return;
#ifdef __SSE2__
    // Simple enough to outrun handing out the rows to other threads.
    if (target.size() == source.size() * 2) {
        scaleTwiceUp(source, target);
        return;
    }
#endif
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
