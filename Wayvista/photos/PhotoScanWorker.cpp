#include "Wayvista/photos/PhotoScanWorker.h"

#include "PlacesData/PlacesData.h"
#include "Wayvista/MemoryTuning.h"

#include <QTimeZone>

#include <algorithm>

namespace wayvista::photoscan {

using platform::photos::Authorization;
using platform::photos::PhotoLibrary;

Sources Sources::standard() {
    return {
        [](const PhotoLibrary& library, std::size_t index) { return library.item(index); },
        []() -> std::optional<sitemere::RegionAtlas> {
            auto atlas = placesdata::loadRegionAtlas();
            if (!atlas.ok())
                return std::nullopt;
            return std::move(atlas).value();
        },
    };
}

std::vector<sitemere::PhotoPoint> readPhotos(const PhotoLibrary& library, const Sources& sources,
                                             const std::function<void(double)>& progress, std::stop_token stop) {
    std::vector<sitemere::PhotoPoint> points;
    const std::size_t count = library.count();
    for (std::size_t batch = 0; batch < count; batch += readBatch) {
        const std::size_t end = std::min(count, batch + readBatch);
        for (std::size_t index = batch; index < end; ++index) {
            if (stop.stop_requested())
                return points;
            const platform::photos::PhotoMetadata metadata = sources.readItem(library, index);
            if (!metadata.coordinate)
                continue;
            sitemere::PhotoPoint point{metadata.coordinate->latitude, metadata.coordinate->longitude, std::nullopt};
            if (metadata.taken)
                point.date = sitemere::Date::fromDateTime(*metadata.taken);
            if (point.isUsable())
                points.push_back(point);
        }
        if (progress)
            progress(double(end) / double(std::max<std::size_t>(count, 1)) * 0.6);
    }
    return points;
}

Outcome run(const platform::photos::LibraryFolders& folders, const std::vector<sitemere::Place>& places,
            const Sources& sources, const Reports& reports, std::stop_token stop) {
    Outcome outcome;
    outcome.result.cancelled = true;
    outcome.authorization = platform::photos::requestAuthorization(folders);
    if (outcome.authorization == Authorization::denied) {
        outcome.result.cancelled = false;
        return outcome;
    }
    if (stop.stop_requested())
        return outcome;
    if (reports.authorized)
        reports.authorized(outcome.authorization == Authorization::limited);

    const PhotoLibrary library = PhotoLibrary::fetch(folders, stop);
    outcome.limited = outcome.authorization == Authorization::limited || library.unreadableFolders() > 0;
    if (library.noFolderOpened()) {
        // Gone between the access check and the walk.
        outcome.authorization = Authorization::denied;
        outcome.result.cancelled = false;
        return outcome;
    }
    const std::vector<sitemere::PhotoPoint> points = readPhotos(library, sources, reports.progress, stop);
    if (stop.stop_requested() || library.stopped())
        return outcome;

    {
        const std::optional<sitemere::RegionAtlas> atlas = sources.loadAtlas ? sources.loadAtlas() : std::nullopt;
        const auto matchProgress = [&reports](double fraction) {
            if (reports.progress)
                reports.progress(0.6 + 0.4 * fraction);
        };
        outcome.result = sitemere::PhotoMatch::match(points, places, atlas ? &*atlas : nullptr, matchProgress, stop);
    }
    // The outlines read for this scan are gone: so is the room their parsing took.
    memory::releaseFreedMemory();
    outcome.result.photosRead = int(std::min<std::size_t>(library.count(), std::size_t(INT_MAX)));
    return outcome;
}

} // namespace wayvista::photoscan
