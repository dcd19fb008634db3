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

bool identifierChar(QChar c, bool first)
{
    return c == QLatin1Char('_') || c.isLetter() || (!first && c.isDigit());
}

// The tag of a dollar quote ("$$", "$body$") starting at `i`, empty when none
// starts there.
QString dollarTag(const QString &sql, qsizetype i)
{
    if (sql.at(i) != QLatin1Char('$'))
        return {};
    qsizetype j = i + 1;
    while (j < sql.size() && identifierChar(sql.at(j), j == i + 1))
        ++j;
    if (j < sql.size() && sql.at(j) == QLatin1Char('$'))
        return sql.mid(i, j - i + 1);
    return {};
}

} // namespace

QStringList statements(const QString &script)
{
    QStringList out;
    QString current;
    bool code = false;   // the statement has more than comments and spaces
    qsizetype i = 0;
    const qsizetype n = script.size();
    const auto take = [&](qsizetype count) {
        current += script.mid(i, count);
        i += count;
    };
    while (i < n) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            take((end < 0 ? n : end) - i);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            take((end < 0 ? n : end + 2) - i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote inside is written twice, which reads as two quoted
            // pieces in a row: the same statement either way.
            const qsizetype end = script.indexOf(c, i + 1);
            take((end < 0 ? n : end + 1) - i);
            code = true;
        } else if (const QString tag = dollarTag(script, i); !tag.isEmpty()) {
            const qsizetype end = script.indexOf(tag, i + tag.size());
            take((end < 0 ? n : end + tag.size()) - i);
            code = true;
        } else if (c == QLatin1Char(';')) {
            if (code)
                out << current.trimmed();
            current.clear();
            code = false;
            ++i;
        } else {
            if (!c.isSpace())
                code = true;
            take(1);
        }
    }
    if (code)
        out << current.trimmed();
    return out;
}

namespace {

// The driver sends a text of several statements at once and reports only
// the first one's failure: each statement goes on its own.
void runScript(const QSqlDatabase &db, const QString &script)
{
    for (const QString &statement : statements(script))
        run(db, statement);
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
            runScript(db, QString::fromUtf8(file.readAll()));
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
