#pragma once

#include "data/RowSource.h"

#include <QStringList>

namespace tarvo {

// The keys of the orders list (aqOrders over V_ORDER) in the order of its
// sort line, read through the store's indexes instead of sorting the joined
// list: by number, date and distributor's code through the orders' own
// indexes; by the distributor's name, address or phone through the
// distributors' order (the few distributors sorted alphabetically, each
// one's orders after it by number, from the orders' distributor index).
// Orders by number within equal values, descending for a descending sort.
// A sort line it does not know is read as written.
class OrderKeys
{
public:
    static QList<qint64> read(const RowSource &source, const QStringList &sql,
                              const RowSource::Statement &statement);
};

} // namespace tarvo
