#include "Wayvista/globe/GlobeTextures.h"

#include "platform/bundle/Resources.h"
#include "platform/scene/Material.h"

#include <QImageReader>
#include <QMutex>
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

EarthTexture makeEarthTexture(const QString& name) {
    EarthTexture texture;
    texture.image = platform::scene::toTextureImage(decode(name));
    if (!texture.image.isNull())
        texture.levels = std::make_shared<const std::vector<QImage>>(platform::scene::makeMipLevels(texture.image));
    return texture;
}

} // namespace

QImage decode(const QString& name) {
    const std::optional<QString> path = platform::bundle::resourcePath(name, QStringLiteral("jpg"));
    if (!path)
        return {};
    QImageReader reader(*path);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid()) {
        const QSize fitting = withinAllocationLimit(size);
        if (fitting != size)
            reader.setScaledSize(fitting);
    }
    return reader.read(); // null when unreadable
}

QFuture<EarthTexture> earth(GlobeLook look) {
    const QString name = earthName(look);
    const std::optional<QString> path = platform::bundle::resourcePath(name, QStringLiteral("jpg"));
    if (!path)
        return QtFuture::makeReadyFuture(EarthTexture());
    QMutexLocker lock(&cacheMutex());
    auto found = earthCache().find(*path);
    if (found == earthCache().end()) {
        found = earthCache()
                    .emplace(*path, QtConcurrent::run([name] { return makeEarthTexture(name); }))
                    .first;
    }
    return found->second;
}

} // namespace wayvista::globeTextures
