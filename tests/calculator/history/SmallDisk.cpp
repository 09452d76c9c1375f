/*
 * Makes SQLite believe that a folder lies on a disk with little space left. A layer over the
 * platform's file system module is registered as the default, so connections opened afterwards go
 * through it. Its open wraps each file and marks those in the folder; its write refuses growth
 * beyond the capacity with SQLITE_FULL, and other calls are passed on. The limit sits in one
 * shared state, so one SmallDisk can be in force at a time.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Kept in static storage because SQLite holds on to the registered layer and open connections go
// on using it after a SmallDisk is gone.
struct Disk {
    sqlite3_vfs* base = nullptr;
    sqlite3_vfs layer{};
    QString folder;
    // Bytes the folder may hold; negative: no limit.
    qint64 capacity = -1;
};

Disk& disk() {
    static Disk shared;
    return shared;
}

// Counts files directly in the folder. The "-shm" file is left out: it is shared memory for the
// write-ahead log, and SQLite doesn't fill it through the write call limited here.
qint64 folderSize(const QString& folder) {
    qint64 size = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (!file.fileName().endsWith(QLatin1String("-shm")))
            size += file.size();
    return size;
}

// A file opened through the layer: SQLite's own file follows it in the same allocation.
struct LayeredFile {
    // Must stay the first member: SQLite passes a pointer to it, which is cast back to the whole
    // LayeredFile.
    sqlite3_file file;
    sqlite3_file* real;
    bool watched;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<LayeredFile*>(file)->real;
}

int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    const auto* layered = reinterpret_cast<LayeredFile*>(file);
    sqlite3_file* under = layered->real;
    if (layered->watched && disk().capacity >= 0) {
        sqlite3_int64 size = 0;
        under->pMethods->xFileSize(under, &size);
        // Only growth needs space. In a file of 8192 bytes, writing 4096 at offset 4096 grows it
        // by 0 and passes even on a full disk; the same write at 8192 grows it by 4096 and fails
        // if the folder would then exceed the capacity.
        const qint64 growth = std::max<qint64>(0, offset + amount - size);
        if (growth > 0 && folderSize(disk().folder) + growth > disk().capacity)
            return SQLITE_FULL;
    }
    return under->pMethods->xWrite(under, data, amount, offset);
}

// The entries go by position in SQLite's struct. Version 3 promises the shared memory and fetch
// calls, so the files underneath must offer them too.
const sqlite3_io_methods kLayeredMethods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), data, amount, offset);
    },
    write,
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return real(f)->pMethods->xFetch(real(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return real(f)->pMethods->xUnfetch(real(f), offset, page);
    },
};

int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* layered = reinterpret_cast<LayeredFile*>(file);
    // The real file starts right behind the wrapper, in the extra room that szOsFile asks for.
    layered->real = reinterpret_cast<sqlite3_file*>(layered + 1);
    // A temporary file has no name and is not watched. Journals and logs lie beside their
    // database, so they count along with it.
    const QString path = name ? QFileInfo(QString::fromUtf8(name)).absolutePath() : QString();
    layered->watched = !disk().folder.isEmpty() && path == disk().folder;
    const int rc = disk().base->xOpen(disk().base, name, layered->real, flags, outFlags);
    // Null methods tell SQLite that there is nothing to close after a failed open.
    file->pMethods = rc == SQLITE_OK ? &kLayeredMethods : nullptr;
    return rc;
}

} // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 freeBytes) {
    Disk& shared = disk();
    // Done once, so the base is the platform's module and never the layer itself.
    if (!shared.base) {
        sqlite3_initialize();
        shared.base = sqlite3_vfs_find(nullptr);
        // SQLite's own operations other than opening read the layer as their own: its name,
        // sizes and data stay theirs.
        shared.layer = *shared.base;
        shared.layer.pNext = nullptr;
        shared.layer.zName = "smalldisk";
        shared.layer.szOsFile = int(sizeof(LayeredFile)) + shared.base->szOsFile;
        shared.layer.xOpen = open;
    }
    // Made absolute because open compares it as text with an absolute path. It must be set before
    // setFree, which measures this folder.
    shared.folder = QFileInfo(folder).absoluteFilePath();
    // The 1 makes the layer the default; registering it again is allowed.
    sqlite3_vfs_register(&shared.layer, 1);
    setFree(freeBytes);
}

SmallDisk::~SmallDisk() {
    // Connections opened meanwhile keep the layer, without a limit.
    disk().capacity = -1;
    disk().folder.clear();
    // Makes the base the default again for new connections; the layer itself stays registered.
    sqlite3_vfs_register(disk().base, 1);
}

// Turns free space into a total: with 12288 bytes in use, setFree(0) allows no growth. Space that
// files give up later can be used again, as the folder is measured at each growing write.
void SmallDisk::setFree(qint64 bytes) {
    disk().capacity = used() + bytes;
}

qint64 SmallDisk::used() const {
    return folderSize(disk().folder);
}
