#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo {

class Connection;

// Writes a data set's rows to its update table: a new row, a changed row
// found by its key (or, without one, by all its former values), a deleted
// row. A change or a delete reaches exactly one row of the table: one that
// would reach several (identical rows of a table without a key) is undone,
// refused and changes nothing. Values go in store form, bound as parameters.
// Errors are thrown as DataError; a change that finds no row (another
// program changed or deleted it since it was read) as record::Conflict.
class RowWriter
{
public:
    struct Value
    {
        QString field;
        QVariant value;
    };

    RowWriter(Connection *connection, const QString &table);

    // The table's columns, upper-cased; empty when there is no such table.
    QStringList columns() const;
    // Inserts a row; returns the key the store gave it.
    QVariant insert(const QList<Value> &values) const;
    // Sets `values` in the row whose `where` fields hold those values.
    void update(const QList<Value> &values, const QList<Value> &where) const;
    // Deletes the row whose `where` fields hold those values; none is fine.
    void remove(const QList<Value> &where) const;

private:
    Connection *m_connection;
    QString m_table;
};

} // namespace tarvo
