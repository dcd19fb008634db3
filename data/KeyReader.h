#pragma once

#include "data/RowSource.h"

#include <QStringList>

namespace tarvo {

// How a data set of keyed pages lists its keys: how many records its
// statement returns, and their keys in the order in effect, the first ones
// alone or all of them. This one reads the statement as written; a list
// the store can order faster another way (through indexes) derives from it.
// Errors of the store are thrown as DataError.
class KeyReader
{
public:
    virtual ~KeyReader() = default;

    // `sql` is the data set's text as set, `statement` as the store reads it.
    virtual qint64 count(const RowSource &source, const QStringList &sql, const RowSource::Statement &statement,
                         const QString &keyField) const;
    // The first `limit` keys in the order in effect; every key when
    // `limit` is negative.
    virtual QList<qint64> keys(const RowSource &source, const QStringList &sql,
                               const RowSource::Statement &statement, const QString &keyField,
                               qsizetype limit) const;
};

} // namespace tarvo
