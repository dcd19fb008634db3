#pragma once

#include "data/KeyReader.h"

namespace tarvo {

// The keys of the orders list (aqOrders over V_ORDER) in the order of its
// sort line, read through the store's indexes instead of sorting the joined
// list: by number, date and distributor's code through the orders' own
// indexes; by the distributor's name, address or phone through the
// distributors' order (the few distributors sorted alphabetically, the
// orders of each place after it by number, from the orders' distributor
// index). Orders by number within equal values, descending for a
// descending sort. The first keys alone cost the same at any size of the
// store. A sort line it does not know is read as written.
class OrderKeys : public KeyReader
{
public:
    qint64 count(const RowSource &source, const QStringList &sql, const RowSource::Statement &statement,
                 const QString &keyField) const override;
    QList<qint64> keys(const RowSource &source, const QStringList &sql, const RowSource::Statement &statement,
                       const QString &keyField, qsizetype limit) const override;
    // The orders and the distributors they are sorted by.
    QStringList tables() const override;
};

} // namespace tarvo
