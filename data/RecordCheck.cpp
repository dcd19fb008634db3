/*
 * Detects a lost update: read fetches the record's current values with one SELECT whose columns
 * follow the record's fields in order, and checkUnchanged compares each with the value the edit
 * started from, both turned into store form first. A missing record or any difference is thrown as
 * Conflict, which carries the stored fields and the indexes that differ; valueText renders values
 * for the message lines.
 */
#include "data/RecordCheck.h"

#include "data/Connection.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QStringList>

namespace tarvo::record {

namespace {

// Two values of `type` as the store would hold them: equal exactly when
// writing either gives the same stored value.
bool sameStored(const QVariant &a, const QVariant &b, FieldType type)
{
    const QVariant x = storevalue::toStore(a, type);
    const QVariant y = storevalue::toStore(b, type);
    // One null against a value differs; two nulls are equal.
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    return x == y;
}

} // namespace

QList<Field> read(Connection *connection, const Record &record)
{
    QSqlDatabase db = connection->database();
    const QSqlDriver *driver = db.driver();
    QStringList columns;
    for (const Field &f : record.fields)
        columns << driver->escapeIdentifier(f.column, QSqlDriver::FieldName);
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                   + driver->escapeIdentifier(record.table, QSqlDriver::TableName);
    // Without a key column the first row the table returns is read.
    text += record.keyColumn.isEmpty()
                ? QStringLiteral(" LIMIT 1")
                : QStringLiteral(" WHERE ") + driver->escapeIdentifier(record.keyColumn, QSqlDriver::FieldName)
                      + QStringLiteral(" = ?");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw DataError::fromSql(q.lastError());
    if (!record.keyColumn.isEmpty())
        q.bindValue(0, record.key);
    if (!q.exec())
        throw DataError::fromSql(q.lastError());
    QList<Field> stored;
    // No row and no error means the record is gone: the list stays empty.
    if (q.next()) {
        for (int i = 0; i < record.fields.size(); ++i) {
            Field f = record.fields[i];
            f.value = storevalue::fromStore(q.value(i), f.type);
            stored << f;
        }
    } else if (q.lastError().isValid()) {
        throw DataError::fromSql(q.lastError());
    }
    // Releases the result so the connection can go on with the write.
    q.finish();
    return stored;
}

void checkUnchanged(Connection *connection, const Record &record, const QString &what)
{
    const QList<Field> stored = read(connection, record);
    if (stored.isEmpty())
        throw Conflict(QStringLiteral("%1 удалён другим пользователем; ничего не записано.").arg(what), true, {},
                       {});
    QList<int> changed;
    QStringList lines;
    for (int i = 0; i < stored.size(); ++i) {
        // read builds stored in the order of record.fields, so index i is the same column in both.
        if (sameStored(stored[i].value, record.fields[i].value, stored[i].type))
            continue;
        changed << i;
        // "было" shows the value the edit started from, "теперь" the store's.
        lines << QStringLiteral("«%1»: было «%2», теперь «%3»")
                     .arg(stored[i].label, valueText(record.fields[i]), valueText(stored[i]));
    }
    if (changed.isEmpty())
        return;
    throw Conflict(QStringLiteral("Запись изменена другим пользователем:\n") + lines.join(QLatin1Char('\n')), false,
                   stored, changed);
}

QString valueText(const Field &field)
{
    if (field.value.isNull() || !field.value.isValid())
        return QStringLiteral("пусто");
    // A text of several lines (an address) on one line of the message.
    QStringList lines = storevalue::displayText(field.value, field.type, {}).split(QRegularExpression(
        QStringLiteral("[\\r\\n]+")));
    lines.removeAll(QString());
    // A text of nothing but line breaks also shows as «пусто».
    return lines.isEmpty() ? QStringLiteral("пусто") : lines.join(QStringLiteral(", "));
}

} // namespace tarvo::record
