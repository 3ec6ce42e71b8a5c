// Feeds arbitrary bytes, as the description of what lies in the data folder,
// to the move of the records from the folder used before into the
// application group's folder. Each input builds both folders afresh in a
// scratch folder: either may be missing, a folder, a file, a symlink to the
// other or to a third folder, or a link that leads nowhere, and a folder
// holds a few entries (the store and SQLite's files beside it, other files,
// folders, symlinks and FIFOs). Whatever lies there, the move only renames:
// every file, link and FIFO is still there afterwards with what it held, no
// entry outside the folder used before is replaced, nothing moves while the
// store is open or when the group's folder has a store of its own, and the
// store is opened where it now lies.
#include "Wayvista/app/StoreLocation.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using fuzzsupport::check;
using fuzzsupport::choose;

namespace {

constexpr std::size_t maximumEntries = 8;
const QString group = QStringLiteral("Wayvista");

struct Entry {
    ino_t inode = 0;
    mode_t type = 0;
    std::string held; // a file's bytes or a link's target
    bool operator==(const Entry&) const = default;
};

// Every entry below `path`, by its path, without following symlinks.
void snapshot(const std::string& path, std::map<std::string, Entry>& entries) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return;
    Entry entry{status.st_ino, status.st_mode & S_IFMT, {}};
    if (S_ISREG(status.st_mode)) {
        QFile file(QFile::decodeName(path.c_str()));
        check(file.open(QIODevice::ReadOnly));
        entry.held = file.readAll().toStdString();
    } else if (S_ISLNK(status.st_mode)) {
        std::vector<char> target(4096);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        entry.held = std::string(target.data(), length > 0 ? std::size_t(length) : 0);
    }
    entries[path] = entry;
    if (!S_ISDIR(status.st_mode))
        return;
    DIR* folder = ::opendir(path.c_str());
    check(folder != nullptr);
    std::vector<std::string> names;
    while (const dirent* child = ::readdir(folder)) {
        const std::string name = child->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : names)
        snapshot(path + '/' + name, entries);
}

// The files, links and FIFOs by inode: what renaming keeps.
std::map<ino_t, Entry> nonFolders(const std::map<std::string, Entry>& entries) {
    std::map<ino_t, Entry> kept;
    for (const auto& [path, entry] : entries) {
        if (entry.type != S_IFDIR)
            check(kept.emplace(entry.inode, entry).second);
    }
    return kept;
}

bool present(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

ino_t inode(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

void fill(const std::string& folder, FuzzedDataProvider& input, int& made) {
    static const std::vector<std::string> names{"Wayvista.store",
                                                "Wayvista.store-wal",
                                                "Wayvista.store-shm",
                                                "Wayvista.store-journal",
                                                "shared-defaults.json",
                                                "widgets.json",
                                                "Wayvista.store.bak",
                                                "versions",
                                                "current",
                                                ".hidden"};
    const auto entries = choose(input, maximumEntries + 1);
    for (std::size_t index = 0; index < entries; ++index) {
        std::string name = names[choose(input, names.size())];
        if (choose(input, 4) == 0)
            name = "x" + std::to_string(input.ConsumeIntegral<std::uint8_t>());
        const std::string path = folder + '/' + name;
        if (present(path))
            continue;
        const std::string contents = "file " + std::to_string(++made);
        switch (choose(input, 5)) {
        case 0:
        case 1:
            fuzzsupport::writeFile(QFile::decodeName(path.c_str()), QByteArray::fromStdString(contents));
            break;
        case 2:
            check(::mkdir(path.c_str(), 0700) == 0);
            fuzzsupport::writeFile(QFile::decodeName((path + "/inside").c_str()), QByteArray::fromStdString(contents));
            break;
        case 3:
            // Beside it, by a relative name, or leading nowhere.
            check(::symlink(names[choose(input, names.size())].c_str(), path.c_str()) == 0);
            break;
        default:
            check(::mkfifo(path.c_str(), 0600) == 0);
            break;
        }
    }
}

// One of the two folders: missing, a folder with entries, a file, a symlink
// to the other folder or to a third one, or a link that leads nowhere.
void makeFolder(const std::string& path, const std::string& other, const std::string& third, FuzzedDataProvider& input,
                int& made) {
    switch (choose(input, 6)) {
    case 0:
        break;
    case 1:
    case 2:
        check(::mkdir(path.c_str(), 0700) == 0);
        fill(path, input, made);
        break;
    case 3:
        fuzzsupport::writeFile(QFile::decodeName(path.c_str()), "not a folder");
        break;
    case 4:
        check(::symlink((input.ConsumeBool() ? other : third).c_str(), path.c_str()) == 0);
        break;
    default:
        check(::symlink((path + ".gone").c_str(), path.c_str()) == 0);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString scratch = fuzzsupport::scratch().filePath(QStringLiteral("records"));
    QDir(scratch).removeRecursively();
    const QString dataHome = scratch + QStringLiteral("/data");
    check(QDir().mkpath(dataHome));
    const std::string root = QFile::encodeName(scratch).toStdString();
    const std::string former = QFile::encodeName(dataHome + '/' + wayvista::formerStoreFolder).toStdString();
    const std::string current = QFile::encodeName(dataHome + '/' + group).toStdString();
    const std::string third = root + "/elsewhere";
    int made = 0;
    check(::mkdir(third.c_str(), 0700) == 0);
    fill(third, input, made);
    makeFolder(former, current, third, input, made);
    makeFolder(current, former, third, input, made);

    const std::string store = QFile::encodeName(records::storeFileName).toStdString();
    const bool formerStore = present(former + '/' + store);
    const bool currentStore = present(current + '/' + store);
    bool busy = false;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        busy = busy || present(former + '/' + store + suffix);
    const ino_t storeInode = inode(former + '/' + store);
    std::map<std::string, Entry> before;
    snapshot(root, before);
    // The folder the records come from, through a symlink if it is one.
    char* resolved = ::realpath(former.c_str(), nullptr);
    const std::string source = resolved ? resolved : former;
    std::free(resolved);

    const records::ContainerOptions options =
        wayvista::storeOptionsMovingFormerRecords(group, wayvista::formerStoreFolder, dataHome);

    std::map<std::string, Entry> after;
    snapshot(root, after);
    check(options.dataHome == dataHome);
    check(options.appGroup == group || options.appGroup == wayvista::formerStoreFolder);
    // Renamed, never copied, replaced or lost.
    check(nonFolders(after) == nonFolders(before));
    for (const auto& [path, entry] : before) {
        const bool inSource = path == former || path == source || path.starts_with(source + '/');
        if (!inSource)
            check(after.count(path) == 1 && after.at(path).inode == entry.inode);
    }
    if (!formerStore || currentStore || busy) {
        check(after == before);
        check(options.appGroup == (formerStore && !currentStore ? wayvista::formerStoreFolder : group));
    } else if (options.appGroup == group) {
        check(inode(current + '/' + store) == storeInode && !present(former + '/' + store));
    } else {
        check(inode(former + '/' + store) == storeInode);
    }
    return 0;
}
