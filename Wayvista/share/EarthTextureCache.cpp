#include "Wayvista/share/EarthTextureCache.h"

#include "platform/bundle/Resources.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPromise>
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
    return path ? readImage(*path, width) : QImage();
}

QImage EarthTextureCache::readImage(const QString& path, int width) {
    if (width < 2)
        return {};
    QImageReader reader(path);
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

    // Every caller gets a future of its own: a future takes one
    // continuation, and two callers waiting on one decode both attach one.
    auto promise = std::make_shared<QPromise<Texture>>();
    promise->start();
    QFuture<Texture> answer = promise->future();
    std::vector<std::shared_ptr<QPromise<Texture>>>& waiting = m_waiting[width];
    const bool first = waiting.empty();
    waiting.push_back(std::move(promise));
    if (!first)
        return answer;

    QtConcurrent::run([source = m_source, width]() -> Texture {
        auto texture = sitemere::EarthTexture::make(source(width), width);
        return texture ? std::make_shared<const sitemere::EarthTexture>(std::move(*texture)) : nullptr;
    }).then(QCoreApplication::instance(), [this, width](Texture texture) {
        const auto waiters = std::move(m_waiting[width]);
        m_waiting.erase(width);
        if (texture)
            m_ready[width] = texture;
        for (const auto& waiter : waiters) {
            waiter->addResult(texture);
            waiter->finish();
        }
    });
    return answer;
}

} // namespace wayvista
