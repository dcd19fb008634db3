#include "store/StoreConnection.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace tarvo::store {

namespace {
QAtomicInteger<int> s_counter{0};
}

StoreConnection::StoreConnection(const QString &path, Mode mode, int busyTimeoutMs)
    : m_name(QStringLiteral("tarvo-store-%1").arg(s_counter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    switch (mode) {
    case Create:
        db.setDatabaseName(path);
        break;
    case ReadWrite:
        // mode=rw: an existing file only; a missing one is an error, not a new store.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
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

QString StoreConnection::open()
{
    QSqlDatabase d = db();
    if (!d.isValid())
        return QStringLiteral("Драйвер SQLite (QSQLITE) недоступен");
    if (!d.open())
        return errorText(d.lastError());
    return {};
}

QSqlError StoreConnection::lastError() const
{
    return db().lastError();
}

int sqliteCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

bool exec(const QSqlDatabase &db, const QString &sql, QSqlError *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

QString exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlError error;
    return exec(db, sql, &error) ? QString() : errorText(error);
}

// sqlite3_complete() tells where a statement (a CREATE TRIGGER with its body
// included) ends.
QString runScript(const QSqlDatabase &db, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не найден ресурс %1").arg(resource);
    const QList<QByteArray> lines = file.readAll().split('\n');
    QByteArray statement;
    bool hasCode = false;
    for (const QByteArray &line : lines) {
        statement += line;
        statement += '\n';
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith("--"))
            hasCode = true;
        if (hasCode && sqlite3_complete(statement.constData())) {
            const QString error = exec(db, QString::fromUtf8(statement));
            if (!error.isEmpty())
                return QStringLiteral("%1: %2\n%3").arg(resource, error,
                                                         QString::fromUtf8(statement.trimmed()));
            statement.clear();
            hasCode = false;
        }
    }
    if (hasCode)
        return QStringLiteral("%1: незавершённая команда в конце файла").arg(resource);
    return {};
}

} // namespace tarvo::store
