#pragma once

#include <QString>

namespace tarvo {

// An advisory lock on a whole file that tells the program and the store tool
// apart from each other: while the program's connection is open it holds a
// shared lock on Tarvo.mdb, and the store tool takes an exclusive one before
// it replaces a store. Neither waits: a lock held by the other side is
// reported at once.
//
// It is a BSD flock(), held on a descriptor of its own, which on Linux does
// not interact with the POSIX record locks SQLite takes on the same file.
// Closing any descriptor of a file drops the POSIX locks the process holds
// on it, so the lock must be released only after the SQLite connections of
// this process on the file are closed (or idle, holding no lock).
class FileLock
{
public:
    enum Mode { Shared, Exclusive };
    enum Result { Locked, Busy, Failed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock without waiting. Busy: another holder's lock conflicts.
    // Failed: the file could not be opened or locked; errorString() says why.
    Result tryLock(const QString &path, Mode mode);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace tarvo
