#pragma once

// Helpers of the orders tests: the orders windows on a new store, created in
// the program's order, and access to the window's parts by their
// objectNames.

#include "data/DataSet.h"
#include "data/Money.h"
#include "orders/OrderEditUnit.h"
#include "orders/OrderLineUnit.h"
#include "orders/OrderUnit.h"
#include "orders/OrdersFields.h"
#include "orders/RepDistributorCheck.h"
#include "tests/common/Gui.h"
#include "tests/common/Modal.h"
#include "tests/common/WindowWorld.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"

#include <QTest>

#include <memory>

namespace tarvo::test {

// The window world with the orders window, the receipt holder, the header
// dialog and the line dialog. One per test function.
class OrdersWorld : public WindowWorld
{
public:
    OrdersWorld()
    {
        if (ready())
            makeWindows();
    }
    ~OrdersWorld()
    {
        if (orders && orders->isVisible())
            orders->close();
        orderLine.reset();
        orderEdit.reset();
        check.reset();
        orders.reset();
    }

    // Shows the orders window (not modally: the test drives it) and waits
    // until it is up.
    bool show()
    {
        orders->show();
        orders->activateWindow();
        return QTest::qWaitForWindowActive(orders.get());
    }
    void closeWindow() { orders->close(); }

    DataSet *aqOrders() const { return child<DataSet>(orders.get(), "aqOrders"); }
    DataSet *aqOrderLine() const { return child<DataSet>(orders.get(), "aqOrderLine"); }
    ui::DataGrid *ehgOrders() const { return child<ui::DataGrid>(orders.get(), "ehgOrders"); }
    ui::DataGrid *ehgOrderLine() const { return child<ui::DataGrid>(orders.get(), "ehgOrder_Line"); }
    ui::DbNavigator *dbNav() const { return child<ui::DbNavigator>(orders.get(), "dbNav"); }
    ui::FlatButton *button(const char *name) const { return child<ui::FlatButton>(orders.get(), name); }

    // The row of the orders list holding the order, -1 when none.
    int orderRow(int idOrder) const
    {
        DataSet *ds = aqOrders();
        for (int r = 0; r < ds->rowCount(); ++r) {
            if (ds->valueAt(r, ds->fieldIndex(fields::orders::IdOrder)).toInt() == idOrder)
                return r;
        }
        return -1;
    }
    // A field of a row as the grid shows it.
    static QString shown(const DataSet *ds, int row, const QString &field)
    {
        return ds->displayTextAt(row, ds->fieldIndex(field));
    }
    QVariant storeValue(const QString &sql) const { return store.scalar(sql); }
    int storedLines(int idOrder) const
    {
        return store.scalar(QStringLiteral("SELECT count(*) FROM ORDER_LINE WHERE ID_ORDER = %1").arg(idOrder)).toInt();
    }

    std::unique_ptr<TfmOrders> orders;
    std::unique_ptr<TfmCheck> check;
    std::unique_ptr<TfmOrderEdit> orderEdit;
    std::unique_ptr<TfmOrderLine> orderLine;

private:
    // The windows in the program's order.
    void makeWindows()
    {
        orders = std::make_unique<TfmOrders>();
        check = std::make_unique<TfmCheck>();
        orderEdit = std::make_unique<TfmOrderEdit>();
        orderLine = std::make_unique<TfmOrderLine>();
        orders->setOrderEdit(orderEdit.get());
        orders->setCheck(check.get());
    }
};

// Columns of the orders grid and of the line grid (model columns).
namespace columns {
enum OrderColumn { OId, ODate, OQty, OSumm, ODistributor, OFio, OAddress, OPhone };
enum LineColumn { LGood, LName, LPrice, LQuantity, LSumma, LNsp };
} // namespace columns

// A money field of a row.
inline Money money(const DataSet *ds, int row, const QString &field)
{
    return ds->valueAt(row, ds->fieldIndex(field)).value<Money>();
}

inline Money rub(qint64 tenThousandths)
{
    return Money::fromRaw(tenThousandths);
}

// A small store: two distributors, four goods (two named alike, one untaxed),
// three orders in 2030, two with lines; no advance, so nothing is locked.
struct SmallOrders
{
    void fill(StoreFixture &store)
    {
        ivanov = store.addDistributor(QStringLiteral("Иванов Иван"));
        petrova = store.addDistributor(QStringLiteral("Петрова Мария"));
        soapA = store.addGood(QStringLiteral("Мыло"), 150.50, true);
        bread = store.addGood(QStringLiteral("Хлеб"), 25.0, false);
        soapB = store.addGood(QStringLiteral("Мыло"), 99.0, true);
        cream = store.addGood(QStringLiteral("Крем"), 151.50, true);
        order1 = store.addOrder(QDate(2030, 3, 10), ivanov);
        order2 = store.addOrder(QDate(2030, 3, 5), petrova);
        order3 = store.addOrder(QDate(2030, 4, 1), ivanov);
        store.addLine(order1, soapA, 10);
        store.addLine(order1, bread, 2);
        store.addLine(order2, cream, 1);
    }

    int ivanov = 0, petrova = 0;
    int soapA = 0, soapB = 0, bread = 0, cream = 0;
    int order1 = 0, order2 = 0, order3 = 0;
};

} // namespace tarvo::test
