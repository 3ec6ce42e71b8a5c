#include "Wayvista/share/EarthTextureCache.h"

#include "platform/bundle/Resources.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QtConcurrent>

namespace wayvista {

EarthTextureCache::EarthTextureCache(ImageSource source) : m_source(std::move(source)) {}

EarthTextureCache& EarthTextureCache::shared() {
    static EarthTextureCache cache(&EarthTextureCache::readDayImage);
    return cache;
}

QImage EarthTextureCache::readDayImage(int width) {
    const std::optional<QString> path =
        platform::bundle::resourcePath(QStringLiteral("earth-day-8k"), QStringLiteral("jpg"));
    if (!path || width < 2)
        return {};
    QImageReader reader(*path);
    reader.setAutoTransform(false);
    // The decoder scales while it reads, so only the texture's own size is
    // ever allocated, whatever the size of the file.
    const QSize source = reader.size();
    if (source.isValid() && source.width() > width)
        reader.setScaledSize(QSize(width, width / 2));
    return reader.read();
}

QFuture<EarthTextureCache::Texture> EarthTextureCache::load(int width) {
    if (const auto ready = m_ready.find(width); ready != m_ready.end())
        return QtFuture::makeReadyFuture(ready->second);
    if (const auto running = m_inFlight.find(width); running != m_inFlight.end())
        return running->second;

    QFuture<Texture> decode = QtConcurrent::run([source = m_source, width]() -> Texture {
        auto texture = sitemere::EarthTexture::make(source(width), width);
        return texture ? std::make_shared<const sitemere::EarthTexture>(std::move(*texture)) : nullptr;
    });
    QFuture<Texture> kept = decode.then(QCoreApplication::instance(), [this, width](Texture texture) {
        m_inFlight.erase(width);
        if (texture)
            m_ready[width] = texture;
        return texture;
    });
    // A decode that was over before the continuation was attached has
    // already been settled right here; only one still running is in flight.
    if (!kept.isFinished())
        m_inFlight.emplace(width, kept);
    return kept;
}

} // namespace wayvista
