// Feeds arbitrary bytes, as the description of a small tree of folders, to
// the walk of the photo library. Each input builds its tree afresh in a
// scratch folder: folders, files with picture names and others, hidden
// names, symlinks to files and to folders (loops among them), links that
// lead nowhere, hard links and FIFOs, and a few more top folders that may lie
// inside Pictures, name it again or be symlinks. Whatever the tree, the walk
// lists exactly the regular files with picture names that can be reached
// through real folders from a top folder without passing a hidden name, each
// file once, and never waits on a FIFO.
#include "fuzz/FuzzSupport.h"
#include "platform/photos/PhotoLibrary.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fuzzsupport::check;
using fuzzsupport::choose;
using platform::photos::LibraryFolders;
using platform::photos::PhotoLibrary;

namespace {

// Bounds that keep every input quick to build and to walk.
constexpr std::size_t maximumEntries = 24;
constexpr std::size_t maximumNameBytes = 12;
constexpr std::size_t maximumAddedFolders = 3;

using FileID = std::pair<dev_t, ino_t>;

enum class Kind { folder, picture, other, fileLink, folderLink, danglingLink, hardLink, fifo, count };

template <typename T>
const T& pick(FuzzedDataProvider& input, const std::vector<T>& from) {
    return from[choose(input, from.size())];
}

// A name that is one entry of a folder: never empty, ".", ".." or holding a
// slash or a zero byte. Files take picture names, other files other names,
// and the rest (folders, links, FIFOs) either.
std::string entryName(FuzzedDataProvider& input, Kind kind) {
    static const std::vector<std::string> pictureNames{"a.jpg",  "B.JPEG", "c.heic",    "d.png", "e.CR2",
                                                       ".f.jpg", "g.tif",  "h.jpg.txt", "jpg",   ".jpg"};
    static const std::vector<std::string> otherNames{"notes.txt", "album", ".thumbnails", "Trips", "x"};
    static const std::vector<std::string> anyNames = [] {
        std::vector<std::string> names = pictureNames;
        names.insert(names.end(), otherNames.begin(), otherNames.end());
        return names;
    }();
    std::string name = pick(input, kind == Kind::picture ? pictureNames : kind == Kind::other ? otherNames : anyNames);
    if (input.ConsumeBool())
        name = input.ConsumeRandomLengthString(maximumNameBytes) + name;
    std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
    if (name.empty() || name == "." || name == "..")
        name = "n";
    return name;
}

// A new file by the name's own bytes, which need not be UTF-8.
bool makeFile(const std::string& path, const std::string& contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
    ::close(fd);
    return written;
}

struct Tree {
    std::string root;                 // the scratch folder the tree is built in
    std::vector<std::string> folders; // Pictures first
    std::vector<std::string> files;
    std::vector<std::string> all; // every entry made
};

void make(Tree& tree, FuzzedDataProvider& input) {
    const auto entries = choose(input, maximumEntries + 1);
    for (std::size_t index = 0; index < entries && input.remaining_bytes() > 0; ++index) {
        const auto kind = static_cast<Kind>(choose(input, std::size_t(Kind::count)));
        const std::string parent = pick(input, tree.folders);
        const std::string path = parent + '/' + entryName(input, kind);
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0)
            continue; // the name is taken
        bool made = false;
        switch (kind) {
        case Kind::folder:
            made = ::mkdir(path.c_str(), 0700) == 0;
            if (made)
                tree.folders.push_back(path);
            break;
        case Kind::picture:
        case Kind::other:
            made = makeFile(path, std::to_string(index));
            if (made)
                tree.files.push_back(path);
            break;
        case Kind::fileLink:
        case Kind::hardLink:
            if (!tree.files.empty()) {
                const std::string& target = pick(input, tree.files);
                made = (kind == Kind::fileLink ? ::symlink(target.c_str(), path.c_str())
                                               : ::link(target.c_str(), path.c_str())) == 0;
            }
            break;
        case Kind::folderLink: {
            // Any folder of the tree: its parent, itself below, a loop.
            const std::string target = pick(input, tree.folders);
            made = ::symlink(target.c_str(), path.c_str()) == 0;
            break;
        }
        case Kind::danglingLink:
            made = ::symlink((tree.root + "/nowhere").c_str(), path.c_str()) == 0;
            break;
        case Kind::fifo:
            made = ::mkfifo(path.c_str(), 0600) == 0;
            break;
        case Kind::count:
            break;
        }
        if (made)
            tree.all.push_back(path);
    }
}

// The files the walk should find below one top folder, read plainly: every
// folder read whole, recursively, without following symlinks to folders.
void expectBelow(const std::string& folder, std::set<FileID>& folders, std::set<FileID>& files, bool top) {
    struct stat status {};
    if ((top ? ::stat(folder.c_str(), &status) : ::lstat(folder.c_str(), &status)) != 0 || !S_ISDIR(status.st_mode))
        return;
    if (!folders.insert({status.st_dev, status.st_ino}).second)
        return;
    DIR* handle = ::opendir(folder.c_str());
    if (handle == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle))
        names.emplace_back(entry->d_name);
    ::closedir(handle);
    for (const std::string& name : names) {
        if (name.front() == '.')
            continue;
        const std::string path = folder + '/' + name;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0)
            continue;
        if (S_ISDIR(entry.st_mode)) {
            expectBelow(path, folders, files, false);
            continue;
        }
        if (!PhotoLibrary::isImageName(name.c_str()))
            continue;
        if (S_ISLNK(entry.st_mode) && ::stat(path.c_str(), &entry) != 0)
            continue;
        if (S_ISREG(entry.st_mode))
            files.insert({entry.st_dev, entry.st_ino});
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString scratch = fuzzsupport::scratch().filePath(QStringLiteral("library"));
    QDir(scratch).removeRecursively();
    check(QDir().mkpath(scratch + QStringLiteral("/Pictures")));

    Tree tree;
    tree.root = QFile::encodeName(scratch).toStdString();
    tree.folders.push_back(tree.root + "/Pictures");
    make(tree, input);

    // Pictures, then a few more top folders: any folder or entry of the
    // tree, named as it is or with a slash after it.
    LibraryFolders folders{QFile::decodeName(tree.folders.front().c_str()), {}};
    const auto added = choose(input, maximumAddedFolders + 1);
    for (std::size_t index = 0; index < added && !tree.all.empty(); ++index) {
        const std::string& top = pick(input, tree.all);
        folders.added << QFile::decodeName(top.c_str()) + (input.ConsumeBool() ? QStringLiteral("/") : QString());
    }

    const PhotoLibrary library = PhotoLibrary::fetch(folders);

    std::set<FileID> expectedFolders;
    std::set<FileID> expected;
    for (const QString& top : folders.all())
        expectBelow(QFile::encodeName(QDir::cleanPath(top)).toStdString(), expectedFolders, expected, true);
    std::set<FileID> listed;
    for (std::size_t index = 0; index < library.count(); ++index) {
        struct stat status {};
        check(::stat(library.path(index).c_str(), &status) == 0 && S_ISREG(status.st_mode));
        // Each file once, however many ways lead to it.
        check(listed.insert({status.st_dev, status.st_ino}).second);
    }
    check(listed == expected);
    check(!library.noFolderOpened());
    check(!library.stopped());
    return 0;
}
