#include "Wayvista/photos/PhotoScanWorker.h"

#include "PlacesData/PlacesData.h"
#include "Wayvista/MemoryTuning.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <future>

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

namespace {

// The folder part of a listed path, for the person to look in.
QString folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return QFile::decodeName(QByteArray::fromStdString(slash == 0 ? std::string("/") : path.substr(0, slash)));
}

} // namespace

PhotoReading readPhotos(const PhotoLibrary& library, const Sources& sources,
                        const std::function<void(double)>& progress, std::stop_token stop) {
    PhotoReading reading;
    const std::size_t count = library.count();
    for (std::size_t batch = 0; batch < count; batch += readBatch) {
        const std::size_t end = std::min(count, batch + readBatch);
        for (std::size_t index = batch; index < end; ++index) {
            if (stop.stop_requested())
                return reading;
            const platform::photos::PhotoMetadata metadata = sources.readItem(library, index);
            if (metadata.unreadable) {
                if (reading.unreadable++ == 0)
                    reading.firstUnreadableFolder = folderOf(library.path(index));
                continue;
            }
            ++reading.read;
            if (!metadata.coordinate)
                continue;
            sitemere::PhotoPoint point{metadata.coordinate->latitude, metadata.coordinate->longitude, std::nullopt};
            if (metadata.taken)
                point.date = sitemere::Date::fromDateTime(*metadata.taken);
            if (point.isUsable())
                reading.points.push_back(point);
        }
        if (progress)
            progress(double(end) / double(std::max<std::size_t>(count, 1)) * 0.6);
    }
    return reading;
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

    // The outlines load on a thread of their own while the photos are listed
    // and read, rather than after them: each takes the better part of a
    // second. A scan stopped meanwhile still waits for them here.
    std::future<std::optional<sitemere::RegionAtlas>> atlasLoad;
    if (sources.loadAtlas)
        atlasLoad = std::async(std::launch::async, sources.loadAtlas);

    const PhotoLibrary library = PhotoLibrary::fetch(folders, stop);
    outcome.limited = outcome.authorization == Authorization::limited || library.unreadableFolders() > 0;
    if (library.noFolderOpened()) {
        // Gone between the access check and the walk.
        outcome.authorization = Authorization::denied;
        outcome.result.cancelled = false;
        return outcome;
    }
    const PhotoReading reading = readPhotos(library, sources, reports.progress, stop);
    if (stop.stop_requested() || library.stopped())
        return outcome;

    {
        const std::optional<sitemere::RegionAtlas> atlas = atlasLoad.valid() ? atlasLoad.get() : std::nullopt;
        const auto matchProgress = [&reports](double fraction) {
            if (reports.progress)
                reports.progress(0.6 + 0.4 * fraction);
        };
        outcome.result =
            sitemere::PhotoMatch::match(reading.points, places, atlas ? &*atlas : nullptr, matchProgress, stop);
    }
    // A country's or state's hit carries its outline, which only the
    // matching needed: the screen shows names, and the whole atlas's worth of
    // points would be copied with each result on the GUI thread.
    for (auto* hits : {&outcome.result.countries, &outcome.result.states}) {
        for (sitemere::PhotoMatch::RegionHit& hit : *hits) {
            hit.region.rings = {};
            hit.region.ringBounds = {};
        }
    }
    // The outlines read for this scan are gone: so is the room their parsing took.
    memory::releaseFreedMemory();
    outcome.result.photosRead = reading.read;
    outcome.skipped = {library.unreadableFolders(),
                       QFile::decodeName(QByteArray::fromStdString(library.firstUnreadableFolder())),
                       reading.unreadable, reading.firstUnreadableFolder};
    return outcome;
}

} // namespace wayvista::photoscan
