#pragma once

#include "data/Connection.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace tarvo {

// Where a data set's rows come from: one statement of the store read whole
// (a full snapshot), one record of it by its key, the records of a page of
// keys, or the statement's keys alone in its order (a keyed snapshot, whose
// rows are read a page at a time as they are needed).
//
// Values come as the store gives them (see storevalue::fromStore); each row
// has room for `extraColumns` more values (calculated and looked-up fields).
// Errors of the store are thrown as DataError.
class RowSource
{
public:
    // A statement with positional parameters ("?") and their values.
    struct Statement
    {
        QString text;
        QVariantList params;
    };

    struct Result
    {
        QList<QByteArray> names;
        QList<QByteArray> declTypes;
        QList<QMetaType> storageTypes;   // of the first non-null value per column
        QList<QVariantList> rows;
    };

    // The number of keys a page read asks for at once.
    static constexpr int PageSize = 64;

    explicit RowSource(Connection *connection);

    // Every row of the statement.
    Result all(const Statement &statement, qsizetype extraColumns) const;
    // The rows whose `keyField` equals `key` (the statement as a sub-select).
    Result byKey(const Statement &statement, const QString &keyField, const QVariant &key,
                 qsizetype extraColumns) const;
    // The rows whose `keyField` is one of `keys` (at most PageSize), in the
    // statement's order; with no keys, no rows but the columns.
    Result byKeys(const Statement &statement, const QString &keyField, const QList<qint64> &keys,
                  qsizetype extraColumns) const;
    // The statement's `keyField`, integer keys in its order: the first
    // `limit` ones, every one when `limit` is negative.
    QList<qint64> keys(const Statement &statement, const QString &keyField, qsizetype limit = -1) const;
    // The number of rows the statement returns.
    qint64 count(const Statement &statement) const;

    // The integers of the first `columns` columns of every row of a
    // statement, row after row, read straight from the store without a
    // value per cell: for lists of keys. A null reads as 0.
    QList<qint64> integers(const Statement &statement, int columns) const;

    // The connection's stamp of changes to `tables`, of every table when
    // none is named (Connection::changeStamp).
    Connection::ChangeStamp changeStamp(const QStringList &tables = {}) const;

private:
    Result run(const QString &text, const QVariantList &params, qsizetype extraColumns) const;
    static QString withoutEnd(QString text);

    Connection *m_connection;
};

} // namespace tarvo
