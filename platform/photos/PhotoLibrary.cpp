// Walking the library's folders for image files.
#include "platform/photos/PhotoLibrary.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::photos {

namespace {

using FileID = std::pair<dev_t, ino_t>;

// Opens a folder without waiting on anything that is not a folder. Only a
// top folder, which the user named, may be reached through a symlink.
DIR* openFolder(const std::string& path, struct stat* status, bool followSymlink) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (followSymlink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return nullptr;
    if (::fstat(fd, status) != 0) {
        ::close(fd);
        return nullptr;
    }
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr)
        ::close(fd);
    return folder;
}

class Walk {
  public:
    explicit Walk(std::stop_token stop) : m_stop(std::move(stop)) {}

    // Lists one top folder; false when it cannot be opened.
    bool root(const std::string& path) {
        std::vector<std::string> pending{path};
        bool opened = false;
        bool first = true;
        while (!pending.empty()) {
            if (m_stop.stop_requested()) {
                m_stopped = true;
                return opened;
            }
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            const Outcome outcome = list(folder, pending, first);
            if (first)
                opened = outcome != Outcome::failed;
            else if (outcome == Outcome::failed)
                noteUnreadable(folder);
            first = false;
        }
        return opened;
    }

    std::vector<std::string> paths;
    int unreadable() const { return m_unreadable; }
    const std::string& firstUnreadable() const { return m_firstUnreadable; }
    bool stopped() const { return m_stopped; }

    void noteUnreadable(const std::string& folder) {
        if (m_unreadable++ == 0)
            m_firstUnreadable = folder;
    }

  private:
    enum class Outcome { listed, alreadySeen, failed };

    Outcome list(const std::string& path, std::vector<std::string>& pending, bool top) {
        struct stat status {};
        DIR* folder = openFolder(path, &status, top);
        if (folder == nullptr)
            return Outcome::failed;
        if (!m_folders.insert({status.st_dev, status.st_ino}).second) {
            ::closedir(folder);
            return Outcome::alreadySeen;
        }
        const int fd = ::dirfd(folder);
        while (const dirent* entry = ::readdir(folder)) {
            if (m_stop.stop_requested()) {
                m_stopped = true;
                break;
            }
            // Dot-entries: ".", ".." and hidden files and folders alike.
            if (entry->d_name[0] == '.')
                continue;
            add(fd, path, entry, pending);
        }
        ::closedir(folder);
        return Outcome::listed;
    }

    void add(int folderFD, const std::string& folder, const dirent* entry, std::vector<std::string>& pending) {
        const unsigned char type = entry->d_type;
        if (type == DT_DIR) {
            pending.push_back(join(folder, entry->d_name));
            return;
        }
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            return; // FIFOs, sockets, devices
        if (!PhotoLibrary::isImageName(entry->d_name))
            return;
        struct stat status {};
        // A symlink to a file is followed; one to a folder is not (below).
        const int flags = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
        if (::fstatat(folderFD, entry->d_name, &status, flags) != 0) {
            // A photo that cannot even be looked at (behind a folder it may
            // not enter, on a failing disk) is listed all the same, so that
            // its read fails and is counted; a link to nothing is no photo.
            if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP)
                paths.push_back(join(folder, entry->d_name));
            return;
        }
        if (S_ISDIR(status.st_mode) && type == DT_UNKNOWN) {
            pending.push_back(join(folder, entry->d_name));
            return;
        }
        if (!S_ISREG(status.st_mode))
            return;
        if (m_files.insert({status.st_dev, status.st_ino}).second)
            paths.push_back(join(folder, entry->d_name));
    }

    static std::string join(const std::string& folder, const char* name) {
        std::string path = folder;
        if (path.empty() || path.back() != '/')
            path += '/';
        path += name;
        return path;
    }

    std::stop_token m_stop;
    std::set<FileID> m_folders;
    std::set<FileID> m_files;
    int m_unreadable = 0;
    std::string m_firstUnreadable;
    bool m_stopped = false;
};

std::string nativePath(const QString& path) {
    return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

} // namespace

QString LibraryFolders::xdgPicturesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QStringList LibraryFolders::all() const {
    QStringList folders;
    for (const QString& folder : QStringList{pictures} + added) {
        // Only absolute paths: a relative one would depend on the current
        // folder of the moment.
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders;
}

Authorization requestAuthorization(const LibraryFolders& folders) {
    int opened = 0;
    int failed = 0;
    for (const QString& folder : folders.all()) {
        struct stat status {};
        if (DIR* handle = openFolder(nativePath(folder), &status, true)) {
            ::closedir(handle);
            ++opened;
        } else {
            ++failed;
        }
    }
    if (opened == 0)
        return Authorization::denied;
    return failed > 0 ? Authorization::limited : Authorization::authorized;
}

PhotoLibrary PhotoLibrary::fetch(const LibraryFolders& folders, std::stop_token stop) {
    Walk walk(std::move(stop));
    int opened = 0;
    for (const QString& folder : folders.all()) {
        if (walk.stopped())
            break;
        const std::string path = nativePath(folder);
        if (walk.root(path))
            ++opened;
        else if (!walk.stopped())
            walk.noteUnreadable(path);
    }
    PhotoLibrary library;
    library.m_paths = std::move(walk.paths);
    library.m_unreadableFolders = walk.unreadable();
    library.m_firstUnreadableFolder = walk.firstUnreadable();
    library.m_noFolderOpened = opened == 0;
    library.m_stopped = walk.stopped();
    return library;
}

PhotoMetadata PhotoLibrary::item(std::size_t index) const {
    return readMetadata(m_paths[index]);
}

Authorization PhotoLibrary::authorization() const {
    if (m_noFolderOpened)
        return Authorization::denied;
    return m_unreadableFolders > 0 ? Authorization::limited : Authorization::authorized;
}

bool PhotoLibrary::isImageName(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name)
        return false;
    static const char* const extensions[] = {
        "jpg",  "jpeg", "jpe", "tif", "tiff", "dng", "heic", "heif", "hif", "avif", "png",
        "webp", "cr2",  "cr3", "nef", "nrw",  "arw", "orf",  "rw2",  "raf", "pef",  "srw",
    };
    for (const char* extension : extensions) {
        if (::strcasecmp(dot + 1, extension) == 0)
            return true;
    }
    return false;
}

} // namespace platform::photos
