#include "platform/gl/MipBands.h"

#include "platform/scene/Material.h"

#include <algorithm>

namespace platform::gl {

namespace {

// Bands of 64 rows: six levels made band by band, and what is left of a
// large picture's levels below them is a few kilobytes.
constexpr int kMostBandLevels = 6;

// A row of the level below from two rows of the one above, each texel the
// rounded average of the two by two above it, as scene::makeMipLevels does.
void halveRows(const uchar* row0, const uchar* row1, uchar* out, int width) {
    for (int x = 0; x < width; ++x) {
        const int a = x * 2 * 4, b = a + 4;
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = uchar((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
    }
}

} // namespace

int MipBands::levelCount(QSize size) {
    if (size.isEmpty())
        return 0;
    int width = size.width(), height = size.height(), levels = 0;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

MipBands::MipBands(QSize size, QImage::Format format) : m_size(size), m_format(format) {
    // Level by level down while both sides of the level above have two
    // texels or more: there each texel averages four, and a band's rows
    // below depend on its rows alone.
    int width = size.width(), height = size.height();
    while (m_bandLevels < kMostBandLevels && width >= 2 && height >= 2) {
        width /= 2;
        height /= 2;
        ++m_bandLevels;
    }
    m_bandRows = 1 << m_bandLevels;
    m_lastBandLevel = QImage(width, height, format);
}

std::size_t MipBands::addBand(const QImage& band, int firstRow, const Sink& sink) {
    const int end = std::min(firstRow + m_bandRows, m_size.height());
    std::size_t bytes = 0;
    if (m_bandLevels == 0) // a picture one texel wide or high: gathered whole
        for (int y = firstRow; y < end; ++y)
            std::copy_n(band.constScanLine(y - firstRow), std::size_t(m_size.width()) * 4, m_lastBandLevel.scanLine(y));
    QImage above = band; // the band of the level above
    for (int level = 1; level <= m_bandLevels; ++level) {
        const int first = firstRow >> level;
        const int rows = (end >> level) - first;
        const int width = m_size.width() >> level;
        QImage rowsBelow(width, std::max(rows, 0), m_format);
        // Each row from two of the band above, which starts at twice its first row.
        for (int y = 0; y < rows; ++y)
            halveRows(above.constScanLine(y * 2), above.constScanLine(y * 2 + 1), rowsBelow.scanLine(y), width);
        if (rows > 0) {
            sink(level, first, rowsBelow);
            bytes += std::size_t(rowsBelow.sizeInBytes());
        }
        if (level == m_bandLevels)
            for (int y = 0; y < rows; ++y)
                std::copy_n(rowsBelow.constScanLine(y), std::size_t(width) * 4, m_lastBandLevel.scanLine(first + y));
        above = std::move(rowsBelow);
    }
    if (end >= m_size.height()) {
        // The smallest levels, from the last level made in bands.
        const std::vector<QImage> rest = scene::makeMipLevels(m_lastBandLevel);
        for (std::size_t i = 0; i < rest.size(); ++i) {
            sink(m_bandLevels + 1 + int(i), 0, rest[i]);
            bytes += std::size_t(rest[i].sizeInBytes());
        }
        m_lastBandLevel = QImage();
    }
    return bytes;
}

} // namespace platform::gl
