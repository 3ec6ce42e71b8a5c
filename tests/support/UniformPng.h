// Writes real PNG files of any size in a moment: one row of pixels repeated, compressed once.
//
//   testsupport::writeUniformPng(path, {30000, 30000, 1, testsupport::PngColor::grey}, QByteArray(3750, '\xAA'));
//
// A deflate block that ends in a full flush does not refer to what came
// before it, so the compressed bytes of a block of rows can be repeated for
// every later block; only the checksum of the whole is worked out. The files
// are valid PNGs that any reader decodes in full.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace testsupport {

enum class PngColor { grey = 0, rgb = 2, palette = 3, greyAlpha = 4, rgba = 6 };

struct PngShape {
    quint32 width = 1;
    quint32 height = 1;
    int bitDepth = 8;
    PngColor color = PngColor::rgb;
};

namespace detail {

inline void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray length(4, 0);
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, 0);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    png += length + body + crc;
}

inline QByteArray deflated(z_stream& stream, const QByteArray& input, int flush) {
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    std::vector<char> buffer(1 << 20);
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        deflate(&stream, flush);
        out.append(buffer.data(), qsizetype(buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
}

} // namespace detail

// The PNG bytes of `shape` whose every row holds `pixels` (packed as the
// file stores them, without the filter byte); `palette` is RGB triples for
// a palette image. `cutShort` leaves out that many bytes before the end of the
// pixel data, as a file cut off in transfer.
inline QByteArray uniformPng(const PngShape& shape, const QByteArray& pixels, const QByteArray& palette = {},
                             qsizetype cutShort = 0) {
    const QByteArray row = QByteArray(1, '\0') + pixels;
    const quint32 rowsPerBlock = std::max<quint32>(1, quint32((1 << 20) / row.size()));
    const QByteArray block = row.repeated(qsizetype(std::min(rowsPerBlock, shape.height)));
    const quint32 blocks = shape.height / quint32(std::min(rowsPerBlock, shape.height));
    const QByteArray tail = row.repeated(qsizetype(shape.height - blocks * quint32(block.size() / row.size())));

    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray data = detail::deflated(stream, {}, Z_FULL_FLUSH);
    data += detail::deflated(stream, block, Z_FULL_FLUSH);
    const QByteArray repeated = detail::deflated(stream, block, Z_FULL_FLUSH);
    for (quint32 i = 1; i < blocks; ++i)
        data += repeated;
    data += detail::deflated(stream, tail, Z_FINISH);
    deflateEnd(&stream);
    // The stream's checksum covers only what deflate saw; put in that of every row.
    uLong adler = adler32(0, nullptr, 0);
    const uLong blockAdler = adler32(1, reinterpret_cast<const Bytef*>(block.constData()), uInt(block.size()));
    for (quint32 i = 0; i < blocks; ++i)
        adler = adler32_combine(adler, blockAdler, block.size());
    adler = adler32_combine(adler, adler32(1, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size())),
                            tail.size());
    qToBigEndian<quint32>(quint32(adler), data.data() + data.size() - 4);
    if (cutShort > 0)
        data.chop(cutShort);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, 0);
    qToBigEndian<quint32>(shape.width, header.data());
    qToBigEndian<quint32>(shape.height, header.data() + 4);
    header[8] = char(shape.bitDepth);
    header[9] = char(shape.color);
    detail::appendChunk(png, "IHDR", header);
    if (!palette.isEmpty())
        detail::appendChunk(png, "PLTE", palette);
    for (qsizetype at = 0; at < data.size(); at += 1 << 22)
        detail::appendChunk(png, "IDAT", data.mid(at, 1 << 22));
    detail::appendChunk(png, "IEND", {});
    return png;
}

// An interlaced PNG of `shape` whose every pixel is `pixel` (whole bytes per
// pixel: 8 or 16 bits a sample). Each of the seven passes is written out, so
// keep it to a few tens of megapixels.
inline QByteArray interlacedPng(const PngShape& shape, const QByteArray& pixel) {
    // Adam7: the first column and row of each pass, and the steps between them.
    const quint32 startX[] = {0, 4, 0, 2, 0, 1, 0}, stepX[] = {8, 8, 4, 4, 2, 2, 1};
    const quint32 startY[] = {0, 0, 4, 0, 2, 0, 1}, stepY[] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray raw;
    for (int pass = 0; pass < 7; ++pass) {
        const auto count = [](quint32 size, quint32 start, quint32 step) {
            return size > start ? (size - start + step - 1) / step : 0;
        };
        const quint32 columns = count(shape.width, startX[pass], stepX[pass]);
        const quint32 rows = count(shape.height, startY[pass], stepY[pass]);
        if (columns == 0 || rows == 0)
            continue;
        const QByteArray row = QByteArray(1, '\0') + pixel.repeated(qsizetype(columns));
        raw += row.repeated(qsizetype(rows));
    }
    QByteArray data(qsizetype(compressBound(uLong(raw.size()))), '\0');
    uLongf length = uLongf(data.size());
    compress2(reinterpret_cast<Bytef*>(data.data()), &length, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 6);
    data.resize(qsizetype(length));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, 0);
    qToBigEndian<quint32>(shape.width, header.data());
    qToBigEndian<quint32>(shape.height, header.data() + 4);
    header[8] = char(shape.bitDepth);
    header[9] = char(shape.color);
    header[12] = 1; // Adam7
    detail::appendChunk(png, "IHDR", header);
    detail::appendChunk(png, "IDAT", data);
    detail::appendChunk(png, "IEND", {});
    return png;
}

inline bool writeUniformPng(const QString& path, const PngShape& shape, const QByteArray& pixels) {
    const QByteArray png = uniformPng(shape, pixels);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

} // namespace testsupport
