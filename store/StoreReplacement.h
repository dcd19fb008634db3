#pragma once

#include "data/FileLock.h"
#include "store/StoreError.h"

#include <QString>
#include <QStringList>

namespace tarvo::store {

// The files SQLite keeps beside a store "X": X-journal (the rollback
// journal of an unfinished write), X-wal and X-shm (write-ahead log).
QStringList sidecarSuffixes();

// A name for a copy of the store "X" that no file has yet: "X.bak",
// "X.bak.2", ... (a name whose journal exists counts as taken).
QString freeBackupName(const QString &path);

// Copies the store "X" to freeBackupName(X) and syncs the copy and its
// folder, so that the copy is on the disk before the store is changed. The
// caller holds a lock that keeps writers away. Returns the copy's name;
// throws StoreError when the copy cannot be made (no copy is then left).
QString keepCopy(const QString &path);

// Puts a newly written store in the place of an existing file without ever
// pairing the new file with the old one's journal, and keeps the old file.
//
// prepare() takes the place over: it refuses while another process uses the
// store (the program holds its FileLock while connected; any SQLite client
// holds a lock while it reads or writes), rolls back what a crash left
// unfinished by opening the old store once, and keeps an exclusive FileLock,
// so the program does not open the old store until it is replaced.
// commit() then moves the old file, with any journal left beside it, to a
// backup name no file has yet ("X.bak", "X.bak.2", ...) and the new file to
// its place. Each step it takes is added to `notes`.
class StoreReplacement
{
public:
    StoreReplacement() = default;
    StoreReplacement(const StoreReplacement &) = delete;
    StoreReplacement &operator=(const StoreReplacement &) = delete;

    // Returns when the place may be taken; throws StoreError saying why not.
    void prepare(const QString &path, QStringList *notes);
    // Returns once `newFile` is in place, with the name the old file is kept
    // under (empty when there was none); throws StoreError with the old file
    // put back.
    QString commit(const QString &newFile, QStringList *notes);

private:
    QString m_path;
    bool m_exists = false;
    FileLock m_lock;
};

} // namespace tarvo::store
