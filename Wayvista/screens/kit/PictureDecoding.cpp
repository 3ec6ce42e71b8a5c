#include "Wayvista/screens/kit/PictureDecoding.h"

#include "Wayvista/screens/kit/PngScaledReading.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QTransform>

namespace wayvista::kit {

namespace {

// What Qt's decoders may allocate for one picture; the process-wide limit
// is raised to it where a picture is decoded.
constexpr int allocationLimitMegabytes = 512;

void raiseAllocationLimit() {
    if (QImageReader::allocationLimit() < allocationLimitMegabytes)
        QImageReader::setAllocationLimit(allocationLimitMegabytes);
}

// The encoded bytes for a decoder, given out only until the time is up, with
// the part read so far reported as progress.
class TimedBytes : public QBuffer {
  public:
    TimedBytes(const QByteArray& bytes, QDeadlineTimer deadline, const DecodeProgress& progress)
        : m_deadline(deadline), m_progress(progress) {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool expired() const { return m_expired; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_deadline.hasExpired()) {
            m_expired = true;
            return -1;
        }
        const qint64 read = QBuffer::readData(data, maxSize);
        if (m_progress && read > 0 && size() > 0)
            m_progress(std::min(1.0, double(pos() + read) / double(size())));
        return read;
    }

  private:
    QDeadlineTimer m_deadline;
    const DecodeProgress& m_progress;
    bool m_expired = false;
};

// The turns and flips of an EXIF orientation, in the order the decoder
// applies them.
QImage upright(QImage image, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone)
        return image;
    if (turn & QImageIOHandler::TransformationMirror)
        image = image.mirrored(true, false);
    if (turn & QImageIOHandler::TransformationFlip)
        image = image.mirrored(false, true);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

QImage fitted(const QImage& image, int side) {
    if (image.isNull() || std::max(image.width(), image.height()) <= side)
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

Decoded decodeWithQt(const QByteArray& encoded, const DecodeLimits& limits, const DecodeProgress& progress);

Decoded decodePng(const QByteArray& encoded, const DecodeLimits& limits, const DecodeProgress& progress) {
    const QDeadlineTimer deadline(limits.timeLimitMilliseconds);
    const PngScaled png = readPngScaled(encoded, limits.longestSide, limits.maximumPixels, [&](double done) {
        if (deadline.hasExpired())
            return false;
        if (progress)
            progress(done);
        return true;
    });
    Decoded result;
    result.fullSize = png.fullSize;
    switch (png.outcome) {
    case PngScaled::Outcome::decoded: {
        // The orientation, where the file has one, is read from its chunks.
        QBuffer buffer;
        buffer.setData(encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        result.image = upright(png.image, reader.transformation());
        result.outcome = Decoded::Outcome::decoded;
        break;
    }
    case PngScaled::Outcome::tooLarge:
        result.outcome = Decoded::Outcome::tooLarge;
        break;
    case PngScaled::Outcome::stopped:
        result.outcome = Decoded::Outcome::tooSlow;
        break;
    case PngScaled::Outcome::readWhole:
        return decodeWithQt(encoded, limits, progress);
    case PngScaled::Outcome::notAPng:
    case PngScaled::Outcome::damaged:
        result.outcome = Decoded::Outcome::notAPicture;
        break;
    }
    return result;
}

Decoded decodeWithQt(const QByteArray& encoded, const DecodeLimits& limits, const DecodeProgress& progress) {
    raiseAllocationLimit();
    TimedBytes device(encoded, QDeadlineTimer(limits.timeLimitMilliseconds), progress);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    Decoded result;
    const QSize size = reader.size();
    result.fullSize = size;
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) > limits.maximumPixels) {
        result.outcome = Decoded::Outcome::tooLarge;
        return result;
    }
    // JPEG decodes straight at a fraction of its size; the orientation
    // applied afterwards keeps the longer side, so it changes nothing here.
    if (size.isValid() && std::max(size.width(), size.height()) > limits.longestSide)
        reader.setScaledSize(
            size.scaled(limits.longestSide, limits.longestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    // A decoder that was cut off may still hand back the part it had, the
    // rest filled in: that is no picture.
    if (device.expired()) {
        result.outcome = Decoded::Outcome::tooSlow;
        return result;
    }
    if (image.isNull()) {
        // The reader knows the pixel format only once it has read the size;
        // before that, what the JPEG reader answers is not a format at all.
        bool tooMuchMemory = false;
        if (size.isValid()) {
            const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
            const qint64 bytes = qint64(size.width()) * size.height() * std::max(depth, 32) / 8;
            tooMuchMemory = bytes > qint64(allocationLimitMegabytes) * 1024 * 1024;
        }
        result.outcome = tooMuchMemory ? Decoded::Outcome::tooLarge : Decoded::Outcome::notAPicture;
        return result;
    }
    result.image = fitted(image, limits.longestSide);
    result.outcome = result.image.isNull() ? Decoded::Outcome::tooLarge : Decoded::Outcome::decoded;
    return result;
}

} // namespace

Decoded decodePicture(const QByteArray& encoded, const DecodeLimits& limits, const DecodeProgress& progress) {
    if (encoded.isEmpty())
        return {};
    return looksLikePng(encoded) ? decodePng(encoded, limits, progress) : decodeWithQt(encoded, limits, progress);
}

} // namespace wayvista::kit
