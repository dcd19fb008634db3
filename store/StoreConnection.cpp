/*
 * Keeps one named Qt SQLite connection per StoreConnection and gives free helpers that run
 * statements on any such connection. The constructor registers the connection under a unique name
 * and sets its file and options by mode. open() connects, and the destructor closes the connection
 * and unregisters it. exec() throws StoreError where tryExec() returns false with the error.
 * transaction() wraps caller work in BEGIN and COMMIT, and runScript() feeds a resource file to
 * the store one complete statement at a time.
 */
#include "store/StoreConnection.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace tarvo::store {

namespace {
// Shared by every StoreConnection so that each one takes a different connection name, even when
// they are made on different threads.
QAtomicInteger<int> s_counter{0};
}

StoreConnection::StoreConnection(const QString &path, Mode mode, int busyTimeoutMs)
    : m_name(QStringLiteral("tarvo-store-%1").arg(s_counter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // The busy timeout is how long SQLite waits on a file another connection has locked before the
    // statement fails; 0 fails at once.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    switch (mode) {
    case Create:
        db.setDatabaseName(path);
        break;
    case ReadWrite:
        // mode=rw: an existing file only; a missing one is an error, not a new store.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        // Without QSQLITE_OPEN_URI the driver would take the whole URL, "?mode=rw" included, as a
        // plain file name.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        break;
    case ReadOnly:
        db.setDatabaseName(path);
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        break;
    }
    db.setConnectOptions(options);
}

StoreConnection::~StoreConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase StoreConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

void StoreConnection::open()
{
    QSqlDatabase d = db();
    // The handle is invalid when no connection was registered under the name, as happens when the
    // QSQLITE driver cannot be loaded.
    if (!d.isValid())
        throw StoreError(QStringLiteral("Драйвер SQLite (QSQLITE) недоступен"));
    if (!d.open())
        throw StoreError(errorText(d.lastError()));
}

QSqlError StoreConnection::lastError() const
{
    return db().lastError();
}

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText();
    // SQLite's own message comes first; the driver's combined text is used only when the database
    // gave none.
    return text.isEmpty() ? error.text() : text;
}

bool tryExec(const QSqlDatabase &db, const QString &sql, QSqlError *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlError error;
    if (!tryExec(db, sql, &error))
        throw StoreError(errorText(error));
}

void transaction(const QSqlDatabase &db, const QString &begin, const std::function<void()> &work)
{
    exec(db, begin);
    try {
        work();
        exec(db, QStringLiteral("COMMIT"));
    } catch (const StoreError &) {
        // tryExec() is used so that a failed rollback cannot hide the error being rethrown;
        // exceptions other than StoreError pass on without a rollback.
        tryExec(db, QStringLiteral("ROLLBACK"));
        throw;
    }
}

// sqlite3_complete() tells where a statement (a CREATE TRIGGER with its body
// included) ends.
void runScript(const QSqlDatabase &db, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Не найден ресурс %1").arg(resource));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QByteArray statement;
    bool hasCode = false;
    for (const QByteArray &line : lines) {
        // Lines are joined back with their newlines, so a "--" comment ends where it did in the
        // file and does not swallow the next line.
        statement += line;
        statement += '\n';
        const QByteArray trimmed = line.trimmed();
        // A chunk made only of blank or "--" lines is never sent on its own; such lines join the
        // next statement instead.
        if (!trimmed.isEmpty() && !trimmed.startsWith("--"))
            hasCode = true;
        // sqlite3_complete() reports a complete statement only at a semicolon that ends one.
        // Inside a trigger body, "...;" lines keep accumulating until "END;".
        if (hasCode && sqlite3_complete(statement.constData())) {
            QSqlError error;
            if (!tryExec(db, QString::fromUtf8(statement), &error))
                throw StoreError(QStringLiteral("%1: %2\n%3").arg(resource, errorText(error),
                                                                   QString::fromUtf8(statement.trimmed())));
            statement.clear();
            hasCode = false;
        }
    }
    // Code left without its closing semicolon at the end of the file is reported rather than
    // dropped.
    if (hasCode)
        throw StoreError(QStringLiteral("%1: незавершённая команда в конце файла").arg(resource));
}

} // namespace tarvo::store
