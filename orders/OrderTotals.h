#pragma once

#include "data/Money.h"

#include <QHash>
#include <QObject>

namespace tarvo {

class DataSet;

// The totals of the orders at the goods' current prices: the quantity of an
// order's lines and their amount. The first totals asked for after an
// invalidate() take the totals of all orders in one grouped read
// (aqGetQtyAll); after a line of an order is posted or deleted, that order's
// totals are read again alone (aqGetQty). An order without lines has zero
// totals. The orders window invalidates them whenever it reads its list
// after a change of data (showing, add, change, delete), not for a sort.
class OrderTotals : public QObject
{
    Q_OBJECT
public:
    struct Totals
    {
        int quantity = 0;
        Money amount;
        // The order's amount leaves the money range: it has no totals to show.
        bool tooLarge = false;
    };

    explicit OrderTotals(QObject *parent = nullptr);

    // The order's totals; reads the totals of all orders first when they
    // have not been read since the last invalidate(). Errors are thrown.
    Totals totals(int idOrder);
    // Reads one order's totals again. Errors are thrown.
    Totals reread(int idOrder);
    // The next totals() reads all orders again.
    void invalidate();
    void close();
    // The orders found too large to sum since the last call, in the order
    // they were found.
    QList<int> takeTooLarge();

    DataSet *allOrders() const { return aqGetQtyAll; }
    DataSet *oneOrder() const { return aqGetQty; }

private:
    static Totals fromRow(const DataSet &ds);
    void readAll();
    // The grouped read of readAll() that cannot fail on an amount beyond
    // the money range: the orders that may be are read alone.
    void readAllApart();
    void takeGrouped(DataSet *grouped);

    DataSet *aqGetQty;
    DataSet *aqGetQtyAll;
    DataSet *aqGetQtySafe;
    DataSet *aqTooLarge;
    DataSet *aqTooLargeOne;
    QHash<int, Totals> m_totals;
    QList<int> m_tooLarge;
    bool m_read = false;
};

} // namespace tarvo
