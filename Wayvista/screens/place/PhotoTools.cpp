/*
 * Turns image files into pairs of JPEGs and records why a file could not be used. prepareFiles
 * reads each file within a size limit and hands the bytes to prepare, which decodes them, redraws
 * the bare pixels and encodes picture and thumbnail. The result lands in the batch's photos or in
 * its skipped list, which skippedMessage words for the user. Progress comes back through nested
 * callbacks, each scaling what the step below reports.
 */
#include "Wayvista/screens/place/PhotoTools.h"

#include "Wayvista/screens/kit/PictureDecoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

namespace wayvista::photos {

namespace {

// Only the pixels, flattened on white: no text keys, no colour profile
// surprises, no alpha in a JPEG.
QImage pixelsOnly(const QImage& image) {
    // RGB32 has no alpha, so transparent parts show the white fill. An empty size or a failed
    // allocation gives a null image, which prepare tests for.
    QImage clean(image.size(), QImage::Format_RGB32);
    clean.fill(Qt::white);
    QPainter painter(&clean);
    painter.drawImage(0, 0, image);
    painter.end();
    return clean;
}

QImage fitted(const QImage& image, int side) {
    if (std::max(image.width(), image.height()) <= side)
        return image;
    // The longer side becomes `side`: 1600 × 1200 with a side of 360 gives 360 × 270.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool looksLikeHeic(const QString& path, const QByteArray& head) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("heic") || suffix == QLatin1String("heif"))
        return true;
    // An ISO media file whose brand is one of the HEIF ones.
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        const QByteArray brand = head.mid(8, 4);
        return brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1" || brand == "hevc";
    }
    return false;
}

} // namespace

QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A failed write may leave part of a file in the buffer, so the result is an empty array
    // rather than those bytes.
    if (image.isNull() || !writer.write(image))
        return {};
    return bytes;
}

Prepared prepare(const QByteArray& encoded, const Progress& progress) {
    kit::DecodeLimits limits;
    limits.longestSide = pictureSide;
    limits.maximumPixels = maximumPixels;
    limits.timeLimitMilliseconds = timeLimitMilliseconds;
    // Decoding is nearly all of the work; encoding the two JPEGs is the rest.
    const kit::Decoded decoded = kit::decodePicture(encoded, limits, [&progress](double done) {
        // A decode that is half done reports 0.475; the full 1 follows when both JPEGs exist.
        if (progress)
            progress(0.95 * done);
    });
    Prepared prepared;
    // Set before the outcome is looked at, so a refused picture still carries the size the decoder
    // reported, for the message.
    prepared.pixels = decoded.fullSize;
    switch (decoded.outcome) {
    case kit::Decoded::Outcome::decoded:
        break;
    case kit::Decoded::Outcome::tooLarge:
        prepared.failure = SkippedFile::Reason::tooManyPixels;
        return prepared;
    case kit::Decoded::Outcome::tooSlow:
        prepared.failure = SkippedFile::Reason::tooSlow;
        return prepared;
    case kit::Decoded::Outcome::notAPicture:
        prepared.failure = SkippedFile::Reason::notAPicture;
        return prepared;
    }
    const QImage picture = pixelsOnly(fitted(decoded.image, pictureSide));
    // A decode that succeeded can still end without pixels here, for instance when the canvas
    // cannot be allocated; that counts as too many pixels.
    if (picture.isNull()) {
        prepared.failure = SkippedFile::Reason::tooManyPixels;
        return prepared;
    }
    // The thumbnail is scaled from the flattened picture, not from the decoded image, so it too
    // has no alpha and there is less to scale.
    PreparedPhoto photo{jpeg(picture, pictureQuality), jpeg(fitted(picture, thumbnailSide), thumbnailQuality)};
    // Both JPEGs or none: if either is empty, photo stays unset and failure keeps its default,
    // notAPicture.
    if (photo.picture.isEmpty() || photo.thumbnail.isEmpty())
        return prepared;
    prepared.photo = std::move(photo);
    if (progress)
        progress(1);
    return prepared;
}

std::optional<PreparedPhoto> preparePhoto(const QByteArray& encoded) {
    return prepare(encoded).photo;
}

PhotoBatch prepareFiles(const QStringList& paths, const Progress& progress) {
    PhotoBatch batch;
    const auto files = double(std::max<qsizetype>(1, paths.size()));
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QString& path = paths[index];
        if (progress)
            progress(double(index) / files);
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        // Checked before opening, so an oversized file is turned away without a read.
        if (file.size() > maximumFileBytes) {
            batch.skipped.push_back({name, SkippedFile::Reason::tooLarge, {}});
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            batch.skipped.push_back({name, SkippedFile::Reason::unreadable, {}});
            continue;
        }
        // Reads one byte past the limit, so a file that grew after the check, or that gave no true
        // size, is told apart from one of exactly the permitted size.
        const QByteArray bytes = file.read(maximumFileBytes + 1);
        if (bytes.size() > maximumFileBytes) {
            batch.skipped.push_back({name, SkippedFile::Reason::tooLarge, {}});
            continue;
        }
        // With four files, the third one half done reports (2 + 0.5) / 4 = 0.625.
        Prepared prepared = prepare(bytes, [&](double done) {
            if (progress)
                progress((double(index) + done) / files);
        });
        if (prepared.photo) {
            batch.photos.push_back(std::move(*prepared.photo));
            continue;
        }
        SkippedFile::Reason reason = prepared.failure;
        // The HEIC test runs after the decoder has given up, so it merely refines the reason.
        // Sixteen bytes cover the twelve it looks at.
        if (reason == SkippedFile::Reason::notAPicture && looksLikeHeic(path, bytes.left(16)))
            reason = SkippedFile::Reason::heic;
        batch.skipped.push_back({name, reason, prepared.pixels});
    }
    if (progress)
        progress(1);
    return batch;
}

QString skippedMessage(const std::vector<SkippedFile>& skipped) {
    if (skipped.empty())
        return {};
    QStringList parts;
    for (const SkippedFile& file : skipped) {
        QString why;
        switch (file.reason) {
        case SkippedFile::Reason::tooLarge:
            why = QCoreApplication::translate("wayvista::photos", "larger than 64 MB");
            break;
        case SkippedFile::Reason::tooManyPixels:
            // A default QSize is invalid, which selects the wording without numbers.
            why = file.pixels.isValid()
                      ? QCoreApplication::translate("wayvista::photos", "too large at %1 × %2 pixels")
                            .arg(QLocale().toString(file.pixels.width()), QLocale().toString(file.pixels.height()))
                      : QCoreApplication::translate("wayvista::photos", "too large to read");
            break;
        case SkippedFile::Reason::tooSlow:
            why = QCoreApplication::translate("wayvista::photos", "took too long to read");
            break;
        case SkippedFile::Reason::unreadable:
            why = QCoreApplication::translate("wayvista::photos", "couldn't be opened");
            break;
        case SkippedFile::Reason::notAPicture:
            why = QCoreApplication::translate("wayvista::photos", "not a picture Wayvista can read");
            break;
        case SkippedFile::Reason::heic:
            why = QCoreApplication::translate("wayvista::photos",
                                              "HEIC pictures can't be read here; save it as JPEG first");
            break;
        }
        // Both values go in with one arg call, so a file named "a%2.jpg" keeps its %2 instead of
        // having the reason put there.
        parts << QStringLiteral("%1 (%2)").arg(file.name, why);
    }
    const QString names = parts.join(QStringLiteral(", "));
    return skipped.size() == 1 ? QCoreApplication::translate("wayvista::photos", "Couldn't add 1 file: %1.").arg(names)
                               : QCoreApplication::translate("wayvista::photos", "Couldn't add %1 files: %2.")
                                     .arg(QString::number(skipped.size()), names);
}

} // namespace wayvista::photos
