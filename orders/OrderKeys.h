#pragma once

#include "data/KeyReader.h"

#include <optional>

namespace tarvo {

// The keys of the orders list (aqOrders over V_ORDER) in the order of its
// sort line, read through the store's indexes instead of sorting the joined
// list: by number, date and distributor's code through the orders' own
// indexes; by the distributor's name, address or phone through the
// distributors' order (the few distributors sorted alphabetically, the
// orders of each place after it by number, from the orders' distributor
// index). Orders by number within equal values, descending for a
// descending sort. The first keys alone cost the same at any size of the
// store. The sort comes as the data set's field and direction; the list's
// text without a sort is in its stored order (by number); any other text or
// field is read as written.
//
// The number of orders is the one the store keeps in ORDER_COUNT (one row,
// at any size of the store); any other text or field is counted as written.
// The number of orders and the distributors' places are kept from one
// reading to the next while the store's change stamp stays the same (the
// one rule of Connection.h), so that opening the window again or sorting
// again does not read them anew.
class OrderKeys : public KeyReader
{
public:
    std::unique_ptr<KeyReader> clone() const override { return std::make_unique<OrderKeys>(); }
    // Every sort read through the indexes or the distributors' places: ties
    // go by number, so the opposite direction is the list backwards.
    std::optional<Query> reversed(const Query &query) const override;
    qint64 count(const RowSource &source, const Query &query) const override;
    QList<qint64> keys(const RowSource &source, const Query &query, qsizetype limit) const override;

private:
    struct KeptCount
    {
        Connection::ChangeStamp stamp;
        qint64 count = 0;
    };
    struct KeptPlaces
    {
        Connection::ChangeStamp stamp;
        const char *statement = nullptr;
        QList<qint64> pairs; // distributor, place; by place and code
    };
    QList<qint64> placesBy(const RowSource &source, const char *distributors) const;

    mutable std::optional<KeptCount> m_count;
    mutable std::optional<KeptPlaces> m_places;
};

} // namespace tarvo
