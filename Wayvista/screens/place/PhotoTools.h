// Turns picked image files into the two JPEGs a visit photo stores: the picture (1600 px) and its thumbnail (360 px).
//
//   auto batch = QtConcurrent::run([paths] { return photos::prepareFiles(paths); });
//   // batch.photos in the order of `paths`, less the files in batch.skipped
//
// Pictures are turned upright by their EXIF orientation, never enlarged, and
// re-encoded from pixels alone, so no location or other metadata of the file
// is kept. Pure functions: safe on any thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wayvista::photos {

inline constexpr int pictureSide = 1600;
inline constexpr int pictureQuality = 82;
inline constexpr int thumbnailSide = 360;
inline constexpr int thumbnailQuality = 75;
// Larger files are not read at all.
inline constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;
// Nor pictures whose pixels would take more memory than this, once decoded.
inline constexpr int decodeLimitMegabytes = 512;

struct PreparedPhoto {
    QByteArray picture;
    QByteArray thumbnail;
};

struct SkippedFile {
    QString name; // the file name, for the message
    enum class Reason { tooLarge, unreadable, notAPicture, heic } reason = Reason::unreadable;
};

struct PhotoBatch {
    std::vector<PreparedPhoto> photos;
    std::vector<SkippedFile> skipped;
};

// The picture and thumbnail of one encoded image, or none when it cannot be
// decoded.
std::optional<PreparedPhoto> preparePhoto(const QByteArray& encoded);
// Every file in order; those that cannot be used are named in `skipped`.
PhotoBatch prepareFiles(const QStringList& paths);

// The JPEG bytes of an image at a quality from 0 to 100; empty on failure.
QByteArray jpeg(const QImage& image, int quality);

// "Couldn't add 2 files: a.heic (HEIC pictures can't be read here; …), b.txt (not a picture)."
QString skippedMessage(const std::vector<SkippedFile>& skipped);

} // namespace wayvista::photos
