#include "Wayvista/globe/GlobeTextures.h"

#include "Wayvista/globe/NightLights.h"

#include "platform/bundle/Resources.h"
#include "platform/scene/Material.h"

#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <map>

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

EarthTexture makeEarthTexture(const QString& name, int divisor, GlobeLook look) {
    EarthTexture texture;
    QImage decoded = decode(name, divisor);
    // Into the renderer's layout in place: a converted copy of the full map
    // would add its 32 MiB to the peak of the start.
    if (!decoded.isNull())
        decoded.convertTo(decoded.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    // The preview too, so that the lights do not change colour when the
    // full map takes its place.
    if (look == GlobeLook::night)
        nightLights::toCityLights(decoded, divisor == 1);
    // Kept for the run (maps and look switches take it from here) in three
    // bytes a texel, also in place: 8 MiB less for the full map.
    if (!decoded.isNull() && !decoded.hasAlphaChannel())
        decoded.convertTo(QImage::Format_RGB888);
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
