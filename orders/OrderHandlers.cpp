// The orders window's handlers: showing and closing, the lock of the current
// order, the totals and line amounts, the order commands and the sort.

#include "orders/OrderUnit.h"

#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Money.h"
#include "data/RowSource.h"
#include "data/StoredProc.h"
#include "orders/OrderEditUnit.h"
#include "orders/OrderTotals.h"
#include "orders/OrdersFields.h"
#include "orders/RepDistributorCheck.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/GuardedSave.h"
#include "ui/ListSortRule.h"
#include "ui/MessageBoxes.h"
#include "ui/Required.h"

namespace tarvo {

using namespace fields::orders;

namespace {

// The totals' columns of the orders grid.
constexpr int QtyColumn = 2;
constexpr int SummColumn = 3;

// Whole days of a date-time field; a null date counts as day 0.
int wholeDays(const DataSet &ds, const QString &field)
{
    const std::optional<DateTime> d = ds.asDateTime(field);
    return d ? d->wholeDays() : 0;
}

} // namespace

// ---------------------------------------------------------------- show, close

void TfmOrders::FormShow()
{
    // A failing step ends the sequence and is reported once; the window is
    // still shown with whatever was read before it, its commands following
    // that.
    try {
        // Read afresh when the goods may have changed since they were read
        // (here or in another program), so that every line read from now on
        // finds its good; the goods stay read from one showing of the window
        // to the next while the goods table is unchanged (its stamp, which
        // the list keeps).
        if (!aqGoods->isActive() || aqGoods->isStale()) {
            aqGoods->close();
            aqGoods->open();
        }
        readRate();
        aqOrders->close();
        m_totals->invalidate();
        m_noTotals.clear();
        m_toldTooLarge.clear();
        aqOrders->open();
        if (!aqOrderLine->isActive())
            aqOrderLine->open();
    } catch (...) {
        CheckLock();
        throw;
    }
    CheckLock();
    reportTooLarge();
}

void TfmOrders::readRate()
{
    m_rate = Money();
    aqRate->close();
    aqRate->open();
    if (!aqRate->isEmpty())
        m_rate = aqRate->asMoney(NsP);
    aqRate->close();
}

void TfmOrders::renewFromStore()
{
    // A cell being typed into or a line being edited waits: nothing typed
    // is dropped.
    if (!aqOrders->isActive() || ehgOrder_Line->hasPendingEdit() || aqOrders->holdsEdit()
        || !aqOrders->isStale())
        return;
    // The goods first, so that the lines read next find their goods.
    aqGoods->renew();
    readRate();
    aqOrders->renew();
    CheckLock();
    reportTooLarge();
}

bool TfmOrders::currentOrderStillStored()
{
    if (!hasCurrentOrder())
        return false;
    const int idOrder = aqOrders->asInteger(IdOrder);
    if (!aqOrders->renew())
        return true;   // nothing committed since the list was read
    CheckLock();
    reportTooLarge();
    if (hasCurrentOrder() && aqOrders->asInteger(IdOrder) == idOrder)
        return true;
    ui::showMessage(this, QStringLiteral("Заказ удалён другим пользователем"));
    return false;
}

void TfmOrders::FormClose()
{
    // A change of a line that was not posted is discarded without asking.
    if (aqOrderLine->isEditing())
        aqOrderLine->cancel();
    aqOrders->close();
    aqOrderLine->close();
    m_totals->close();
    // The goods stay read while the window is hidden (see FormShow).
}

void TfmOrders::SpeedButton4Click()
{
    close();
}

bool TfmOrders::cancelPendingInput()
{
    if (ehgOrder_Line->hasPendingEdit()) {
        ehgOrder_Line->cancelEdit();
        return true;
    }
    if (!aqOrderLine->isEditing())
        return false;
    // The line shows its stored values again; a new line goes.
    aqOrderLine->cancel();
    return true;
}

bool TfmOrders::holdsUnsavedInput() const
{
    return aqOrderLine->isEditing() || ehgOrder_Line->hasPendingEdit();
}

bool TfmOrders::postPendingLine()
{
    if (!ehgOrder_Line->commitEdit())
        return false;   // the grid shows the refusal; the editor keeps the text
    if (!aqOrderLine->isEditing() || dsOrderLine->dropUntouchedNewRow())
        return true;
    aqOrderLine->post();
    return true;
}

// ---------------------------------------------------------------- lock

bool TfmOrders::hasCurrentOrder() const
{
    return aqOrders->isActive() && aqOrders->row() >= 0;
}

bool TfmOrders::currentOrderLocked() const
{
    // An order dated on the lock day itself is open.
    return hasCurrentOrder() && wholeDays(*aqOrders, Date) < wholeDays(*aqOrders, Lock);
}

void TfmOrders::CheckLock()
{
    const bool orders = aqOrders->isActive() && !aqOrders->isEmpty();
    const bool locked = currentOrderLocked();
    // No line without an order: without a current order the lines are
    // closed to editing as well.
    const bool linesOpen = orders && !locked;
    ehgOrder_Line->setReadOnly(!linesOpen);
    dbNav->setEnabled(linesOpen);
    sbDeleteOrder->setEnabled(orders && !locked);
    sbChangeOrder->setEnabled(sbDeleteOrder->isEnabled());
    sbPrint->setEnabled(orders);
}

void TfmOrders::aqOrdersAfterScroll()
{
    // The line list follows the order by itself (its parameter comes from
    // this list's current row).
    CheckLock();
}

// ---------------------------------------------------------------- amounts

void TfmOrders::aqOrdersCalcFields(RecordList &ds)
{
    if (m_orderFields.count != ds.fieldCount())
        m_orderFields = {ds.fieldCount(), ds.requireField(IdOrder), ds.requireField(Qty), ds.requireField(Summ)};
    const int idOrder = ds.valueOf(m_orderFields.idOrder).toInt();
    const OrderTotals::Totals t = m_totals->totals(idOrder);
    if (t.tooLarge) {
        // No totals to show: "###" in the grid, told once (reportTooLarge).
        m_noTotals.insert(idOrder);
        ds.setValueOf(m_orderFields.qty, QVariant());
        ds.setValueOf(m_orderFields.summ, QVariant());
        return;
    }
    m_noTotals.remove(idOrder);
    ds.setValueOf(m_orderFields.qty, t.quantity);
    ds.setValueOf(m_orderFields.summ, QVariant::fromValue(t.amount));
}

std::optional<QString> TfmOrders::ordersCellText(int row, int column) const
{
    if (m_noTotals.isEmpty() || (column != QtyColumn && column != SummColumn))
        return std::nullopt;
    const int id = aqOrders->fieldIndex(IdOrder);
    if (id < 0 || !m_noTotals.contains(aqOrders->valueAt(row, id).toInt()))
        return std::nullopt;
    return QStringLiteral("###");
}

void TfmOrders::reportTooLarge()
{
    QStringList numbers;
    for (int idOrder : m_totals->takeTooLarge()) {
        if (!m_toldTooLarge.contains(idOrder)) {
            m_toldTooLarge.insert(idOrder);
            numbers << QString::number(idOrder);
        }
    }
    if (numbers.isEmpty())
        return;
    ui::showErrorBox(numbers.size() == 1
                         ? QStringLiteral("Сумма заказа № %1 выходит за пределы допустимых сумм: его итоги "
                                          "не показаны («###»). Исправьте количество в его позициях.")
                               .arg(numbers.first())
                         : QStringLiteral("Суммы заказов № %1 выходят за пределы допустимых сумм: их итоги "
                                          "не показаны («###»). Исправьте количество в их позициях.")
                               .arg(numbers.join(QStringLiteral(", "))));
}

void TfmOrders::aqOrderLineCalcFields(RecordList &ds)
{
    if (m_lineFields.count != ds.fieldCount())
        m_lineFields = {ds.fieldCount(),
                        ds.requireField(Price),
                        ds.requireField(Quantity),
                        ds.requireField(Summa),
                        ds.requireField(NspSum),
                        ds.requireField(NspTaxed),
                        ds.requireField(NspVal)};
    const LineFields &f = m_lineFields;
    // Exact: the good's price times the quantity; an empty quantity or a
    // good not in the list counts as 0.
    const QVariant price = ds.valueOf(f.price);
    const QVariant quantity = ds.valueOf(f.quantity);
    const Money summa = (price.isValid() ? price.value<Money>() : Money())
                        * (quantity.isValid() ? quantity.toLongLong() : 0);
    ds.setValueOf(f.summa, QVariant::fromValue(summa));
    // The tax the line contains: the amount times the rate, half to even to
    // four decimals; none for a good the tax does not apply to. A line not
    // yet posted has no rate of its own yet: the store's rate.
    const QVariant lineRate = ds.valueOf(f.rate);
    const Money rate = lineRate.isValid() && !lineRate.isNull() ? lineRate.value<Money>() : m_rate;
    const Money tax = ds.valueOf(f.taxed).toBool() ? summa * rate : Money();
    ds.setValueOf(f.tax, QVariant::fromValue(tax));
}

void TfmOrders::aqOrderLineAfterPost()
{
    refreshCurrentOrder();
}

void TfmOrders::aqOrderLineAfterDelete()
{
    refreshCurrentOrder();
}

void TfmOrders::refreshCurrentOrder()
{
    if (!hasCurrentOrder())
        return;
    // The order's totals change at once; nothing is written.
    const int idOrder = aqOrders->asInteger(IdOrder);
    const OrderTotals::Totals t = m_totals->reread(idOrder);
    if (t.tooLarge) {
        m_noTotals.insert(idOrder);
        aqOrders->setValue(Qty, QVariant());
        aqOrders->setValue(Summ, QVariant());
    } else {
        m_noTotals.remove(idOrder);
        aqOrders->setValue(Qty, t.quantity);
        aqOrders->setValue(Summ, QVariant::fromValue(t.amount));
    }
    reportTooLarge();
    // The order's row and its lines are read again once the post or delete
    // (and a move it is part of) is over.
    ui::callGuardedLater(this, [this, idOrder] { rereadOrder(idOrder); });
}

void TfmOrders::rereadOrder(int idOrder)
{
    // Not when another order became current meanwhile (its lines were just
    // read) or a line is being entered again (a new line after the posted
    // one), which a new reading of the lines would drop.
    if (!isVisible() || !hasCurrentOrder() || aqOrders->asInteger(IdOrder) != idOrder
        || !aqOrderLine->isActive() || aqOrderLine->isEditing())
        return;
    // The order's own row by its key, its totals those just read, then its
    // lines with the cursor on the first.
    aqOrders->refreshCurrentRecord();
    CheckLock();
}

void TfmOrders::aqOrderLineEditError(DataSet &, const DataError &)
{
    // The error itself follows in the error box.
    ui::showMessage(this, QStringLiteral("Введены не все данные !"));
}

// ---------------------------------------------------------------- commands

void TfmOrders::reopenOrders()
{
    aqOrders->close();
    m_totals->invalidate();
    aqOrders->open();
    CheckLock();
    reportTooLarge();
}

void TfmOrders::sbAddOrderClick()
{
    TfmOrderEdit *dialog = ui::required(m_orderEdit, "TfmOrders → TfmOrderEdit");
    if (!postPendingLine())
        return;
    dialog->setOrderNumber(QString());
    dialog->setOrderDate(DateTime());
    dialog->setLockDate(hasCurrentOrder() ? aqOrders->asDateTime(Lock).value_or(DateTime()) : DateTime());
    dialog->setDistributorKey(0);
    if (dialog->showModal() != QDialog::Accepted)
        return;
    aspAddOrder->setParam(0, QVariant::fromValue(dialog->orderDate()));
    aspAddOrder->setParam(1, dialog->distributorKey());
    aspAddOrder->execute();
    // The cursor stands on the first row of the order in effect.
    reopenOrders();
}

record::Record TfmOrders::currentOrderRecord() const
{
    return {QStringLiteral("ORDER"), IdOrder, aqOrders->asInteger(IdOrder),
            {{Date, QStringLiteral("Дата заказа"), FieldType::DateTime, aqOrders->value(Date)},
             {IdDistributor, QStringLiteral("Код дистрибьютора"), FieldType::Integer, aqOrders->value(IdDistributor)}}};
}

void TfmOrders::sbChangeOrderClick()
{
    TfmOrderEdit *dialog = ui::required(m_orderEdit, "TfmOrders → TfmOrderEdit");
    if (!hasCurrentOrder() || !postPendingLine() || !currentOrderStillStored())
        return;
    const int idOrder = aqOrders->asInteger(IdOrder);
    dialog->setOrderNumber(QString::number(idOrder));
    dialog->setOrderDate(aqOrders->asDateTime(Date).value_or(DateTime()));
    dialog->setDistributorKey(aqOrders->asInteger(IdDistributor));
    dialog->setLockDate(aqOrders->asDateTime(Lock).value_or(DateTime()));
    // Another program's change of the header meanwhile comes into the
    // dialog when the user takes the stored values.
    const auto takeStored = [&](const QList<record::Field> &stored, const QList<int> &changed) {
        for (int i : changed) {
            const QVariant &v = stored[i].value;
            if (stored[i].column == Date)
                dialog->setOrderDate(v.isNull() ? DateTime() : v.value<DateTime>());
            else if (stored[i].column == IdDistributor)
                dialog->setDistributorKey(v.toInt());
        }
    };
    const ui::SaveResult result = ui::changeUntilStored(
        this, dialog, aspChangeOrder->connection(), currentOrderRecord(), QStringLiteral("Заказ"), takeStored, [&] {
            aspChangeOrder->setParam(0, QVariant::fromValue(dialog->orderDate()));
            aspChangeOrder->setParam(1, dialog->distributorKey());
            aspChangeOrder->setParam(2, idOrder);
            aspChangeOrder->execute();
        });
    if (result == ui::SaveResult::Cancelled)
        return;
    // Back to the position the order had: the changed order, unless the
    // change moved it in the sort order.
    const int position = aqOrders->row();
    reopenOrders();
    if (position >= 0 && aqOrders->isActive())
        aqOrders->gotoRowNumber(position);
}

void TfmOrders::ehgOrdersDblClick()
{
    if (sbChangeOrder->isEnabled())
        sbChangeOrderClick();
}

void TfmOrders::sbDeleteOrderClick()
{
    if (!hasCurrentOrder() || !postPendingLine() || !currentOrderStillStored()
        || !ui::askYesNo(this, QStringLiteral("Вы действительно хотите удалить этот заказ? ")))
        return;
    aspDeleteOrder->setParam(0, aqOrders->asInteger(IdOrder));
    // An order changed meanwhile is deleted only when the user confirms
    // again; one deleted meanwhile is told. Either way the list shows what
    // the store holds afterwards.
    ui::removeUnchanged(this, aspDeleteOrder->connection(), currentOrderRecord(), QStringLiteral("Заказ"),
                        [&] { aspDeleteOrder->execute(); });
    reopenOrders();
}

void TfmOrders::sbPrintClick()
{
    if (!hasCurrentOrder() || !currentOrderStillStored())
        return;
    ui::required(m_check, "TfmOrders → TfmCheck")->print(aqOrders->asInteger(IdOrder));
}

void TfmOrders::ehgOrdersTitleBtnClick(int column, ui::SortMarker markerAtClick)
{
    // Re-reading puts the cursor on the first row; the lock follows it. The
    // totals read at showing stay (every line posted since has updated its
    // order's): a sort needs no new grouped read of all lines.
    // A refused pending line leaves the list as it is, and the markers too.
    bool posted = false;
    try {
        posted = postPendingLine();
    } catch (...) {
        ehgOrders->keepSortMarkers();
        throw;
    }
    if (!posted) {
        ehgOrders->keepSortMarkers();
        return;
    }
    try {
        m_sort->titleClick(column, markerAtClick);
    } catch (...) {
        // Re-read or not, the commands follow the cursor.
        CheckLock();
        throw;
    }
    CheckLock();
    reportTooLarge();
}

} // namespace tarvo
