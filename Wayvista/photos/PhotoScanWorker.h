// The background half of a photo scan: access, listing, reading and matching.
#pragma once

#include "Wayvista/photos/PhotoScanSkips.h"
#include "domain/photos/PhotoMatch.h"
#include "domain/photos/PhotoPoint.h"
#include "domain/places/Place.h"
#include "domain/regions/RegionAtlas.h"
#include "platform/photos/PhotoLibrary.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace wayvista::photoscan {

// What a scan reads, replaceable in tests.
struct Sources {
    // The location and date of one listed file; runs on the worker.
    std::function<platform::photos::PhotoMetadata(const platform::photos::PhotoLibrary&, std::size_t)> readItem;
    // The country and state outlines; none when they cannot be read. Runs on
    // a thread of its own, beside the reading.
    std::function<std::optional<sitemere::RegionAtlas>()> loadAtlas;

    static Sources standard();
};

// What the worker hands back to the GUI thread.
struct Outcome {
    platform::photos::Authorization authorization = platform::photos::Authorization::notDetermined;
    // `photosRead` counts the files that could be read, with a location or
    // not. Its countries and states come without their outlines.
    sitemere::PhotoMatch::Result result;
    bool limited = false; // some folders could not be opened
    PhotoScanSkips skipped;
};

// How the worker reports: once when access is settled (then progress 0),
// then the progress of reading (to 0.6) and matching (to 1).
struct Reports {
    std::function<void(bool limited)> authorized;
    std::function<void(double)> progress;
};

// Files are read in batches of this many; progress is reported per batch.
inline constexpr std::size_t readBatch = 500;
// Batches are read on up to this many threads at once (fewer on a machine
// with fewer cores).
inline constexpr std::size_t readThreads = 4;

// What reading the listed files gave.
struct PhotoReading {
    std::vector<sitemere::PhotoPoint> points; // one per photo with a usable location
    int read = 0;                             // files read, with a location or not
    int unreadable = 0;                       // files that could not be opened or read
    QString firstUnreadableFolder;            // the folder that holds the first of them
};

// Reads every listed file, checking `stop` before each. `readItem` is
// called on several threads at once; `progress` on one at a time.
PhotoReading readPhotos(const platform::photos::PhotoLibrary& library, const Sources& sources,
                        const std::function<void(double)>& progress, std::stop_token stop);

// The whole scan. A stop at any point gives a result with `cancelled` set.
Outcome run(const platform::photos::LibraryFolders& folders, const std::vector<sitemere::Place>& places,
            const Sources& sources, const Reports& reports, std::stop_token stop);

} // namespace wayvista::photoscan
