#include "store/StoreServer.h"

#include "store/StoreError.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::store::server {

QStringList definitionScripts()
{
    // The rules define the closed period's functions the stored queries
    // use; the procedures use the stored queries.
    return {QStringLiteral(":/tarvo/store/postgresql/schema.sql"),
            QStringLiteral(":/tarvo/store/postgresql/rules.sql"),
            QStringLiteral(":/tarvo/store/postgresql/queries.sql"),
            QStringLiteral(":/tarvo/store/postgresql/indexes.sql"),
            QStringLiteral(":/tarvo/store/postgresql/procedures.sql")};
}

namespace {

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw StoreError(message(q.lastError()));
}

} // namespace

void create(const QSqlDatabase &db)
{
    if (!db.isOpen())
        throw StoreError(QStringLiteral("Нет соединения с сервером"));
    QSqlDatabase conn = db;
    if (!conn.transaction())
        throw StoreError(message(conn.lastError()));
    try {
        for (const QString &path : definitionScripts()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw StoreError(QStringLiteral("Не найдено определение хранилища %1").arg(path));
            // A script without bound values is sent as it is, all its
            // statements at once.
            run(db, QString::fromUtf8(file.readAll()));
        }
    } catch (const StoreError &) {
        conn.rollback();
        throw;
    }
    if (!conn.commit()) {
        const QString text = message(conn.lastError());
        conn.rollback();
        throw StoreError(text);
    }
}

int version(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('store_version') IS NOT NULL")) || !q.next()
        || !q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT VERSION FROM STORE_VERSION")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QString message(const QSqlError &error)
{
    // QPSQL gives the server's whole text: "ERROR:  <message>" and then
    // lines of detail, hint, position and context.
    QString text = error.databaseText();
    if (text.isEmpty())
        return error.text();
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end >= 0)
        text.truncate(end);
    const qsizetype colon = text.indexOf(QLatin1String(":  "));
    if (colon >= 0 && colon < 16)
        text.remove(0, colon + 3);
    return text.trimmed();
}

} // namespace tarvo::store::server
