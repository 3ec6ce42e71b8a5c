// The photo library: the XDG Pictures folder and the folders the user added,
// walked for image files whose location and date can then be read.
#pragma once

#include "platform/photos/PhotoMetadata.h"

#include <QString>
#include <QStringList>

#include <stop_token>
#include <string>
#include <vector>

namespace platform::photos {

// What the library lets the program read.
enum class Authorization {
    notDetermined,
    restricted,
    denied,     // no folder of the library can be opened
    authorized, // every folder could be opened
    limited,    // some folders or subfolders could not be opened
};

struct LibraryFolders {
    QString pictures;  // the XDG Pictures folder
    QStringList added; // folders the user added

    // The desktop's Pictures folder (XDG user dirs), which may not exist.
    static QString xdgPicturesFolder();
    // Pictures first, then the added ones; empty entries left out.
    QStringList all() const;
};

// Opens the top folders only: denied when none opens, limited when some do not,
// else authorized. Blocking; call it off the GUI thread.
Authorization requestAuthorization(const LibraryFolders& folders);

// The image files of the library, listed before anything is read so that
// progress has a total. Dot-entries are skipped, directory symlinks are not
// followed, only regular files are listed, and a file or folder reached twice
// (overlapping folders, hard links, bind mounts) counts once.
class PhotoLibrary {
  public:
    // Walks the folders; checks `stop` at every entry and returns what it has
    // when asked to stop.
    static PhotoLibrary fetch(const LibraryFolders& folders, std::stop_token stop = {});

    std::size_t count() const { return m_paths.size(); }
    // The file's path, in the file system's own bytes.
    const std::string& path(std::size_t index) const { return m_paths[index]; }
    // Reads the location and date of one item, or says it could not be read.
    PhotoMetadata item(std::size_t index) const;

    // Folders (top or below) that could not be opened; their photos were
    // skipped.
    int unreadableFolders() const { return m_unreadableFolders; }
    // The first of them as the walk met them, in the file system's own bytes;
    // empty when there is none.
    const std::string& firstUnreadableFolder() const { return m_firstUnreadableFolder; }
    // None of the top folders could be opened.
    bool noFolderOpened() const { return m_noFolderOpened; }
    bool stopped() const { return m_stopped; }

    Authorization authorization() const;

    // Whether a file name has the extension of an image format that can carry
    // EXIF (JPEG, TIFF and raw formats, HEIC/HEIF/AVIF, PNG, WebP).
    static bool isImageName(const char* name);

  private:
    std::vector<std::string> m_paths;
    int m_unreadableFolders = 0;
    std::string m_firstUnreadableFolder;
    bool m_noFolderOpened = false;
    bool m_stopped = false;
};

} // namespace platform::photos
