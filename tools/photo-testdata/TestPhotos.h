// Writes real JPEG files whose EXIF carries a chosen GPS position and date.
#pragma once

#include <QString>

#include <optional>

namespace phototestdata {

struct TestPhoto {
    std::optional<double> latitude;  // written with its N/S reference
    std::optional<double> longitude; // written with its E/W reference
    QString dateTimeOriginal;        // "YYYY:MM:DD HH:MM:SS"; empty writes none
    QString offsetTimeOriginal;      // "+02:00"; empty writes none
    int width = 48;
    int height = 32;
};

// Encodes a small picture as JPEG and sets the EXIF fields; false when the
// file could not be written.
bool writeJpeg(const QString& path, const TestPhoto& photo);

// `count` photos named photo-00000.jpg… in `folder`, spread over a handful of
// well-known places (some exactly at them, most scattered around), about one
// in eight without a position. The same count always gives the same files.
// Returns the number written.
int writeLibrary(const QString& folder, int count);

} // namespace phototestdata
