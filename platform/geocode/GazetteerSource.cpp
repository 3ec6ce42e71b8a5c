/*
 * Wraps a loader so that it runs at most once and its outcome, a gazetteer or an error, is kept
 * and handed to each caller. The mutex is held through the load, so a second caller waits rather
 * than loading again.
 */
#include "platform/geocode/GazetteerSource.h"

#include <QMutexLocker>

namespace platform::geocode {

GazetteerSource::GazetteerSource(Loader loader) : m_loader(std::move(loader)) {}

std::shared_ptr<GazetteerSource> GazetteerSource::fromFile(const QString& path) {
    return std::make_shared<GazetteerSource>(fileLoader(path));
}

GazetteerSource::Loader GazetteerSource::fileLoader(const QString& path) {
    return [path](QString* error) -> std::optional<Gazetteer> {
        if (path.isEmpty()) {
            *error = QStringLiteral("the gazetteer file is missing");
            return std::nullopt;
        }
        return Gazetteer::load(path, error);
    };
}

LoadedGazetteer GazetteerSource::loaded() {
    QMutexLocker lock(&m_mutex);
    if (!m_loaded) {
        LoadedGazetteer loaded;
        if (std::optional<Gazetteer> gazetteer = m_loader(&loaded.error))
            loaded.gazetteer = std::make_shared<const Gazetteer>(std::move(*gazetteer));
        else if (loaded.error.isEmpty())
            loaded.error = QStringLiteral("the gazetteer could not be read");
        // A failure is stored just like a success, so the loader is not tried again during this
        // object's life. The copies returned share one gazetteer.
        m_loaded = std::move(loaded);
    }
    return *m_loaded;
}

} // namespace platform::geocode
