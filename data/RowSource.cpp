/*
 * Reads a data set's rows from the connection's store. all, byKey and byKeys each build a
 * statement text and hand it to run, which binds the parameters, executes a kept prepared query
 * and collects the rows, names and types. keys and count wrap the data set's statement as a
 * sub-select and go through integers. integers reads straight from the SQLite handle when there is
 * one and otherwise falls back to QSqlQuery. Every path resolves the connection through
 * connectionOf, so a null connection throws DataError before any work is done.
 */
#include "data/RowSource.h"

#include "data/SqliteHandle.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/StoreErrorText.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace tarvo {

namespace {

Connection &connectionOf(Connection *connection)
{
    if (!connection)
        throw DataError(QStringLiteral("Нет соединения с базой данных."));
    return *connection;
}

QSqlDatabase databaseOf(Connection *connection)
{
    return connectionOf(connection).database();
}

// Binds a value as the Qt driver would: integers, reals, texts, null.
int bindValue(sqlite3_stmt *stmt, int position, const QVariant &raw)
{
    const QVariant v = storevalue::toStore(raw);
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, position);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        // Bools bind as integers. Any type not listed falls to the default branch and is bound as
        // its UTF-8 text.
        return sqlite3_bind_int64(stmt, position, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, position, v.toDouble());
    default: {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is
        // destroyed when this branch returns.
        return sqlite3_bind_text(stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

RowSource::RowSource(Connection *connection)
    : m_connection(connection)
{
}

Connection::ChangeStamp RowSource::changeStamp(const QStringList &tables) const
{
    return connectionOf(m_connection).changeStamp(tables);
}

QString RowSource::withoutEnd(QString text)
{
    // A statement used as a sub-select: no trailing blanks or ";".
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
        text.chop(1);
    return text;
}

RowSource::Result RowSource::run(const QString &text, const QVariantList &params, qsizetype extraColumns) const
{
    // The connection caches and shares the prepared query. Holding the shared_ptr keeps it alive
    // for the whole read, and the Finish guard resets it even when a throw leaves early.
    const std::shared_ptr<QSqlQuery> kept = connectionOf(m_connection).preparedQuery(text);
    QSqlQuery &q = *kept;
    // Finished whichever way the reading ends, ready for the next one.
    struct Finish
    {
        QSqlQuery &q;
        ~Finish() { q.finish(); }
    } finish{q};
    for (int p = 0; p < params.size(); ++p)
        q.bindValue(p, storevalue::toStore(params[p]));
    if (!q.exec())
        throw DataError::fromSql(q.lastError());

    Result out;
    const QSqlRecord rec = q.record();
    const int columns = rec.count();
    // storageTypes starts as invalid metatypes, and each column takes the type of its first
    // non-null value. A column that is null in every row keeps an invalid type.
    out.declTypes = dataset::declaredTypes(q, columns);
    out.storageTypes.resize(columns);
    for (int i = 0; i < columns; ++i)
        out.names << rec.fieldName(i).toUtf8();
    while (q.next()) {
        QVariantList r;
        // Room is reserved for the calculated and looked-up values that the caller appends after
        // the store's columns.
        r.reserve(columns + extraColumns);
        for (int i = 0; i < columns; ++i) {
            QVariant v = q.value(i);
            if (!out.storageTypes[i].isValid() && v.isValid() && !v.isNull())
                out.storageTypes[i] = v.metaType();
            r.append(std::move(v));
        }
        out.rows.append(std::move(r));
    }
    // next() returning false can mean an error as well as the end, so lastError is checked once
    // the loop is done.
    if (q.lastError().isValid())
        throw DataError::fromSql(q.lastError());
    return out;
}

RowSource::Result RowSource::all(const Statement &statement, qsizetype extraColumns) const
{
    return run(statement.text, statement.params, extraColumns);
}

RowSource::Result RowSource::byKey(const Statement &statement, const QString &keyField, const QVariant &key,
                                   qsizetype extraColumns) const
{
    QSqlDatabase db = databaseOf(m_connection);
    // A sub-select, so that any statement the data set can read (joins,
    // views, an order line, a trailing ";") keeps its meaning; SQLite
    // pushes the condition down to the key's own index.
    const QString text = QStringLiteral("SELECT * FROM (\n") + withoutEnd(statement.text)
                         + QStringLiteral("\n) WHERE ")
                         + db.driver()->escapeIdentifier(keyField, QSqlDriver::FieldName) + QStringLiteral(" = ?");
    // The key is bound last because its "?" comes after every placeholder in the sub-select's
    // text.
    QVariantList params = statement.params;
    params << key;
    return run(text, params, extraColumns);
}

RowSource::Result RowSource::byKeys(const Statement &statement, const QString &keyField, const QList<qint64> &keys,
                                    qsizetype extraColumns) const
{
    QSqlDatabase db = databaseOf(m_connection);
    // Always PageSize places, the keys not asked for bound as null: one
    // statement text for every page.
    QString places;
    // With PageSize 64 the list holds 64 places. A page of 10 keys binds 10 integers and 54 nulls,
    // and IN never matches a null.
    for (int i = 0; i < PageSize; ++i)
        places += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString text = QStringLiteral("SELECT * FROM (\n") + withoutEnd(statement.text)
                         + QStringLiteral("\n) WHERE ")
                         + db.driver()->escapeIdentifier(keyField, QSqlDriver::FieldName)
                         + QStringLiteral(" IN (") + places + QStringLiteral(")");
    QVariantList params = statement.params;
    for (int i = 0; i < PageSize; ++i)
        params << (i < keys.size() ? QVariant(keys[i]) : QVariant());
    return run(text, params, extraColumns);
}

QList<qint64> RowSource::keys(const Statement &statement, const QString &keyField, qsizetype limit) const
{
    QSqlDatabase db = databaseOf(m_connection);
    QString text = QStringLiteral("SELECT ") + db.driver()->escapeIdentifier(keyField, QSqlDriver::FieldName)
                   + QStringLiteral(" FROM (\n") + withoutEnd(statement.text) + QStringLiteral("\n)");
    QVariantList params = statement.params;
    // A negative limit adds no LIMIT clause, so every key is read.
    if (limit >= 0) {
        text += QStringLiteral(" LIMIT ?");
        params << QVariant(qint64(limit));
    }
    return integers({text, params}, 1);
}

qint64 RowSource::count(const Statement &statement) const
{
    const QString text = QStringLiteral("SELECT count(*) FROM (\n") + withoutEnd(statement.text)
                         + QStringLiteral("\n)");
    const QList<qint64> n = integers({text, statement.params}, 1);
    // An empty result gives 0 rather than throwing.
    return n.isEmpty() ? 0 : n.first();
}

QList<qint64> RowSource::integers(const Statement &statement, int columns) const
{
    QSqlDatabase db = databaseOf(m_connection);
    sqlite3 *handle = sqliteHandle(db);
    if (!handle) {
        // Not SQLite: through the driver, value by value.
        QList<qint64> out;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(statement.text))
            throw DataError::fromSql(q.lastError());
        for (int p = 0; p < statement.params.size(); ++p)
            q.bindValue(p, storevalue::toStore(statement.params[p]));
        if (!q.exec())
            throw DataError::fromSql(q.lastError());
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                out << q.value(c).toLongLong();
        }
        return out;
    }
    const QByteArray text = statement.text.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // fail reads SQLite's message before finalizing the statement, then throws. After a failed
    // prepare, stmt is null and sqlite3_finalize does nothing with it.
    const auto fail = [&](int code) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(stmt);
        throw DataError(storeErrorText(message, code));
    };
    int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    for (int p = 0; p < statement.params.size(); ++p) {
        // SQLite numbers parameters from 1, hence p + 1.
        rc = bindValue(stmt, p + 1, statement.params[p]);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    QList<qint64> out;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            out.append(sqlite3_column_int64(stmt, c));
    }
    // The loop stops on the first code that is not SQLITE_ROW, and any code other than SQLITE_DONE
    // is an error.
    if (rc != SQLITE_DONE)
        fail(rc);
    sqlite3_finalize(stmt);
    return out;
}

} // namespace tarvo
