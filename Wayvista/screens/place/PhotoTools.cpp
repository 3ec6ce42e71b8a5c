#include "Wayvista/screens/place/PhotoTools.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace wayvista::photos {

namespace {

// The decoder's own limit is per process; the preparation sets it where it decodes.
void raiseAllocationLimit() {
    if (QImageReader::allocationLimit() < decodeLimitMegabytes)
        QImageReader::setAllocationLimit(decodeLimitMegabytes);
}

// Only the pixels, flattened on white: no text keys, no colour profile
// surprises, no alpha in a JPEG.
QImage pixelsOnly(const QImage& image) {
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
    if (image.isNull() || !writer.write(image))
        return {};
    return bytes;
}

std::optional<PreparedPhoto> preparePhoto(const QByteArray& encoded) {
    raiseAllocationLimit();
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Decode big pictures straight at the size kept (JPEG decodes scaled for
    // a fraction of the work). The longer side is the same either way round,
    // so the orientation applied afterwards changes nothing here.
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > pictureSide)
        reader.setScaledSize(size.scaled(pictureSide, pictureSide, Qt::KeepAspectRatio));
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;
    const QImage picture = pixelsOnly(fitted(decoded, pictureSide));
    PreparedPhoto prepared{jpeg(picture, pictureQuality), jpeg(fitted(picture, thumbnailSide), thumbnailQuality)};
    if (prepared.picture.isEmpty() || prepared.thumbnail.isEmpty())
        return std::nullopt;
    return prepared;
}

PhotoBatch prepareFiles(const QStringList& paths) {
    PhotoBatch batch;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        if (file.size() > maximumFileBytes) {
            batch.skipped.push_back({name, SkippedFile::Reason::tooLarge});
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            batch.skipped.push_back({name, SkippedFile::Reason::unreadable});
            continue;
        }
        const QByteArray bytes = file.read(maximumFileBytes + 1);
        if (bytes.size() > maximumFileBytes) {
            batch.skipped.push_back({name, SkippedFile::Reason::tooLarge});
            continue;
        }
        if (std::optional<PreparedPhoto> prepared = preparePhoto(bytes)) {
            batch.photos.push_back(std::move(*prepared));
            continue;
        }
        batch.skipped.push_back(
            {name, looksLikeHeic(path, bytes.left(16)) ? SkippedFile::Reason::heic : SkippedFile::Reason::notAPicture});
    }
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
            why = QStringLiteral("larger than 64 MB");
            break;
        case SkippedFile::Reason::unreadable:
            why = QStringLiteral("couldn't be opened");
            break;
        case SkippedFile::Reason::notAPicture:
            why = QStringLiteral("not a picture Wayvista can read");
            break;
        case SkippedFile::Reason::heic:
            why = QStringLiteral("HEIC pictures can't be read here; save it as JPEG first");
            break;
        }
        parts << QStringLiteral("%1 (%2)").arg(file.name, why);
    }
    return (skipped.size() == 1 ? QStringLiteral("Couldn't add 1 file: ")
                                : QStringLiteral("Couldn't add %1 files: ").arg(skipped.size()))
           + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace wayvista::photos
