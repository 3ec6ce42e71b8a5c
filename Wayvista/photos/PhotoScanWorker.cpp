#include "Wayvista/photos/PhotoScanWorker.h"

#include "PlacesData/PlacesData.h"
#include "Wayvista/MemoryTuning.h"

#include <QFile>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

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

// Reads the files from `begin` to `end`, checking `stop` before each.
PhotoReading readRange(const PhotoLibrary& library, const Sources& sources, std::size_t begin, std::size_t end,
                       std::stop_token stop) {
    PhotoReading reading;
    for (std::size_t index = begin; index < end; ++index) {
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
    return reading;
}

// Adds what the files after those of `into` gave.
void append(PhotoReading& into, PhotoReading&& later) {
    if (into.unreadable == 0)
        into.firstUnreadableFolder = std::move(later.firstUnreadableFolder);
    into.unreadable += later.unreadable;
    into.read += later.read;
    into.points.insert(into.points.end(), later.points.begin(), later.points.end());
}

} // namespace

PhotoReading readPhotos(const PhotoLibrary& library, const Sources& sources,
                        const std::function<void(double)>& progress, std::stop_token stop) {
    const std::size_t count = library.count();
    const std::size_t batches = (count + readBatch - 1) / readBatch;
    // Batches are read on several threads, each taking the next one left,
    // and join the reading in list order, as does the progress they make.
    std::atomic<std::size_t> nextBatch{0};
    std::mutex joining;
    std::vector<std::optional<PhotoReading>> done(batches);
    std::size_t joined = 0;
    PhotoReading reading;
    const auto read = [&] {
        for (std::size_t batch = nextBatch++; batch < batches && !stop.stop_requested(); batch = nextBatch++) {
            PhotoReading part =
                readRange(library, sources, batch * readBatch, std::min(count, (batch + 1) * readBatch), stop);
            const std::lock_guard lock(joining);
            done[batch] = std::move(part);
            for (; joined < batches && done[joined]; ++joined) {
                append(reading, std::move(*done[joined]));
                done[joined].reset();
                if (progress)
                    progress(double(std::min(count, (joined + 1) * readBatch)) / double(count) * 0.6);
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(
        {readThreads, std::max(1u, std::thread::hardware_concurrency()), std::max<std::size_t>(batches, 1)});
    {
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < threads; ++helper)
            helpers.emplace_back(read);
        read();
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
    // The outlines read for this scan are gone: so is the room their parsing
    // took, handed back beside the results rather than before them (it takes
    // about a tenth of a second).
    (void)QtConcurrent::run(&memory::releaseFreedMemory);
    outcome.result.photosRead = reading.read;
    outcome.skipped = {library.unreadableFolders(),
                       QFile::decodeName(QByteArray::fromStdString(library.firstUnreadableFolder())),
                       reading.unreadable, reading.firstUnreadableFolder};
    return outcome;
}

} // namespace wayvista::photoscan
