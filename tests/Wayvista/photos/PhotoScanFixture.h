// A Pictures folder of real JPEGs in a temporary home, and places to match.
#pragma once

#include "tools/photo-testdata/TestPhotos.h"

#include "Wayvista/photos/PhotoScanSkips.h"
#include "domain/places/Place.h"
#include "platform/photos/PhotoLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

#include <sys/stat.h>

namespace wayvista {

inline void PrintTo(const PhotoScanSkips& skipped, std::ostream* out) {
    *out << skipped.folders << " folders (first " << skipped.firstFolder.toStdString() << "), " << skipped.photos
         << " photos (first in " << skipped.firstPhotoFolder.toStdString() << ")";
}

} // namespace wayvista

namespace photoscantest {

inline sitemere::Place londonZoo() {
    sitemere::Place place;
    place.id = QStringLiteral("london-zoo");
    place.name = QStringLiteral("London Zoo");
    place.latitude = 51.5353;
    place.longitude = -0.1534;
    place.country = QStringLiteral("GB");
    place.area = QStringLiteral("London");
    place.kinds = {sitemere::PlaceKind::zoo};
    return place;
}

inline const phototestdata::TestPhoto atTheZoo{51.5353, -0.1534, QStringLiteral("2024:06:01 14:30:00"),
                                               QStringLiteral("+01:00")};

class PicturesFolder {
  public:
    QString path() const { return m_dir.filePath(QStringLiteral("Pictures")); }
    platform::photos::LibraryFolders folders() const { return {path(), {}}; }

    // A zoo photo, a truncated JPEG, a FIFO, a dot-folder with a photo and a
    // symlink loop: one photo read, with a location, and one that cannot be.
    void fillWithTraps() const {
        QDir().mkpath(path() + QStringLiteral("/.cache"));
        write(QStringLiteral("zoo.jpg"), atTheZoo);
        write(QStringLiteral(".cache/zoo.jpg"), atTheZoo);
        QFile truncated(path() + QStringLiteral("/truncated.jpg"));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        truncated.write(QByteArray::fromHex("FFD8FFE1002045786966000049492A00"));
        truncated.close();
        ASSERT_EQ(::mkfifo(QFile::encodeName(path() + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path(), path() + QStringLiteral("/loop")));
    }

    // `count` copies of one zoo photo.
    void fillWithCopies(int count) const {
        QDir().mkpath(path());
        const QString first = path() + QStringLiteral("/photo-0.jpg");
        ASSERT_TRUE(phototestdata::writeJpeg(first, atTheZoo));
        QFile source(first);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // Plain writes: QFile::copy syncs every copy to disk, which is slow.
        for (int i = 1; i < count; ++i) {
            QFile copy(path() + QStringLiteral("/photo-%1.jpg").arg(i));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            ASSERT_EQ(copy.write(bytes), bytes.size());
        }
    }

    void write(const QString& name, const phototestdata::TestPhoto& photo) const {
        QDir().mkpath(path());
        ASSERT_TRUE(phototestdata::writeJpeg(path() + QLatin1Char('/') + name, photo));
    }

    // A file of these bytes, in a subfolder if the name has one.
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(path() + QLatin1Char('/') + name);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A photo whose every read fails with an input/output error, for any
    // user: the kernel's view of the reading process's own memory, which
    // answers a read at its start with EIO. One file: a second link to it
    // would be the same file, which the scan counts once.
    void writeFailingPhoto(const QString& name) const {
        QDir().mkpath(QFileInfo(path() + QLatin1Char('/') + name).path());
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path() + QLatin1Char('/') + name));
    }

  private:
    QTemporaryDir m_dir;
};

} // namespace photoscantest
