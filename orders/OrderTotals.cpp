#include "orders/OrderTotals.h"

#include "data/DataError.h"
#include "data/DataSet.h"
#include "orders/OrdersSql.h"

#include <cmath>
#include <utility>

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
    aqGetQtySafe = new DataSet(QStringLiteral("aqGetQtySafe"), this);
    aqGetQtySafe->setSql({QString::fromLatin1(sql::OrderTotalsSelect), QString::fromLatin1(sql::OrderTotalsFrom),
                          QString::fromLatin1(sql::OrderTotalsSafeWhere),
                          QString::fromLatin1(sql::OrderTotalsGroupBy)});
    aqGetQtySafe->setFieldDefs(totalsFields());
    aqTooLarge = new DataSet(QStringLiteral("aqTooLarge"), this);
    aqTooLarge->setSql({QString::fromLatin1(sql::OrderTotalsSuspectsSelect),
                        QString::fromLatin1(sql::OrderTotalsSuspectsGroupBy),
                        QString::fromLatin1(sql::OrderTotalsSuspectsHaving)});
    aqTooLarge->setFieldDefs({FieldDef::data(IdOrder, FieldType::Integer)});
    aqTooLargeOne = new DataSet(QStringLiteral("aqTooLargeOne"), this);
    aqTooLargeOne->setSql({QString::fromLatin1(sql::OrderTotalsSuspectsSelect),
                           QString::fromLatin1(sql::OrderTotalsSuspectsWhere),
                           QString::fromLatin1(sql::OrderTotalsSuspectsGroupBy),
                           QString::fromLatin1(sql::OrderTotalsSuspectsHaving)});
    aqTooLargeOne->setFieldDefs({FieldDef::data(IdOrder, FieldType::Integer)});
    // Below the end of the money range by more than a floating-point sum of
    // the lines can be off: every order under it sums exactly.
    for (DataSet *ds : {aqGetQtySafe, aqTooLarge, aqTooLargeOne})
        ds->setParam(QStringLiteral("BOUND"), 9.0e18);
}

OrderTotals::Totals OrderTotals::fromRow(const DataSet &ds)
{
    Totals t;
    // QTY is a sum read as a floating-point number; shown rounded to an integer.
    t.quantity = int(std::nearbyint(ds.asFloat(Qty)));
    t.amount = ds.asMoney(Summ);
    return t;
}

void OrderTotals::takeGrouped(DataSet *grouped)
{
    const int id = grouped->fieldIndex(IdOrder);
    const int qty = grouped->fieldIndex(Qty);
    const int summ = grouped->fieldIndex(Summ);
    m_totals.reserve(m_totals.size() + grouped->rowCount());
    for (int r = 0; r < grouped->rowCount(); ++r) {
        Totals t;
        t.quantity = int(std::nearbyint(grouped->valueAt(r, qty).toDouble()));
        t.amount = grouped->valueAt(r, summ).value<Money>();
        m_totals.insert(grouped->valueAt(r, id).toInt(), t);
    }
    grouped->close();
}

void OrderTotals::readAll()
{
    m_totals.clear();
    aqGetQtyAll->close();
    try {
        aqGetQtyAll->open();
    } catch (const DataError &) {
        // One order beyond the money range fails the whole read.
        readAllApart();
        m_read = true;
        return;
    }
    takeGrouped(aqGetQtyAll);
    m_read = true;
}

void OrderTotals::readAllApart()
{
    aqTooLarge->close();
    aqTooLarge->open();
    QList<int> suspects;
    for (int r = 0; r < aqTooLarge->rowCount(); ++r)
        suspects << aqTooLarge->valueAt(r, 0).toInt();
    aqTooLarge->close();
    aqGetQtySafe->close();
    aqGetQtySafe->open();
    takeGrouped(aqGetQtySafe);
    for (int idOrder : std::as_const(suspects))
        m_totals.insert(idOrder, reread(idOrder));
}

QList<int> OrderTotals::takeTooLarge()
{
    return std::exchange(m_tooLarge, {});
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
    Totals t;
    try {
        aqGetQty->open();
        // An order without lines gives no row: zero totals.
        if (!aqGetQty->isEmpty())
            t = fromRow(*aqGetQty);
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
    aqGetQtySafe->close();
    aqTooLarge->close();
    aqTooLargeOne->close();
    invalidate();
}

} // namespace tarvo
