// The location and original date that one photo file carries.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace platform::photos {

struct Coordinate {
    double latitude = 0;  // degrees, within [-90, 90]
    double longitude = 0; // degrees, within [-180, 180]
    bool operator==(const Coordinate&) const = default;
};

struct PhotoMetadata {
    std::optional<Coordinate> coordinate;
    // When the picture was taken: with the camera's UTC offset where the file
    // records one, else in local time.
    std::optional<QDateTime> taken;
    // The file could not be opened or read (no access, no free descriptor, an
    // I/O error, cut short while it was read), or holds no picture whose
    // header can be read (empty, not a picture, cut inside its header);
    // nothing of it is used. A picture that holds no metadata, or damaged
    // metadata, is not.
    bool unreadable = false;
};

// Reads the EXIF location and original date of one file. Only absolute local
// paths of regular files are opened (a FIFO or a device is never waited on);
// anything else, a file that cannot be opened or read, and one whose picture
// header cannot be read come back `unreadable`; malformed metadata in a
// readable picture gives empty fields. Never throws, never reads pixels.
// Safe to call from any thread.
PhotoMetadata readMetadata(const QString& absolutePath);
// The same for a path in the file system's own bytes.
PhotoMetadata readMetadata(const std::string& absolutePath);
// The same for a file already in memory (the fuzzer's way in).
PhotoMetadata readMetadata(const unsigned char* data, std::size_t size);

} // namespace platform::photos
