#include "orders/OrderTotals.h"

#include "data/DataSet.h"
#include "orders/OrdersSql.h"

#include <cmath>

namespace tarvo {

namespace {

const QString IdOrder = QStringLiteral("ID_ORDER");
const QString Qty = QStringLiteral("QTY");
const QString Summ = QStringLiteral("SUMM");

QList<FieldDef> totalsFields()
{
    return {FieldDef::data(Qty, FieldType::Float), FieldDef::data(Summ, FieldType::Currency),
            FieldDef::data(IdOrder, FieldType::Integer)};
}

} // namespace

OrderTotals::OrderTotals(QObject *parent)
    : QObject(parent)
    , aqGetQty(new DataSet(QStringLiteral("aqGetQty"), this))
    , aqGetQtyAll(new DataSet(QStringLiteral("aqGetQtyAll"), this))
{
    aqGetQty->setSql({QString::fromLatin1(sql::OrderTotalsSelect), QString::fromLatin1(sql::OrderTotalsFrom),
                      QString::fromLatin1(sql::OrderTotalsWhere), QString::fromLatin1(sql::OrderTotalsGroupBy)});
    aqGetQty->setFieldDefs(totalsFields());
    aqGetQtyAll->setSql({QString::fromLatin1(sql::OrderTotalsSelect), QString::fromLatin1(sql::OrderTotalsFrom),
                         QString::fromLatin1(sql::OrderTotalsGroupBy)});
    aqGetQtyAll->setFieldDefs(totalsFields());
}

OrderTotals::Totals OrderTotals::fromRow(const DataSet &ds)
{
    Totals t;
    // QTY is a sum read as a floating-point number; shown rounded to an integer.
    t.quantity = int(std::nearbyint(ds.asFloat(Qty)));
    t.amount = ds.asMoney(Summ);
    return t;
}

void OrderTotals::readAll()
{
    m_totals.clear();
    aqGetQtyAll->close();
    aqGetQtyAll->open();
    const int id = aqGetQtyAll->fieldIndex(IdOrder);
    const int qty = aqGetQtyAll->fieldIndex(Qty);
    const int summ = aqGetQtyAll->fieldIndex(Summ);
    m_totals.reserve(aqGetQtyAll->rowCount());
    for (int r = 0; r < aqGetQtyAll->rowCount(); ++r) {
        Totals t;
        t.quantity = int(std::nearbyint(aqGetQtyAll->valueAt(r, qty).toDouble()));
        t.amount = aqGetQtyAll->valueAt(r, summ).value<Money>();
        m_totals.insert(aqGetQtyAll->valueAt(r, id).toInt(), t);
    }
    aqGetQtyAll->close();
    m_read = true;
}

OrderTotals::Totals OrderTotals::totals(int idOrder)
{
    if (!m_read)
        readAll();
    return m_totals.value(idOrder);
}

OrderTotals::Totals OrderTotals::reread(int idOrder)
{
    aqGetQty->close();
    aqGetQty->setParam(IdOrder, idOrder);
    aqGetQty->open();
    // An order without lines gives no row: zero totals.
    const Totals t = aqGetQty->isEmpty() ? Totals() : fromRow(*aqGetQty);
    aqGetQty->close();
    if (m_read)
        m_totals.insert(idOrder, t);
    return t;
}

void OrderTotals::invalidate()
{
    m_read = false;
    m_totals.clear();
}

void OrderTotals::close()
{
    aqGetQty->close();
    aqGetQtyAll->close();
    invalidate();
}

} // namespace tarvo
