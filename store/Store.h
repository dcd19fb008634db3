#pragma once

#include "store/StoreError.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QTextStream;

// The data store Tarvo.mdb: an SQLite 3 file holding the tables, the stored
// queries (views) and the stored procedures (views and tables with triggers)
// of the sales-tax workstation. Its definition is the SQL in store/sql/,
// carried inside the program as a Qt resource.
//
// Every function works through its own uniquely named QSqlDatabase connection
// and removes that connection before it returns. A failure throws StoreError
// with the Russian text the tool prints; where given, `notes` receives a line
// for every step taken besides the main one (a journal rolled back, a backup
// kept). The file name the program looks for is Connection::FileName.
namespace tarvo::store {

// PRAGMA user_version of a store with this definition. Version 1 stores
// (without the date, money and advance rules, the covering line index and
// the procedures' argument checks) and version 2 stores (without the number
// of orders kept in ORDER_COUNT) are upgraded by upgrade().
int schemaVersion();
// PRAGMA application_id marking the file as this program's store.
qint32 applicationId();

// The definition scripts in the order they are run: tables, the number of
// orders, indexes, rules, stored queries, stored procedures.
QStringList definitionScripts();

// Writes a new store to `path`: the schema, one SETUP row with empty
// requisites and the rate 0.05, nothing else. The file appears only once it
// is complete. An existing file is replaced only with `overwrite`, and only
// while no other process uses it: a journal a crash left is rolled back
// first, and the old file is kept as "<path>.bak" (or ".bak.2", ... when that
// name is taken), never overwritten, never paired with a new file.
void create(const QString &path, bool overwrite = false, QStringList *notes = nullptr);

// Writes a new store filled with sample data: distributors, goods, orders of
// the last six months up to today and the advances due for all but the last
// due months, accrued through Add_Avans. Replaces a file as create() does.
void demo(const QString &path, bool overwrite = false, QStringList *notes = nullptr);

// What check() found: not a failure of its own but its verdict.
struct CheckReport
{
    // Every problem found, each once; empty when the store is sound.
    QStringList problems;
    // The steps taken besides the check (a journal rolled back).
    QStringList notes;
    // The schema version the file has (0 when unknown).
    int version = 0;
    // A whole, undamaged store of this program of a version it opens: what
    // problems remain are in its rows (the rules, the references, the SETUP
    // row), which the program still reads.
    bool usable = false;

    bool isSound() const { return problems.isEmpty(); }
};

// Checks an existing store: that it is a store of this program (application
// id, tables) of a known schema version, PRAGMA integrity_check, the rows
// against the store's rules and PRAGMA foreign_key_check. A journal a crash
// left behind is rolled back first (as the program does on open) and named in
// the notes. A file that is no store of the program, or a damaged one, gets
// that one problem, since nothing further can be told of it.
CheckReport check(const QString &path);

// The store tool's "check": one verdict with the file's own schema version on
// stdout (sound) or stderr (not), the facts under it; returns the exit code.
int checkCommand(const QString &path, QTextStream &out, QTextStream &err);

// The tool's commands that write a store at `path`: refused while a file is
// there and `force` is not given; otherwise runs `write`, prints the notes it
// gathered, then `done` on stdout or "Ошибка: ..." on stderr. Returns the
// exit code.
int writeCommand(const QString &path, bool force, const std::function<void(QStringList *notes)> &write,
                 const QString &done, QTextStream &out, QTextStream &err);

// Brings an open store of version `fromVersion` (1 and up) to the current
// definition in one transaction: every trigger, stored query and procedure
// is laid anew, the indexes are brought up to date, dates stored with a
// time of day are cut to the date, and the number of orders is counted into
// ORDER_COUNT. Rows are otherwise kept as they are.
// Before it changes anything, the file as it was is copied to "FILE.bak"
// (or "FILE.bak.2", ... when that name is taken) and synced. Nothing is
// changed when it fails.
void upgrade(const QSqlDatabase &db, int fromVersion);

} // namespace tarvo::store
