/*
 * Writes single rows of one table. insert builds the driver's INSERT statement and returns the new
 * row's id. update and remove build a WHERE that matches each given field with IS, and run it
 * through execOneRow. Each write first calls the connection's beforeWrite for the table.
 * execOneRow wraps the write in a named savepoint, so a write that reaches several rows is rolled
 * back, and a write that reaches none surfaces as record::Conflict.
 */
#include "data/RowWriter.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/RecordCheck.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo {

namespace {

// A kept statement of the connection, finished once run (see
// Connection::preparedQuery).
bool runKept(Connection *connection, const char *text)
{
    // The kept statement is finished straight after exec, so the shared query holds no open cursor
    // for its next user.
    const std::shared_ptr<QSqlQuery> q = connection->preparedQuery(QString::fromLatin1(text));
    const bool ok = q->exec();
    q->finish();
    return ok;
}

void throwKeptError(Connection *connection, const char *text)
{
    throw DataError::fromSql(connection->preparedQuery(QString::fromLatin1(text))->lastError());
}

// Runs a prepared write that must reach exactly one row of `table`, inside
// a savepoint: a write that reaches several rows (two identical rows of a
// table without a key) is undone and refused, so nothing changes. A write
// that reaches no row is refused unless `noneIsFine`.
void execOneRow(Connection *connection, QSqlQuery &q, const QString &table, bool update, bool noneIsFine)
{
    static const char Savepoint[] = "SAVEPOINT tarvo_one_row";
    static const char Release[] = "RELEASE tarvo_one_row";
    static const char RollBack[] = "ROLLBACK TO tarvo_one_row";
    if (!runKept(connection, Savepoint))
        throwKeptError(connection, Savepoint);
    const bool ok = q.exec();
    // The row count is only asked for after a successful exec. The value -1 marks a failed exec in
    // the checks below.
    const int affected = ok ? q.numRowsAffected() : -1;
    const QSqlError error = q.lastError();
    q.finish();
    if (ok && (affected == 1 || (affected == 0 && noneIsFine))) {
        if (!runKept(connection, Release))
            throwKeptError(connection, Release);
        return;
    }
    // The results of rollback and release are ignored, so the original failure is the one thrown.
    // ROLLBACK TO leaves the savepoint open, hence the RELEASE after it.
    runKept(connection, RollBack);
    runKept(connection, Release);
    if (!ok)
        throw DataError::fromSql(error);
    // Zero rows means the old values no longer match: the row was changed or deleted after it was
    // read. Only update gets here with zero, because remove passes noneIsFine.
    if (affected == 0)
        throw record::Conflict(QStringLiteral("Запись изменена или удалена другим пользователем: "
                                              "изменение не записано."),
                               false, {}, {});
    throw DataError(update ? QStringLiteral("В таблице «%1» несколько одинаковых записей; изменение не сохранено.").arg(table)
                           : QStringLiteral("В таблице «%1» несколько одинаковых записей; запись не удалена.").arg(table));
}

QSqlRecord recordOf(const QList<RowWriter::Value> &values)
{
    QSqlRecord rec;
    for (const RowWriter::Value &v : values) {
        QSqlField f(v.field);
        f.setValue(storevalue::toStore(v.value));
        rec.append(f);
    }
    return rec;
}

// "A IS ? AND B IS ?" for the fields of `where`.
QString conditions(const QSqlDriver *driver, const QList<RowWriter::Value> &where)
{
    QStringList out;
    for (const RowWriter::Value &v : where)
        out << driver->escapeIdentifier(v.field, QSqlDriver::FieldName) + QStringLiteral(" IS ?");
    return out.join(QStringLiteral(" AND "));
}

} // namespace

RowWriter::RowWriter(Connection *connection, const QString &table)
    : m_connection(connection)
    , m_table(table)
{
}

QStringList RowWriter::columns() const
{
    QSqlDatabase db = m_connection->database();
    return dataset::tableColumns(db, m_table);
}

QVariant RowWriter::insert(const QList<Value> &values) const
{
    m_connection->beforeWrite(m_table);
    QSqlDatabase db = m_connection->database();
    QSqlDriver *driver = db.driver();
    const QString table = driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    const QSqlRecord rec = recordOf(values);
    QSqlQuery q(db);
    // The final true asks the driver for placeholders, which the loop below fills in the record's
    // field order.
    if (!q.prepare(driver->sqlStatement(QSqlDriver::InsertStatement, table, rec, true)))
        throw DataError::fromSql(q.lastError());
    for (int i = 0; i < rec.count(); ++i)
        q.bindValue(i, rec.value(i));
    if (!q.exec())
        throw DataError::fromSql(q.lastError());
    return q.lastInsertId();
}

void RowWriter::update(const QList<Value> &values, const QList<Value> &where) const
{
    m_connection->beforeWrite(m_table);
    QSqlDatabase db = m_connection->database();
    QSqlDriver *driver = db.driver();
    const QString table = driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    const QSqlRecord rec = recordOf(values);
    // Held until the write is over: the savepoint around it is asked for
    // meanwhile.
    const std::shared_ptr<QSqlQuery> kept = m_connection->preparedQuery(
        driver->sqlStatement(QSqlDriver::UpdateStatement, table, rec, true) + QStringLiteral(" WHERE ")
        + conditions(driver, where));
    QSqlQuery &q = *kept;
    // One counter runs across both loops: the SET values take the first places and the WHERE
    // values take the rest, in the order conditions() wrote them.
    int p = 0;
    for (int i = 0; i < rec.count(); ++i)
        q.bindValue(p++, rec.value(i));
    for (const Value &v : where)
        q.bindValue(p++, storevalue::toStore(v.value));
    execOneRow(m_connection, q, m_table, true, false);
}

void RowWriter::remove(const QList<Value> &where) const
{
    m_connection->beforeWrite(m_table);
    QSqlDatabase db = m_connection->database();
    QSqlDriver *driver = db.driver();
    const QString table = driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    const std::shared_ptr<QSqlQuery> kept = m_connection->preparedQuery(
        QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + conditions(driver, where));
    QSqlQuery &q = *kept;
    for (int i = 0; i < where.size(); ++i)
        q.bindValue(i, storevalue::toStore(where[i].value));
    // With noneIsFine set, deleting a row that is already gone counts as done, while several
    // matching rows are still refused.
    execOneRow(m_connection, q, m_table, false, true);
}

} // namespace tarvo
