#include "orders/OrderTotals.h"

#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/RowSource.h"
#include "orders/OrdersFields.h"
#include "orders/OrdersSql.h"

#include <cmath>
#include <utility>

namespace tarvo {

using namespace fields::orders;

namespace {

QList<FieldDef> totalsFields()
{
    return {FieldDef::data(Qty, FieldType::Float), FieldDef::data(Summ, FieldType::Currency),
            FieldDef::data(IdOrder, FieldType::Integer)};
}

// The name of the page's n-th key parameter.
QString pageKey(int n)
{
    return QString::fromLatin1(sql::OrderTotalsPageKey) + QString::number(n);
}

} // namespace

OrderTotals::OrderTotals(QObject *parent)
    : QObject(parent)
    , aqGetQty(new DataSet(QStringLiteral("aqGetQty"), this))
    , aqGetQtyPage(new DataSet(QStringLiteral("aqGetQtyPage"), this))
    , aqTooLargeOne(new DataSet(QStringLiteral("aqTooLargeOne"), this))
{
    aqGetQty->setSql({QString::fromLatin1(sql::OrderTotalsSelect), QString::fromLatin1(sql::OrderTotalsFrom),
                      QString::fromLatin1(sql::OrderTotalsWhere), QString::fromLatin1(sql::OrderTotalsGroupBy)});
    aqGetQty->setFieldDefs(totalsFields());

    // The page's keys as parameters :K0 ... one per place of a page.
    QStringList places;
    for (int i = 0; i < RowSource::PageSize; ++i)
        places << QLatin1Char(':') + pageKey(i);
    aqGetQtyPage->setSql({QString::fromLatin1(sql::OrderTotalsSelect), QString::fromLatin1(sql::OrderTotalsFrom),
                          QString::fromLatin1(sql::OrderTotalsPageWhere) + places.join(QStringLiteral(", "))
                              + QLatin1Char(')'),
                          QString::fromLatin1(sql::OrderTotalsGroupBy)});
    aqGetQtyPage->setFieldDefs(totalsFields());

    aqTooLargeOne->setSql({QString::fromLatin1(sql::OrderTotalsSuspectsSelect),
                           QString::fromLatin1(sql::OrderTotalsSuspectsWhere),
                           QString::fromLatin1(sql::OrderTotalsSuspectsGroupBy),
                           QString::fromLatin1(sql::OrderTotalsSuspectsHaving)});
    aqTooLargeOne->setFieldDefs({FieldDef::data(IdOrder, FieldType::Integer)});
    // Below the end of the money range by more than a floating-point sum of
    // the lines can be off: every order under it sums exactly.
    aqTooLargeOne->setParam(QStringLiteral("BOUND"), 9.0e18);
}

OrderTotals::Totals OrderTotals::fromRow(const DataSet &ds, int row)
{
    Totals t;
    // QTY is a sum read as a floating-point number; shown rounded to an integer.
    t.quantity = int(std::nearbyint(ds.valueAt(row, ds.fieldIndex(Qty)).toDouble()));
    t.amount = ds.valueAt(row, ds.fieldIndex(Summ)).value<Money>();
    return t;
}

void OrderTotals::dropStale()
{
    // Read from the lines and the goods' prices alone.
    const Connection::ChangeStamp now =
        RowSource(aqGetQtyPage->connection()).changeStamp({QStringLiteral("ORDER_LINE"), QStringLiteral("GOOD")});
    if (now == m_stamp)
        return;
    m_totals.clear();
    m_stamp = now;
}

void OrderTotals::readPage(const QList<qint64> &idOrders)
{
    dropStale();
    QList<qint64> wanted;
    for (qint64 id : idOrders) {
        if (!m_totals.contains(int(id)))
            wanted << id;
    }
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < RowSource::PageSize; ++i)
        aqGetQtyPage->setParam(pageKey(i), i < wanted.size() ? QVariant(wanted[i]) : QVariant());
    aqGetQtyPage->close();
    try {
        aqGetQtyPage->open();
    } catch (const DataError &) {
        // One order beyond the money range fails the page: each alone.
        aqGetQtyPage->close();
        for (qint64 id : std::as_const(wanted))
            m_totals.insert(int(id), reread(int(id)));
        return;
    }
    // An order without lines gives no row: zero totals.
    for (qint64 id : std::as_const(wanted))
        m_totals.insert(int(id), Totals());
    const int id = aqGetQtyPage->fieldIndex(IdOrder);
    for (int r = 0; r < aqGetQtyPage->rowCount(); ++r)
        m_totals.insert(aqGetQtyPage->valueAt(r, id).toInt(), fromRow(*aqGetQtyPage, r));
    aqGetQtyPage->close();
}

OrderTotals::Totals OrderTotals::totals(int idOrder)
{
    const auto it = m_totals.constFind(idOrder);
    if (it != m_totals.constEnd())
        return *it;
    const Totals t = reread(idOrder);
    return t;
}

OrderTotals::Totals OrderTotals::reread(int idOrder)
{
    dropStale();
    aqGetQty->close();
    aqGetQty->setParam(IdOrder, idOrder);
    Totals t;
    try {
        aqGetQty->open();
        // An order without lines gives no row: zero totals.
        if (!aqGetQty->isEmpty())
            t = fromRow(*aqGetQty, 0);
    } catch (const DataError &) {
        // Read alone, an order fails only when its own amount leaves the
        // money range (the store's sum, or its conversion to an amount);
        // a store that fails altogether fails the next read too.
        aqGetQty->close();
        aqTooLargeOne->close();
        aqTooLargeOne->setParam(IdOrder, idOrder);
        aqTooLargeOne->open();
        const bool tooLarge = !aqTooLargeOne->isEmpty();
        aqTooLargeOne->close();
        if (!tooLarge)
            throw;
        t.tooLarge = true;
        if (!m_tooLarge.contains(idOrder))
            m_tooLarge << idOrder;
    }
    aqGetQty->close();
    m_totals.insert(idOrder, t);
    return t;
}

void OrderTotals::invalidate()
{
    m_totals.clear();
}

void OrderTotals::close()
{
    aqGetQty->close();
    aqGetQtyPage->close();
    aqTooLargeOne->close();
    invalidate();
}

QList<int> OrderTotals::takeTooLarge()
{
    return std::exchange(m_tooLarge, {});
}

} // namespace tarvo
