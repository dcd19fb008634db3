#pragma once

#include "data/StoreFileText.h"
#include "store/StoreError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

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
    // Opens the file; throws StoreError with the store's message.
    void open();
    QSqlError lastError() const;

private:
    QString m_name;
};

// SQLite's primary result code of a failed statement (SQLITE_BUSY...).
using storefile::sqliteCode;
using storefile::SqliteBusy;
using storefile::SqliteLocked;
using storefile::SqliteReadOnly;
using storefile::SqliteIoErr;
using storefile::SqliteCorrupt;
using storefile::SqliteNotADatabase;

// The store's own message of a failed statement.
QString errorText(const QSqlError &error);
// Runs one statement; throws StoreError with the store's message.
void exec(const QSqlDatabase &db, const QString &sql);
// Runs one statement whose failure the caller tells apart by its code:
// false with the error in `error` (when given) instead of a throw.
bool tryExec(const QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr);
// Runs `work` between `begin` ("BEGIN", "BEGIN IMMEDIATE") and COMMIT; when
// `work` or the commit throws StoreError, rolls back and throws it on.
void transaction(const QSqlDatabase &db, const QString &begin, const std::function<void()> &work);
// Runs one definition script (a Qt resource) statement by statement; throws
// StoreError naming the script and the statement that failed.
void runScript(const QSqlDatabase &db, const QString &resource);

} // namespace tarvo::store
