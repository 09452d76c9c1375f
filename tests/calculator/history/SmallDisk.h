#pragma once

#include <QString>
#include <QtGlobal>

// A disk with little room left, for the files SQLite keeps in one folder. While it lives,
// connections opened afterwards go through a file layer over SQLite's own that lets the folder's
// files grow by no more than the room left, and answers a write beyond it as a full disk does
// (SQLITE_FULL). Room freed by a shrinking file can be used again. The shared-memory file beside
// a database in write-ahead mode, made by SQLite at open without writing it, takes no room.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 freeBytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Room made or taken: this many bytes free from now on.
    void setFree(qint64 bytes);
    // The bytes the folder's files take now.
    qint64 used() const;
};
