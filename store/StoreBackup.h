#pragma once

#include "store/StoreError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// Safety copies of the store: made while the program runs and while another
// program may write (SQLite's online backup reads the store as one
// consistent state), checked before they count, and restored in place of the
// store with the store kept beside it. Failures throw StoreError with the
// Russian text the tool prints after "Ошибка:".
namespace tarvo::store {

// The folder of the automatic copies of the store at `path`: "copies"
// beside it.
QString copiesFolder(const QString &path);
// A copy's file name carrying the date and time: "Tarvo-2026-03-31-140502.mdb"
// for the store Tarvo.mdb.
QString copyFileName(const QString &path, const QDateTime &when);
// An automatic copy's: "Tarvo-auto-2026-03-31-140502.mdb". Only such names
// are ever removed by rotateCopies().
QString automaticCopyFileName(const QString &path, const QDateTime &when);

// What a copy holds once it is made.
struct CopyReport
{
    QString copy;            // the copy's file
    // What the store's own check found in the rows (rules, references, the
    // SETUP row): the copy holds them as the store does. Empty: sound.
    QStringList findings;

    bool isSound() const { return findings.isEmpty(); }
};

// Copies the store at `path` to `copy` through SQLite's online backup,
// waiting up to a few seconds for a writer to finish its statement. The copy
// is written beside its place and renamed there only once PRAGMA
// integrity_check and the store's own check have passed over it; a copy
// that is damaged, or the file of something else than a store of the
// program, is never left. An existing `copy` is replaced only with
// `overwrite`, and never when it is the store itself.
CopyReport backup(const QString &path, const QString &copy, bool overwrite = false);

// What a restore did.
struct RestoreReport
{
    bool done = false;       // false: `confirm` said no, nothing changed
    QString kept;            // the name the replaced store is kept under (empty: there was none)
    QStringList notes;       // the steps taken besides the main one
    QStringList findings;    // what the store's own check found in the copy's rows
};

// Puts the copy `copy` in the place of the store at `path`. The copy is
// read into a new file beside the store and checked first (integrity, the
// program's mark, a version the program opens): a damaged or foreign file is
// refused and the store left as it is. Then `confirm` (when given) is asked
// whether to go on. The store is replaced under an exclusive lock, refused
// while another program (the program itself included) uses it, and kept as
// "<path>.bak" (".bak.2", ... when that name is taken).
RestoreReport restore(const QString &copy, const QString &path, const std::function<bool()> &confirm = {});

// The copy made when the program closes: into copiesFolder(path) under
// automaticCopyFileName(path, now), then rotateCopies(); the names of the
// copies removed are added to `removed`.
CopyReport automaticCopy(const QString &path, const QDateTime &now, QStringList *removed = nullptr);

// Keeps the automatic copies of the store at `path` in `folder` that are
// the newest of each of the 7 latest days that have one (daily) and, of the
// older ones, the newest of each of the 4 latest weeks (weekly); removes
// the other automatic copies and returns their names. Other files are left
// alone.
QStringList rotateCopies(const QString &folder, const QString &path);

// The tool's "backup" and "restore": the result on stdout, "Ошибка: ..." on
// stderr; each returns the exit code. `copy` may be a folder: the copy goes
// into it under copyFileName().
int backupCommand(const QString &path, const QString &copy, bool force, QTextStream &out, QTextStream &err);
int restoreCommand(const QString &copy, const QString &path, QTextStream &out, QTextStream &err);

} // namespace tarvo::store
