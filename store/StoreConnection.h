#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace tarvo::store {

// A private connection of the store library to one file, removed again when
// it goes out of scope. Queries on it must be gone before it is.
class StoreConnection
{
public:
    enum Mode {
        Create,      // read and write, creating the file if it is missing
        ReadWrite,   // read and write an existing file, never create it
        ReadOnly,
    };

    StoreConnection(const QString &path, Mode mode, int busyTimeoutMs = 0);
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    QSqlDatabase db() const;
    // Opens the file; returns an error text, empty on success.
    QString open();
    QSqlError lastError() const;

private:
    QString m_name;
};

// SQLite's primary result code of a failed statement (SQLITE_BUSY...).
int sqliteCode(const QSqlError &error);
inline constexpr int SqliteBusy = 5;
inline constexpr int SqliteLocked = 6;
inline constexpr int SqliteReadOnly = 8;
inline constexpr int SqliteIoErr = 10;
inline constexpr int SqliteCorrupt = 11;
inline constexpr int SqliteNotADatabase = 26;

// The store's own message of a failed statement.
QString errorText(const QSqlError &error);
// Runs one statement; returns the store's message, empty on success.
QString exec(const QSqlDatabase &db, const QString &sql);
// Same, handing the error itself back in `error`.
bool exec(const QSqlDatabase &db, const QString &sql, QSqlError *error);
// Runs one definition script (a Qt resource) statement by statement.
QString runScript(const QSqlDatabase &db, const QString &resource);

} // namespace tarvo::store
