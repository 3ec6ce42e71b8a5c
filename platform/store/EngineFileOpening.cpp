#include "platform/store/EngineFileOpening.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::store {

namespace {

// What the engine opens besides regular files: folders, to sync a new
// name, and the null device, to fill the lowest descriptors when the
// process started without them.
bool isAllowed(const char* path, mode_t mode) {
    return S_ISREG(mode) || S_ISDIR(mode) || (S_ISCHR(mode) && std::strcmp(path, "/dev/null") == 0);
}

int openWithoutWaiting(const char* path, int flags, int mode) {
    // The engine asks 0644 for a new database; its journals and index then
    // take the database's own mode.
    const int descriptor = ::open(path, flags | O_NONBLOCK | O_NOCTTY, (flags & O_CREAT) ? (mode & 0700) : mode);
    if (descriptor < 0)
        return descriptor;
    struct stat status {};
    const bool looked = ::fstat(descriptor, &status) == 0;
    if (!looked || !isAllowed(path, status.st_mode)) {
        const int error = looked ? ENXIO : errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

} // namespace

void openEngineFilesSafely() {
    // Every file system of the engine on this system shares one table of
    // system calls.
    sqlite3_vfs* files = sqlite3_vfs_find("unix");
    if (files && files->iVersion >= 3 && files->xSetSystemCall)
        files->xSetSystemCall(files, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openWithoutWaiting));
}

} // namespace platform::store
