#include "Wayvista/screens/kit/PngScaledReading.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <vector>

namespace wayvista::kit {

namespace {

// No side may be longer than this: one row of such a picture is the most
// memory the reading holds.
constexpr png_uint_32 longestSideRead = 100'000;

// Averages rows of premultiplied RGBA into an image of `out` size, one band
// of rows at a time.
class BoxAverage {
  public:
    BoxAverage(QSize in, QSize out)
        : m_in(in), m_image(out, QImage::Format_ARGB32_Premultiplied), m_sums(size_t(out.width()) * 4),
          m_column(size_t(in.width())), m_columnWidth(size_t(out.width()), 0) {
        for (int x = 0; x < in.width(); ++x) {
            m_column[size_t(x)] = int(qint64(x) * out.width() / in.width());
            ++m_columnWidth[size_t(m_column[size_t(x)])];
        }
    }

    bool isNull() const { return m_image.isNull(); }

    // Rows come in order, though not necessarily every row.
    void add(int y, const png_byte* rgba, bool opaque) {
        const int band = int(qint64(y) * m_image.height() / m_in.height());
        while (m_band < band)
            flush();
        quint32* sums = m_sums.data();
        const int width = m_in.width();
        if (opaque) {
            for (int x = 0; x < width; ++x, rgba += 4) {
                quint32* sum = sums + 4 * m_column[size_t(x)];
                sum[0] += rgba[0];
                sum[1] += rgba[1];
                sum[2] += rgba[2];
                sum[3] += 255;
            }
        } else {
            for (int x = 0; x < width; ++x, rgba += 4) {
                quint32* sum = sums + 4 * m_column[size_t(x)];
                const quint32 alpha = rgba[3];
                sum[0] += (rgba[0] * alpha + 127) / 255;
                sum[1] += (rgba[1] * alpha + 127) / 255;
                sum[2] += (rgba[2] * alpha + 127) / 255;
                sum[3] += alpha;
            }
        }
        ++m_rows;
    }

    QImage finish() {
        while (m_band < m_image.height())
            flush();
        return m_image;
    }

  private:
    void flush() {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(m_band));
        if (m_rows == 0 && m_band > 0) {
            // A band no row fell in (the last pass of an interlaced file
            // skips every other row): it repeats the band above.
            std::copy_n(reinterpret_cast<const QRgb*>(m_image.constScanLine(m_band - 1)), m_image.width(), line);
        } else {
            for (int x = 0; x < m_image.width(); ++x) {
                const quint32 count = std::max<quint32>(1, quint32(m_rows) * m_columnWidth[size_t(x)]);
                const quint32* sum = m_sums.data() + 4 * x;
                const auto mean = [count](quint32 total) { return (total + count / 2) / count; };
                line[x] = qRgba(int(mean(sum[0])), int(mean(sum[1])), int(mean(sum[2])), int(mean(sum[3])));
            }
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        m_rows = 0;
        ++m_band;
    }

    QSize m_in;
    QImage m_image;
    std::vector<quint32> m_sums;
    std::vector<int> m_column;      // the output column of each input column
    std::vector<int> m_columnWidth; // input columns per output column
    int m_band = 0;
    int m_rows = 0;
};

struct Reading {
    const QByteArray* encoded = nullptr;
    qsizetype offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;
    std::unique_ptr<BoxAverage> average;
    PngScaled result;

    ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

void readBytes(png_structp png, png_bytep into, png_size_t length) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (qsizetype(length) > reading->encoded->size() - reading->offset)
        png_error(png, "the file ends early");
    std::copy_n(reading->encoded->constData() + reading->offset, length, into);
    reading->offset += qsizetype(length);
}

// Damage is not worth a line in the log for every picture that has it; the
// caller says what became of the file.
void quietWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

QSize scaledWithin(QSize size, int side) {
    if (std::max(size.width(), size.height()) <= side)
        return size;
    const QSize scaled = size.scaled(side, side, Qt::KeepAspectRatio);
    return scaled.expandedTo(QSize(1, 1));
}

// Everything libpng does, in one frame below the one that owns the state,
// so that an error's long jump leaves no C++ object half-made.
void read(Reading& r, int longestSide, qint64 maximumPixels, const std::function<bool(double)>& keepGoing) {
    if (setjmp(png_jmpbuf(r.png))) {
        r.result.outcome = PngScaled::Outcome::damaged;
        r.result.image = QImage();
        return;
    }
    png_set_read_fn(r.png, &r, readBytes);
    // The sides are judged here, so that a long one is "too large", not damage.
    png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    r.result.fullSize = QSize(int(width), int(height));
    if (width > longestSideRead || height > longestSideRead || qint64(width) * qint64(height) > maximumPixels) {
        r.result.outcome = PngScaled::Outcome::tooLarge;
        return;
    }
    // Every kind of pixel becomes 8-bit RGBA.
    const int colorType = png_get_color_type(r.png, r.info);
    const bool opaque = !(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    png_set_expand(r.png);
    png_set_scale_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (opaque)
        png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    if (png_get_channels(r.png, r.info) != 4 || png_get_bit_depth(r.png, r.info) != 8 ||
        png_get_rowbytes(r.png, r.info) != size_t(width) * 4)
        png_error(r.png, "unexpected pixel layout");

    const QSize out = scaledWithin(r.result.fullSize, longestSide);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    // The last pass of an interlaced file holds every other row: enough when
    // the picture shrinks to half its height or less, and small enough to
    // be decoded whole otherwise.
    if (interlaced && out.height() * 2 > int(height)) {
        r.result.outcome = PngScaled::Outcome::readWhole;
        return;
    }
    r.row.resize(size_t(width) * 4);
    r.average = std::make_unique<BoxAverage>(r.result.fullSize, out);
    if (r.average->isNull())
        png_error(r.png, "no memory for the image");
    // Of an interlaced file every pass is read, but only the last one, which
    // holds the odd rows whole, is kept.
    const int passes = interlaced ? 7 : 1;
    qint64 rowsInAll = 0;
    for (int pass = 0; pass < passes; ++pass) {
        if (!interlaced)
            rowsInAll += height;
        else if (PNG_PASS_COLS(width, pass) > 0)
            rowsInAll += PNG_PASS_ROWS(height, pass);
    }
    qint64 rowsRead = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (interlaced && (rows == 0 || PNG_PASS_COLS(width, pass) == 0))
            continue;
        for (png_uint_32 y = 0; y < rows; ++y) {
            if ((rowsRead & 63) == 0 && keepGoing && !keepGoing(double(rowsRead) / double(rowsInAll))) {
                r.result.outcome = PngScaled::Outcome::stopped;
                return;
            }
            png_read_row(r.png, r.row.data(), nullptr);
            ++rowsRead;
            if (!interlaced)
                r.average->add(int(y), r.row.data(), opaque);
            else if (pass == 6)
                r.average->add(int(PNG_ROW_FROM_PASS_ROW(y, pass)), r.row.data(), opaque);
        }
    }
    // The rest of the file is left unread: what follows the pixels changes
    // nothing that is kept.
    r.result.image = r.average->finish();
    r.result.outcome = PngScaled::Outcome::decoded;
}

} // namespace

bool looksLikePng(const QByteArray& encoded) {
    return encoded.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(encoded.constData()), 0, 8) == 0;
}

PngScaled readPngScaled(const QByteArray& encoded, int longestSide, qint64 maximumPixels,
                        const std::function<bool(double)>& keepGoing) {
    if (!looksLikePng(encoded))
        return {};
    Reading reading;
    reading.encoded = &encoded;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!reading.png)
        return {PngScaled::Outcome::damaged, {}, {}};
    reading.info = png_create_info_struct(reading.png);
    if (!reading.info)
        return {PngScaled::Outcome::damaged, {}, {}};
    read(reading, longestSide, maximumPixels, keepGoing);
    return std::move(reading.result);
}

} // namespace wayvista::kit
