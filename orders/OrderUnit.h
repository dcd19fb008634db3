#pragma once

#include "data/Connection.h"
#include "data/Money.h"
#include "data/RecordCheck.h"
#include "ui/Form.h"
#include "ui/GridColumn.h"

#include <QSet>

#include <memory>
#include <optional>

class QFrame;
class QSplitter;

namespace tarvo {

class DataError;
class DataSet;
class DataSetModel;
class OrderTotals;
class StoredProc;
class TfmCheck;
class TfmOrderEdit;

namespace ui {
class DataGrid;
class DbNavigator;
class FlatButton;
class ListSortRule;
class StoreFollower;
} // namespace ui

// The window "Заказы": the distributors' orders above, the lines of the
// current order below, edited in place.
//
// The orders list (aqOrders over V_ORDER) shows each order with its
// distributor and its totals QTY and SUMM at the goods' current prices; it
// sorts by a click on a sortable title (the orders variant of the lists'
// rule: the order stays across showings). It reads what it shows: opening
// or sorting reads the orders' keys in the order in effect through the
// store's indexes (OrderKeys), and the rows with their totals a page at a
// time as the grid needs them, kept while the window is open. Orders are added, changed and
// deleted through the header dialog TfmOrderEdit and the procedures
// Order_Insert, Order_Update and Order_Delete; the receipt of the current
// order is previewed through TfmCheck.
//
// The line list (aqOrderLine) follows the current order. A line's good is
// chosen by name from the goods (aqGoods, by name), which sets its ID_GOOD;
// its PRICE is the good's exact price, SUMMA = QUANTITY x PRICE and NSP_SUM
// the tax the line contains (SUMMA x rate, half to even to four decimals)
// for a taxed good. After every posted or deleted line the current order's
// totals are read again at once and the line list is read again, its cursor
// on the first line. A pending line is posted before the current order
// changes and discarded when the window closes.
//
// The window follows the store (ui::StoreFollower): when a commit of this
// program or another made what it shows stale, the orders, their totals,
// the current order's lines, the goods and the rate are read again when
// the window regains the focus, from a quiet timer while it is idle, before
// a move by position in a grid and before a command on the current order.
// The current order and line stay current by their keys; a line being
// edited is never dropped (the renewal waits for it). A command on an
// order another program deleted says so, shows the list as the store holds
// it and opens nothing.
//
// An order dated before its lock date is locked (CheckLock): its lines are
// read-only, the navigator is disabled, it cannot be changed or deleted, but
// its receipt can be printed. Without a current order (an empty list) the
// line grid and the navigator are disabled too: no line without an order.
class TfmOrders : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmOrders(QWidget *parent = nullptr);
    ~TfmOrders() override;

    // The header dialog "&Добавить" and "&Изменить" open, and the receipt
    // "&Распечатать чек дистрибьютора" prints; handed in by the shell before
    // the window is shown.
    void setOrderEdit(TfmOrderEdit *dialog) { m_orderEdit = dialog; }
    void setCheck(TfmCheck *check) { m_check = check; }

protected:
    // Esc gives up the line being edited (a cell editor first); the window
    // does not close while a line is being edited.
    bool cancelPendingInput() override;
    bool holdsUnsavedInput() const override;

private:
    // Building (OrderUnit.cpp).
    void buildDataSets();
    void buildOrdersGrid();
    void buildLinesGrid();
    void buildPanels();

    // Handlers (OrderHandlers.cpp).
    void FormShow();
    void FormClose();
    void CheckLock();
    void aqOrdersAfterScroll();
    void aqOrdersCalcFields(RecordList &ds);
    void aqOrderLineCalcFields(RecordList &ds);
    void aqOrderLineAfterPost();
    void aqOrderLineAfterDelete();
    void aqOrderLineEditError(DataSet &ds, const DataError &error);
    void sbAddOrderClick();
    // A change or delete of an order header another program changed
    // meanwhile is not written unasked (ui::changeUntilStored,
    // ui::removeUnchanged).
    void sbChangeOrderClick();
    void ehgOrdersDblClick();
    void sbDeleteOrderClick();
    void sbPrintClick();
    void ehgOrdersTitleBtnClick(int column, ui::SortMarker markerAtClick);
    void SpeedButton4Click();   // "&Выход" clicked

    // The current order's row and lines after a line was posted or deleted.
    void refreshCurrentOrder();
    void rereadOrder(int idOrder);
    bool hasCurrentOrder() const;
    // The current order's header as the list read it.
    record::Record currentOrderRecord() const;
    bool currentOrderLocked() const;
    void reopenOrders();
    // Renews what the window shows when the store changed (see above).
    void renewFromStore();
    // Before a command on the current order: the list is renewed when the
    // store changed; false, after saying so, when the order is gone.
    bool currentOrderStillStored();
    void readRate();
    // Posts the line being edited (with the text of an open cell editor)
    // before the orders list is read again; an untouched new line is
    // dropped. False when the cell editor's text was refused (the grid shows
    // why); the store's refusal is thrown. Either way the line keeps the
    // user's input and the command stops there.
    bool postPendingLine();
    // Tells once per showing of the orders whose amount leaves the money
    // range; they show "###" for their totals.
    void reportTooLarge();
    std::optional<QString> ordersCellText(int row, int column) const;

    TfmOrderEdit *m_orderEdit = nullptr;
    TfmCheck *m_check = nullptr;
    DataSet *aqOrders;
    DataSet *aqOrderLine;
    DataSet *aqGoods;
    DataSet *aqRate;
    OrderTotals *m_totals;
    Money m_rate;                    // the rate of lines not yet posted
    // The calculated fields' own fields by index, found once per set of fields.
    struct OrderFields
    {
        int count = -1;
        int idOrder = -1, qty = -1, summ = -1;
    } m_orderFields;
    struct LineFields
    {
        int count = -1;
        int price = -1, quantity = -1, summa = -1, tax = -1, taxed = -1, rate = -1;
    } m_lineFields;
    QSet<int> m_noTotals;            // orders whose amount leaves the money range
    QSet<int> m_toldTooLarge;        // of those, told during this showing
    DataSetModel *dsOrders;
    DataSetModel *dsOrderLine;
    StoredProc *aspAddOrder;
    StoredProc *aspChangeOrder;
    StoredProc *aspDeleteOrder;
    std::unique_ptr<ui::ListSortRule> m_sort;
    ui::StoreFollower *m_follower;

    ui::DataGrid *ehgOrders;
    ui::DataGrid *ehgOrder_Line;
    QSplitter *dfsSplitter1;   // the bar between the orders and the lines
    QFrame *paOrderButtons;
    QFrame *paBottom;
    ui::FlatButton *sbAddOrder;
    ui::FlatButton *sbChangeOrder;
    ui::FlatButton *sbDeleteOrder;
    ui::FlatButton *sbPrint;
    ui::FlatButton *SpeedButton4;   // "&Выход": closes the window
    ui::DbNavigator *dbNav;
};

} // namespace tarvo
