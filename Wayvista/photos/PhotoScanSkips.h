// What a photo scan had to leave out, and a folder to name for each kind.
#pragma once

#include <QString>

namespace wayvista {

struct PhotoScanSkips {
    int folders = 0;          // folders that could not be opened: their photos were not listed
    QString firstFolder;      // the first of them
    int photos = 0;           // photos listed that could not be opened or read
    QString firstPhotoFolder; // the folder that holds the first of them

    bool operator==(const PhotoScanSkips&) const = default;
};

} // namespace wayvista
