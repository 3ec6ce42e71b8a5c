// Makes the disk under every SQLite file of the process full, for as long as the object lives.
//
//   testsupport::FullDisk disk;   // from here on, no file can grow
//   testsupport::FullDisk later(false);  // connections opened now see the disk fill up at later.fill()
//
// The engine's own file layer is wrapped (as its own I/O-error tests do):
// writes and growth that need new space fail as a full disk fails them,
// SQLITE_FULL from the database and journal files and an I/O error with
// ENOSPC from the shared-memory index, with ENOSPC as the system's last
// error. Writes within a file's present size still succeed, as on a real
// disk. Everything else is the real engine on real files. Only connections
// opened while the object lives see the full disk.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace testsupport {

class FullDisk {
  public:
    explicit FullDisk(bool fullNow = true) {
        s_full = fullNow;
        s_lastError = 0;
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "full-disk";
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = open;
        s_vfs.xGetLastError = lastError;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    void fill() { s_full = true; }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct File {
        sqlite3_file base;
        std::string* path; // of the database, for its shared-memory index
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* cast(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static int failed(int code) {
        s_lastError = ENOSPC;
        errno = ENOSPC;
        return code;
    }

    // The methods of every wrapped file, each calling the real one.
    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods table = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) {
                File* file = cast(f);
                const int code = file->real()->pMethods->xClose(file->real());
                delete file->path;
                return code;
            };
            m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                return cast(f)->real()->pMethods->xRead(cast(f)->real(), data, amount, offset);
            };
            m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                sqlite3_int64 size = 0;
                cast(f)->real()->pMethods->xFileSize(cast(f)->real(), &size);
                if (s_full && offset + amount > size)
                    return failed(SQLITE_FULL);
                return cast(f)->real()->pMethods->xWrite(cast(f)->real(), data, amount, offset);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return cast(f)->real()->pMethods->xTruncate(cast(f)->real(), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                return cast(f)->real()->pMethods->xSync(cast(f)->real(), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return cast(f)->real()->pMethods->xFileSize(cast(f)->real(), size);
            };
            m.xLock = [](sqlite3_file* f, int lock) { return cast(f)->real()->pMethods->xLock(cast(f)->real(), lock); };
            m.xUnlock = [](sqlite3_file* f, int lock) {
                return cast(f)->real()->pMethods->xUnlock(cast(f)->real(), lock);
            };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return cast(f)->real()->pMethods->xCheckReservedLock(cast(f)->real(), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return cast(f)->real()->pMethods->xFileControl(cast(f)->real(), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return cast(f)->real()->pMethods->xSectorSize(cast(f)->real()); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return cast(f)->real()->pMethods->xDeviceCharacteristics(cast(f)->real());
            };
            // The index grows in regions; a region beyond the file's present
            // size needs space the disk does not have.
            m.xShmMap = [](sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
                struct stat index {};
                const std::string shm = *cast(f)->path + "-shm";
                const bool grows = ::stat(shm.c_str(), &index) != 0 || index.st_size < off_t(region + 1) * regionSize;
                if (s_full && grows && extend)
                    return failed(SQLITE_IOERR_SHMSIZE);
                return cast(f)->real()->pMethods->xShmMap(cast(f)->real(), region, regionSize, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return cast(f)->real()->pMethods->xShmLock(cast(f)->real(), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { cast(f)->real()->pMethods->xShmBarrier(cast(f)->real()); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return cast(f)->real()->pMethods->xShmUnmap(cast(f)->real(), deleteFlag);
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return cast(f)->real()->pMethods->xFetch(cast(f)->real(), offset, amount, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return cast(f)->real()->pMethods->xUnfetch(cast(f)->real(), offset, page);
            };
            return m;
        }();
        return &table;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* ours = cast(file);
        ours->base.pMethods = nullptr;
        const int code = s_real->xOpen(s_real, name, ours->real(), flags, outFlags);
        if (code != SQLITE_OK || !ours->real()->pMethods)
            return code;
        ours->path = new std::string(name ? name : "");
        ours->base.pMethods = methods();
        return code;
    }

    static int lastError(sqlite3_vfs*, int size, char* message) {
        if (s_lastError == 0)
            return s_real->xGetLastError(s_real, size, message);
        if (message && size > 0)
            std::strncpy(message, std::strerror(s_lastError), size_t(size - 1));
        return s_lastError;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline int s_lastError = 0;
    static inline bool s_full = false;
};

} // namespace testsupport
