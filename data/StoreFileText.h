#pragma once

#include <QSqlError>
#include <QString>

// What the user reads about a store file that cannot be used: every such
// text is made here, once, for the program's own open, the batch printer and
// the store tool alike. Paths are shown with the system's separators.
namespace tarvo::storefile {

// SQLite's primary result codes that tell why a store does not open, and the
// primary code of a failed statement.
inline constexpr int SqliteBusy = 5;
inline constexpr int SqliteLocked = 6;
inline constexpr int SqliteReadOnly = 8;
inline constexpr int SqliteIoErr = 10;
inline constexpr int SqliteCorrupt = 11;
inline constexpr int SqliteNotADatabase = 26;
int sqliteCode(const QSqlError &error);

// Throws DataError when there is no file at `path` ("Файл базы данных
// «Tarvo.mdb» не найден в папке «…».") or it is no file at all: a folder, a
// device such as /dev/null, a named pipe ("«…» в папке «…» не является файлом
// базы данных: это папка.").
void checkFile(const QString &path);

// "База данных «…» занята другой программой; повторите позже."
QString busy(const QString &path);
// A damaged store, with SQLite's reason; says how to check it.
QString damaged(const QString &path, const QString &detail);
// Another program's file: "Файл «…» не является базой данных программы." and,
// when given, why (": в нём нет метки программы").
QString notOurs(const QString &path, const QString &why = {});

// What a failed first statement on the store at `path` means for the user:
// the store is busy, damaged, unreadable, left half-written by a crash in a
// folder that may not be written, or no SQLite file at all.
QString openFailure(const QSqlError &error, const QString &path);

} // namespace tarvo::storefile
