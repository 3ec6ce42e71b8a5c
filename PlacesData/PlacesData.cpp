/*
 * Turns the bundle's JSON files into catalogs through one shared path: find the file, read it,
 * hand the bytes to a decoder, and wrap whichever step failed in a typed error. The region file
 * has two readers. The atlas loader takes the shared path and also records its outcome for the
 * window, under a mutex, before telling a listener. The outlines loader decodes from a memory
 * mapping to keep its footprint small, and uses the shared path only when no mapping can be had.
 */
#include "PlacesData/PlacesData.h"

#include "PlacesData/DataBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/mman.h>
#include <unistd.h>

namespace placesdata {

namespace {

// Where the file "<name>.json" of the bundle is, or why it is not there.
base::Result<QString, FileError> resourcePath(const QString& name) {
    const QString fileName = name + QStringLiteral(".json");
    const auto bundle = bundlePath();
    // With no bundle there is no folder to name, so the error's path is the bare file name.
    if (!bundle)
        return FileError{FileError::Code::fileNoSuchFile, fileName, QString::fromLatin1(missingBundleMessage)};
    const QString path = QDir(*bundle).filePath(fileName);
    if (!QFileInfo::exists(path))
        return FileError{FileError::Code::fileNoSuchFile, path, QStringLiteral("no such file")};
    return path;
}

// The whole file "<name>.json" of the bundle.
base::Result<QByteArray, FileError> readResource(const QString& name) {
    const auto path = resourcePath(name);
    if (!path)
        return path.error();
    QFile file(path.value());
    if (!file.open(QIODevice::ReadOnly))
        return FileError{FileError::Code::fileReadFailed, path.value(), file.errorString()};
    QByteArray bytes = file.readAll();
    // readAll() hands back whatever it got even when a read fails midway, so only the file's error
    // state tells a short result from a whole one.
    if (file.error() != QFileDevice::NoError)
        return FileError{FileError::Code::fileReadFailed, path.value(), file.errorString()};
    return bytes;
}

// The decoder takes the bytes and returns a result whose error type is DecodeError; its value is
// moved out, not copied.
template <class Value, class DecodeError, class Decoder>
base::Result<Value, LoadError<DecodeError>> load(const QString& name, Decoder decode) {
    const auto bytes = readResource(name);
    if (!bytes)
        return LoadError<DecodeError>{bytes.error(), bytes.error().path};
    auto decoded = decode(bytes.value());
    if (!decoded) {
        // Asked again only to name the damaged file in the error; the bare name stands in if no
        // bundle is set by now.
        const auto bundle = bundlePath();
        const QString path = bundle ? QDir(*bundle).filePath(name + QStringLiteral(".json")) : name;
        return LoadError<DecodeError>{decoded.error(), path};
    }
    return std::move(decoded).value();
}

} // namespace

QString FileError::describe() const {
    // Both values go in with one call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("%1: %2").arg(path, message);
}

base::Result<sitemere::PlaceCatalog, PlaceLoadError> loadPlaceCatalog() {
    return load<sitemere::PlaceCatalog, sitemere::PlaceCatalog::LoadError>(QStringLiteral("places"),
                                                                           &sitemere::PlaceCatalog::fromData);
}

base::Result<sitemere::PortCatalog, PortLoadError> loadPortCatalog() {
    return load<sitemere::PortCatalog, sitemere::PortCatalog::LoadError>(QStringLiteral("ports"),
                                                                         &sitemere::PortCatalog::fromData);
}

namespace {

// The mutex guards both other fields, since loads may run on other threads than the one that asks.
struct RegionFailures {
    QMutex mutex;
    std::optional<QString> last;
    std::function<void(const QString&)> listener;
};

RegionFailures& regionFailures() {
    static RegionFailures failures;
    return failures;
}

} // namespace

base::Result<sitemere::RegionAtlas, RegionLoadError> loadRegionAtlas() {
    auto loaded = load<sitemere::RegionAtlas, sitemere::RegionAtlas::LoadError>(QStringLiteral("regions"),
                                                                                &sitemere::RegionAtlas::fromData);
    RegionFailures& failures = regionFailures();
    std::function<void(const QString&)> listener;
    {
        // The listener is copied under the lock but called after it is released. The mutex is not
        // recursive, so a listener that calls regionAtlasFailure() would otherwise block forever.
        QMutexLocker lock(&failures.mutex);
        failures.last = loaded ? std::nullopt : std::optional<QString>(loaded.error().describe());
        if (!loaded)
            listener = failures.listener;
    }
    if (listener)
        listener(loaded.error().describe());
    return loaded;
}

base::Result<sitemere::RegionOutlines, RegionLoadError> loadRegionOutlines() {
    // The file is read from its mapping, and the pages of the parts not being
    // read go back as it is decoded, so that its eight megabytes are not held
    // whole beside the outlines they become.
    const auto path = resourcePath(QStringLiteral("regions"));
    QFile file(path ? path.value() : QString());
    // Zero when the file is missing, cannot be opened or is empty; all three lead to the ordinary
    // load below, which produces the proper error.
    const qint64 size = path && file.open(QIODevice::ReadOnly) ? file.size() : 0;
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return load<sitemere::RegionOutlines, sitemere::RegionAtlas::LoadError>(
            QStringLiteral("regions"),
            [](const QByteArray& bytes) { return sitemere::RegionAtlas::outlinesFromData(bytes); });
    // Wraps the mapping without copying it, so these bytes are valid only while `file` lives: its
    // destructor unmaps them.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, a span from 5000 to 20000 gives first = 8192 and last = 16384, so two
    // pages go back. The mapping starts at file offset 0, so these offsets are page boundaries in
    // memory too.
    auto decoded = sitemere::RegionAtlas::outlinesFromData(bytes, [mapped, page](qsizetype begin, qsizetype end) {
        // Only the pages the span covers whole.
        const qsizetype first = (begin + page - 1) / page * page, last = end / page * page;
        // A span inside one page, such as 100 to 4000, gives first = 4096 and last = 0. A dropped
        // page that is touched again is read back from the file.
        if (last > first)
            madvise(mapped + first, std::size_t(last - first), MADV_DONTNEED);
    });
    if (!decoded)
        return RegionLoadError{decoded.error(), file.fileName()};
    return std::move(decoded).value();
}

std::optional<QString> regionAtlasFailure() {
    QMutexLocker lock(&regionFailures().mutex);
    return regionFailures().last;
}

void setRegionAtlasFailureListener(std::function<void(const QString& reason)> listener) {
    QMutexLocker lock(&regionFailures().mutex);
    regionFailures().listener = std::move(listener);
}

} // namespace placesdata
