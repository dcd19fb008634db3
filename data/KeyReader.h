#pragma once

#include "data/RowSource.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace tarvo {

// How a data set of keyed pages lists its keys: how many records its
// statement returns, and their keys in the order in effect, the first ones
// alone or all of them. This one reads the statement as written; a list
// the store can order faster another way (through indexes) derives from it.
// Errors of the store are thrown as DataError.
class KeyReader
{
public:
    // The order a data set was given by a field (DataSet::setOrderBy).
    struct Sort
    {
        QString field;   // as the data set names it
        bool descending = false;
        bool operator==(const Sort &) const = default;
    };
    // What a data set asks for.
    struct Query
    {
        QStringList sql;                 // its text as set
        RowSource::Statement statement;  // as the store reads it
        QString keyField;
        // The order set by field; none: the text's own order, as written.
        std::optional<Sort> sort;
    };

    virtual ~KeyReader() = default;

    // A reader of its own, nothing kept shared with this one: for a reading
    // in another thread, on a connection of its own.
    virtual std::unique_ptr<KeyReader> clone() const { return std::make_unique<KeyReader>(); }

    // The same list backwards, when this reader lists it so exactly (ties
    // included): for the last keys of a long list before those between.
    // None: this reader cannot (the statement as written cannot).
    virtual std::optional<Query> reversed(const Query &) const { return std::nullopt; }

    virtual qint64 count(const RowSource &source, const Query &query) const;
    // The first `limit` keys in the order in effect; every key when
    // `limit` is negative.
    virtual QList<qint64> keys(const RowSource &source, const Query &query, qsizetype limit) const;
};

} // namespace tarvo
