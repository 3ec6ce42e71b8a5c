#include "tools/photo-testdata/TestPhotos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <exception>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace phototestdata {

namespace {

// Degrees, minutes and seconds as EXIF rationals.
Exiv2::URationalValue dms(double value) {
    const double absolute = std::fabs(value);
    const auto whole = static_cast<uint32_t>(absolute);
    const double minutesExact = (absolute - whole) * 60;
    const auto minutes = static_cast<uint32_t>(minutesExact);
    const auto milliseconds = static_cast<uint32_t>(std::lround((minutesExact - minutes) * 60 * 1000));
    Exiv2::URationalValue rationals;
    rationals.value_.push_back({whole, 1});
    rationals.value_.push_back({minutes, 1});
    rationals.value_.push_back({milliseconds, 1000});
    return rationals;
}

} // namespace

bool writeJpeg(const QString& path, const TestPhoto& photo) {
    QImage image(photo.width, photo.height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    {
        QPainter painter(&image);
        painter.fillRect(0, photo.height / 2, photo.width, photo.height / 2, QColor(60, 140, 70));
    }
    if (!image.save(path, "JPEG", 80))
        return false;
    try {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        file->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Wayvista test camera";
        if (photo.latitude) {
            exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
            exif["Exif.GPSInfo.GPSLatitudeRef"] = *photo.latitude < 0 ? "S" : "N";
            exif["Exif.GPSInfo.GPSLatitude"] = dms(*photo.latitude);
        }
        if (photo.longitude) {
            exif["Exif.GPSInfo.GPSLongitudeRef"] = *photo.longitude < 0 ? "W" : "E";
            exif["Exif.GPSInfo.GPSLongitude"] = dms(*photo.longitude);
        }
        if (!photo.dateTimeOriginal.isEmpty())
            exif["Exif.Photo.DateTimeOriginal"] = photo.dateTimeOriginal.toStdString();
        if (!photo.offsetTimeOriginal.isEmpty())
            exif["Exif.Photo.OffsetTimeOriginal"] = photo.offsetTimeOriginal.toStdString();
        file->setExifData(exif);
        file->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int writeLibrary(const QString& folder, int count) {
    struct Spot {
        double latitude;
        double longitude;
    };
    // Zoos, parks and stadiums the catalog knows, and a few places it does not.
    static const Spot spots[] = {
        {51.5353, -0.1534},  {40.8296, -73.9262},  {44.4280, -110.5885}, {36.1069, -112.1129},
        {48.8584, 2.2945},   {35.6586, 139.7454},  {-33.8568, 151.2153}, {52.5200, 13.4050},
        {41.9484, -87.6553}, {34.0739, -118.2400}, {37.7786, -122.3893}, {-1.2921, 36.8219},
    };
    QDir().mkpath(folder);
    QRandomGenerator random(20261216u + uint(count));
    int written = 0;
    for (int index = 0; index < count; ++index) {
        TestPhoto photo;
        if (index % 8 != 7) {
            const Spot& spot = spots[random.bounded(int(std::size(spots)))];
            // Half at the spot, half scattered within about 50 km.
            const double spread = index % 2 == 0 ? 0.002 : 0.5;
            photo.latitude = spot.latitude + (random.generateDouble() - 0.5) * spread;
            photo.longitude = spot.longitude + (random.generateDouble() - 0.5) * spread;
        }
        const int day = 1 + random.bounded(28);
        photo.dateTimeOriginal = QStringLiteral("20%1:%2:%3 12:%4:00")
                                     .arg(15 + random.bounded(10))
                                     .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                     .arg(day, 2, 10, QLatin1Char('0'))
                                     .arg(random.bounded(60), 2, 10, QLatin1Char('0'));
        if (index % 3 == 0)
            photo.offsetTimeOriginal = QStringLiteral("+01:00");
        const QString name = QStringLiteral("photo-%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
        if (writeJpeg(QDir(folder).filePath(name), photo))
            ++written;
    }
    return written;
}

} // namespace phototestdata

#pragma GCC diagnostic pop
