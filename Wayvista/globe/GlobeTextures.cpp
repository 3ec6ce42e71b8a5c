#include "Wayvista/globe/GlobeTextures.h"

#include "platform/bundle/Resources.h"
#include "platform/scene/Material.h"

#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace wayvista::globeTextures {

namespace {

QString earthName(GlobeLook look) {
    return look == GlobeLook::day ? QStringLiteral("earth-day-8k") : QStringLiteral("earth-night-8k");
}

// The size to decode at so that the 32-bit image stays within the process's
// allocation limit: halved until it fits (the JPEG decoder scales by whole
// divisors as it reads); the size itself when it fits or there is no limit.
QSize withinAllocationLimit(QSize size) {
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limitBytes <= 0)
        return size;
    while (qint64(size.width()) * size.height() * 4 > limitBytes && size.width() > 1 && size.height() > 1)
        size /= 2;
    return size;
}

// For measuring a start where the full maps come late, as on a slow
// machine: they are decoded this many milliseconds later than asked for.
unsigned long fullMapDelayMs() {
    const int delay = qEnvironmentVariableIntValue("WAYVISTA_FULL_MAP_DELAY_MS");
    return delay > 0 ? static_cast<unsigned long>(delay) : 0;
}

QMutex& cacheMutex() {
    static QMutex mutex;
    return mutex;
}

// Answers by resource path, so a test that points the resources elsewhere
// gets that folder's pictures.
std::map<QString, QFuture<EarthTexture>>& earthCache() {
    static std::map<QString, QFuture<EarthTexture>> cache;
    return cache;
}
std::map<QString, QFuture<EarthTexture>>& previewCache() {
    static std::map<QString, QFuture<EarthTexture>> cache;
    return cache;
}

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

// Smooths the block edges of an opaque 32-bit picture in place, along rows
// and then along columns.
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

// Blurs an opaque 32-bit picture in place by a 3 x 3 binomial kernel: the
// night map's texel-sized speckle and stripes, which its compression left,
// become the glow of the lights. The edges repeat their outermost texels.
void soften(QImage& image) {
    const int width = image.width(), height = image.height();
    if (width < 3 || height < 3)
        return;
    std::vector<uchar> line(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        std::copy(row, row + line.size(), line.begin());
        for (int x = 0; x < width; ++x) {
            const int left = std::max(x - 1, 0) * 4, middle = x * 4, right = std::min(x + 1, width - 1) * 4;
            for (int channel = 0; channel < 3; ++channel)
                row[middle + channel] =
                    uchar((line[left + channel] + 2 * line[middle + channel] + line[right + channel] + 2) / 4);
        }
    }
    // Down the columns, keeping the row above as it was before this pass.
    std::vector<uchar> above(image.constScanLine(0), image.constScanLine(0) + line.size());
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        const uchar* below = image.constScanLine(std::min(y + 1, height - 1));
        std::copy(row, row + line.size(), line.begin()); // this row before the pass
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i % 4 != 3)
                row[i] = uchar((above[i] + 2 * line[i] + below[i] + 2) / 4);
        }
        above.swap(line);
    }
}

EarthTexture makeEarthTexture(const QString& name, int divisor, GlobeLook look) {
    EarthTexture texture;
    QImage decoded = decode(name, divisor);
    // Into the renderer's layout in place: a converted copy of the full map
    // would add its 32 MiB to the peak of the start.
    if (!decoded.isNull())
        decoded.convertTo(decoded.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    // The night map is compressed hard: up close it shows the blocks and a
    // speckle of single texels. The day map's do not show, and it is left as
    // it is.
    if (look == GlobeLook::night && divisor == 1 && decoded.format() == QImage::Format_RGBX8888) {
        deblock(decoded);
        soften(decoded);
    }
    texture.image = platform::scene::toTextureImage(decoded);
    return texture;
}

// The cached answer for the look's map in `cache`, started when there is none.
QFuture<EarthTexture> cached(std::map<QString, QFuture<EarthTexture>>& cache, GlobeLook look, int divisor) {
    const QString name = earthName(look);
    const std::optional<QString> path = platform::bundle::resourcePath(name, QStringLiteral("jpg"));
    if (!path)
        return QtFuture::makeReadyFuture(EarthTexture());
    QMutexLocker lock(&cacheMutex());
    auto found = cache.find(*path);
    if (found == cache.end()) {
        found = cache
                    .emplace(*path, QtConcurrent::run([name, divisor, look, path = *path] {
                        if (divisor == 1 && fullMapDelayMs() > 0)
                            QThread::msleep(fullMapDelayMs());
                        EarthTexture texture = makeEarthTexture(name, divisor, look);
                        // Once the full map is there nobody takes its preview
                        // any more; one that was never taken goes now rather
                        // than holding its pixels for the run.
                        if (divisor == 1) {
                            QMutexLocker forgetting(&cacheMutex());
                            previewCache().erase(path);
                        }
                        return texture;
                    }))
                    .first;
    }
    return found->second;
}

} // namespace

QImage decode(const QString& name, int divisor) {
    const std::optional<QString> path = platform::bundle::resourcePath(name, QStringLiteral("jpg"));
    if (!path)
        return {};
    QImageReader reader(*path);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid()) {
        const QSize wanted = divisor > 1 ? (size / divisor).expandedTo(QSize(1, 1)) : size;
        const QSize fitting = withinAllocationLimit(wanted);
        if (fitting != size)
            reader.setScaledSize(fitting);
    }
    return reader.read(); // null when unreadable
}

QFuture<EarthTexture> earth(GlobeLook look) {
    return cached(earthCache(), look, 1);
}

bool earthDecoded(GlobeLook look) {
    const std::optional<QString> path = platform::bundle::resourcePath(earthName(look), QStringLiteral("jpg"));
    if (!path)
        return true; // answered at once, with no map
    QMutexLocker lock(&cacheMutex());
    const auto found = earthCache().find(*path);
    return found != earthCache().end() && found->second.isFinished();
}

QFuture<EarthTexture> takePreview(GlobeLook look) {
    // Too late for a preview once the full map is there.
    if (earthDecoded(look))
        return QtFuture::makeReadyFuture(EarthTexture());
    QFuture<EarthTexture> preview = cached(previewCache(), look, previewDivisor);
    if (const auto path = platform::bundle::resourcePath(earthName(look), QStringLiteral("jpg"))) {
        QMutexLocker lock(&cacheMutex());
        previewCache().erase(*path);
    }
    return preview;
}

void prefetch(GlobeLook look) {
    cached(previewCache(), look, previewDivisor);
}

} // namespace wayvista::globeTextures
