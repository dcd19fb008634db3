#pragma once

#include "data/Connection.h"
#include "data/Money.h"

#include <QHash>
#include <QList>
#include <QObject>

namespace tarvo {

class DataSet;

// The totals of the orders at the goods' current prices: the quantity of an
// order's lines and their amount, read for the orders the window shows and
// kept while the store's change stamp stays the one taken before they were
// read (the one rule of Connection.h): a commit of this program or another
// makes every kept total stale, and the next page read or reread reads
// afresh. The orders list reads the totals of each page of orders it reads
// in one statement (aqGetQtyPage, readPage); after a line of an order is
// posted or deleted, that order's totals are read again alone (aqGetQty,
// reread). An order without lines has zero totals. An order
// whose amount leaves the money range has none (tooLarge): a page read that
// fails on one reads its orders alone, so only that one goes without.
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

    // The totals of the orders not read yet, in one statement (at most a
    // page of keys). Errors are thrown.
    void readPage(const QList<qint64> &idOrders);
    // The order's totals: those read, or read now alone. Errors are thrown.
    // Called for the rows of a page right after readPage, or after reread,
    // both of which have just tested the kept totals against the stamp.
    Totals totals(int idOrder);
    // Reads one order's totals again. Errors are thrown.
    Totals reread(int idOrder);
    // Forgets every totals read: the next are read afresh.
    void invalidate();
    void close();
    // The orders found too large to sum since the last call, in the order
    // they were found.
    QList<int> takeTooLarge();

    DataSet *oneOrder() const { return aqGetQty; }
    DataSet *pageOfOrders() const { return aqGetQtyPage; }

private:
    static Totals fromRow(const DataSet &ds, int row);
    // Forgets the totals kept when the store changed since they were read.
    void dropStale();

    DataSet *aqGetQty;
    DataSet *aqGetQtyPage;
    DataSet *aqTooLargeOne;
    QHash<int, Totals> m_totals;
    Connection::ChangeStamp m_stamp;   // taken before the totals kept were read
    QList<int> m_tooLarge;
};

} // namespace tarvo
