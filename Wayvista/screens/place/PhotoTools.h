// Turns picked image files into the two JPEGs a visit photo stores: the picture (1600 px) and its thumbnail (360 px).
//
//   auto batch = QtConcurrent::run([paths] { return photos::prepareFiles(paths); });
//   // batch.photos in the order of `paths`, less the files in batch.skipped
//
// Pictures are decoded no larger than they are kept (so a very large one is
// never held whole), turned upright by their EXIF orientation, never
// enlarged, and re-encoded from pixels alone, so no location or other
// metadata of the file is kept. Pure functions: safe on any thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace wayvista::photos {

inline constexpr int pictureSide = 1600;
inline constexpr int pictureQuality = 82;
inline constexpr int thumbnailSide = 360;
inline constexpr int thumbnailQuality = 75;
// Larger files are not read at all.
inline constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;
// Nor pictures with more pixels than this (a 30000 × 30000 panorama is
// within it), nor those whose reading takes longer than this.
inline constexpr qint64 maximumPixels = 1'000'000'000;
inline constexpr int timeLimitMilliseconds = 30'000;

struct PreparedPhoto {
    QByteArray picture;
    QByteArray thumbnail;
};

struct SkippedFile {
    QString name; // the file name, for the message
    enum class Reason {
        tooLarge,      // a file over maximumFileBytes
        tooManyPixels, // a picture over maximumPixels, or more than a decode may hold
        tooSlow,       // reading it took longer than the time limit
        unreadable,
        notAPicture,
        heic,
    } reason = Reason::unreadable;
    QSize pixels; // the picture's size where it is known
};

struct PhotoBatch {
    std::vector<PreparedPhoto> photos;
    std::vector<SkippedFile> skipped;
};

// Called with the part of the work done, from 0 to 1, on the preparing thread.
using Progress = std::function<void(double done)>;

// The picture and thumbnail of one encoded image, or why there are none.
struct Prepared {
    std::optional<PreparedPhoto> photo;
    SkippedFile::Reason failure = SkippedFile::Reason::notAPicture; // without a photo
    QSize pixels;
};
Prepared prepare(const QByteArray& encoded, const Progress& progress = {});
// The picture and thumbnail of one encoded image, or none when it cannot be
// decoded.
std::optional<PreparedPhoto> preparePhoto(const QByteArray& encoded);
// Every file in order; those that cannot be used are named in `skipped`.
PhotoBatch prepareFiles(const QStringList& paths, const Progress& progress = {});

// The JPEG bytes of an image at a quality from 0 to 100; empty on failure.
QByteArray jpeg(const QImage& image, int quality);

// "Couldn't add 2 files: a.heic (HEIC pictures can't be read here; …), b.txt (not a picture)."
QString skippedMessage(const std::vector<SkippedFile>& skipped);

} // namespace wayvista::photos
