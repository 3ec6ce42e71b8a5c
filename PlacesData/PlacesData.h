// Loads the built-in place, port and region files, with a typed error for each way a file can fail.
#pragma once

#include "base/Result.h"
#include "domain/cruises/PortCatalog.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/regions/RegionAtlas.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The built-in data files: every call finds its file in the data bundle, reads
// it whole and decodes it again; nothing is kept between calls. The loaders
// never substitute defaults: callers decide what stands in for a failure.
namespace placesdata {

// A file of the bundle that could not be read.
struct FileError {
    enum class Code {
        fileNoSuchFile, // the bundle holds no such file
        fileReadFailed, // it exists but could not be read
    };

    Code code = Code::fileNoSuchFile;
    QString path;
    QString message;

    QString describe() const;
    bool operator==(const FileError&) const = default;
};

// Why a loader gave nothing: the file, or the decoder's own error unchanged.
template <class DecodeError>
struct LoadError {
    std::variant<FileError, DecodeError> reason;
    QString path; // of the file that did not decode

    const FileError* fileError() const { return std::get_if<FileError>(&reason); }
    const DecodeError* decodeError() const { return std::get_if<DecodeError>(&reason); }
    // A file that was read but does not decode is damaged, and is called so.
    QString describe() const {
        if (fileError())
            return fileError()->describe();
        return QStringLiteral("%1 is damaged (%2)")
            .arg(path.isEmpty() ? QStringLiteral("the file") : path, decodeError()->describe());
    }
};

using PlaceLoadError = LoadError<sitemere::PlaceCatalog::LoadError>;
using PortLoadError = LoadError<sitemere::PortCatalog::LoadError>;
using RegionLoadError = LoadError<sitemere::RegionAtlas::LoadError>;

// "places.json", "ports.json" and "regions.json" of the data bundle.
base::Result<sitemere::PlaceCatalog, PlaceLoadError> loadPlaceCatalog();
base::Result<sitemere::PortCatalog, PortLoadError> loadPortCatalog();
base::Result<sitemere::RegionAtlas, RegionLoadError> loadRegionAtlas();
// The rings alone of "regions.json", for drawing: lighter than the atlas.
// A failure here is neither kept nor told; loadRegionAtlas does that.
base::Result<sitemere::RegionOutlines, RegionLoadError> loadRegionOutlines();

// The region file is loaded only when a map or a photo scan needs it, on the
// thread that needs it. Why its last load failed is kept here (none after a
// load that succeeded) and told to the listener, on the loading thread, so
// that the window can say why borders are missing.
std::optional<QString> regionAtlasFailure();
void setRegionAtlasFailureListener(std::function<void(const QString& reason)> listener);

} // namespace placesdata
