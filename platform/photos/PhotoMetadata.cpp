// Reading a photo's EXIF location and original date through libexiv2, whose
// 0.27 interface still hands out std::auto_ptr.
#include "platform/photos/PhotoMetadata.h"

#include "platform/photos/CheckedFileIo.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace platform::photos {

namespace {

void prepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        // exiv2 writes its complaints about broken files to stderr; a scan of
        // thousands of photos must not.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
        // HEIC, HEIF, AVIF and CR3 are read only when asked for.
        Exiv2::enableBMFF(true);
        // The XMP toolkit sets itself up on first use, which two scans on two
        // threads (an old one still finishing) must not do at once.
        Exiv2::XmpParser::initialize();
    });
}

std::string textOf(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end())
        return {};
    std::string text = found->toString();
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The sign a reference letter gives the unsigned degrees: +1 for `positive`
// (N, E), -1 for `negative` (S, W). Any other reference, and an empty or
// missing one, gives none and the position is not used: the photo could lie
// in either hemisphere, and a place suggested on the wrong side of the Earth
// is worse than none. A lower-case letter counts as its capital, which is all
// it can mean; spaces or NULs padding the letter are ignored.
std::optional<double> hemisphereSign(const Exiv2::ExifData& exif, const char* refKey, char positive, char negative) {
    const std::string ref = textOf(exif, refKey);
    if (ref.size() != 1)
        return std::nullopt;
    const char letter = ref.front() >= 'a' && ref.front() <= 'z' ? char(ref.front() - ('a' - 'A')) : ref.front();
    if (letter == positive)
        return 1.0;
    if (letter == negative)
        return -1.0;
    return std::nullopt;
}

std::optional<double> degrees(const Exiv2::ExifData& exif, const char* valueKey, const char* refKey, char positiveRef,
                              char negativeRef, double limit) {
    const auto value = exif.findKey(Exiv2::ExifKey(valueKey));
    if (value == exif.end() || value->count() < 1)
        return std::nullopt;
    const std::optional<double> sign = hemisphereSign(exif, refKey, positiveRef, negativeRef);
    if (!sign)
        return std::nullopt;
    // Degrees, minutes and seconds as rationals; some writers give only the
    // first one or two.
    double total = 0;
    double scale = 1;
    const long parts = std::min<long>(value->count(), 3);
    for (long i = 0; i < parts; ++i) {
        const Exiv2::Rational part = value->toRational(i);
        if (part.second == 0 || part.first < 0 || part.second < 0)
            return std::nullopt;
        total += double(part.first) / double(part.second) / scale;
        scale *= 60;
    }
    if (!std::isfinite(total) || total > limit)
        return std::nullopt;
    return *sign * total;
}

std::optional<Coordinate> coordinateOf(const Exiv2::ExifData& exif) {
    const auto latitude = degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'N', 'S', 90);
    const auto longitude = degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'E', 'W', 180);
    if (!latitude || !longitude)
        return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

// "+02:00", "-05:30": the camera's offset from UTC in seconds.
std::optional<int> offsetSeconds(const std::string& text) {
    int hours = 0;
    int minutes = 0;
    char sign = 0;
    if (text.size() != 6 || std::sscanf(text.c_str(), "%c%2d:%2d", &sign, &hours, &minutes) != 3)
        return std::nullopt;
    if ((sign != '+' && sign != '-') || hours > 14 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return sign == '-' ? -seconds : seconds;
}

std::optional<QDateTime> takenOf(const Exiv2::ExifData& exif) {
    const std::string text = textOf(exif, "Exif.Photo.DateTimeOriginal");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // "YYYY:MM:DD HH:MM:SS"; cameras without a clock write zeros or blanks.
    if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second == 60 ? 59 : second);
    if (!date.isValid() || !time.isValid() || year < 1800)
        return std::nullopt;
    if (const auto offset = offsetSeconds(textOf(exif, "Exif.Photo.OffsetTimeOriginal")))
        return QDateTime(date, time, QTimeZone(*offset));
    return QDateTime(date, time, Qt::LocalTime);
}

PhotoMetadata unreadable() {
    PhotoMetadata metadata;
    metadata.unreadable = true;
    return metadata;
}

PhotoMetadata readFrom(Exiv2::BasicIo::AutoPtr io) {
    prepareExiv2();
    try {
        // No known picture format: empty, text, or cut before its first bytes.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return unreadable();
        // Throws where the picture's own structure ends or breaks before its
        // metadata does; damaged metadata inside it reads as none instead.
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (exif.empty())
            return {};
        return {coordinateOf(exif), takenOf(exif)};
    } catch (const std::exception&) {
        // Exiv2::AnyError and std::bad_alloc alike: the file is skipped.
        return unreadable();
    } catch (...) {
        return unreadable();
    }
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

PhotoMetadata readMetadata(const std::string& absolutePath) {
    // Never a URL or a relative path: exiv2 would fetch the one and resolve
    // the other against whatever the current folder is.
    if (absolutePath.empty() || absolutePath.front() != '/')
        return unreadable();
    // O_NONBLOCK so that a FIFO that appeared since the listing cannot hang
    // the open; the descriptor then proves that it is a regular file.
    const FileDescriptor file(::open(absolutePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return unreadable();
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return unreadable();
    // exiv2 opens by name; the descriptor's own name is the very file
    // checked above, even if the path has been swapped since. That second
    // open needs a descriptor of its own, which a full table refuses.
    static const bool descriptorNames = ::access("/proc/self/fd", X_OK) == 0;
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(file.get());
    const std::string& path = descriptorNames ? byDescriptor : absolutePath;
    bool failed = false;
    const PhotoMetadata metadata =
        readFrom(Exiv2::BasicIo::AutoPtr(new CheckedFileIo(path, std::uint64_t(status.st_size), failed)));
    // What was read before the file failed may be only part of it.
    return failed ? unreadable() : metadata;
}

PhotoMetadata readMetadata(const QString& absolutePath) {
    return readMetadata(QFile::encodeName(absolutePath).toStdString());
}

PhotoMetadata readMetadata(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > std::size_t(LONG_MAX))
        return unreadable();
    return readFrom(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(data, long(size))));
}

} // namespace platform::photos

#pragma GCC diagnostic pop
