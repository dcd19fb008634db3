#pragma once

#include <QString>

namespace tarvo::crashtest {

struct DriverOptions
{
    int kills = 100;
    quint32 seed = 1;
    int minDelayMs = 5;     // a kill comes this long at least after the writer is ready
    int maxDelayMs = 800;   // and at most this long
    QString folder;         // where the store is written; a temporary folder when empty
    QString program;        // this program, started as the writer
};

// Sets up a store in a folder of its own, then `kills` times: starts a
// writer, kills it with SIGKILL after a random delay, opens the store as the
// program does (which rolls back an unfinished write), runs
// PRAGMA integrity_check and PRAGMA foreign_key_check, and compares the store
// with what the writers reported committed. Prints the figures; returns 0
// when no reported commit is missing, no unreported row appeared and no
// store was damaged.
int runDriver(const DriverOptions &options);

} // namespace tarvo::crashtest
