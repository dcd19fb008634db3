// The orders window at its designed size shows every figure whole: the
// largest totals, quantities and amounts, and the titles of the number
// columns; the distributors' names and addresses give up the width.
#include "tests/common/TestMain.h"
#include "orders/OrdersFields.h"
#include "tests/common/GridFigures.h"
#include "tests/orders/OrdersTest.h"

#include "data/Formats.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using namespace tarvo::test;
using namespace tarvo::test::columns;

class TestOrdersFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        w = std::make_unique<OrdersWorld>();
        QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
    }
    void cleanup() { w.reset(); }

    void largestFiguresShowWhole()
    {
        const int ivanov = w->store.addDistributor(
            QStringLiteral("Константинопольский Константин Константинович"),
            QStringLiteral("г. Санкт-Петербург, Большой Сампсониевский проспект, д. 100, кв. 200\r\n"));
        // The dearest goods the store takes, in the largest quantities, sum
        // to a total of 999 999 999,99.
        const int crane = w->store.addGood(QStringLiteral("Кран башенный"), 900000.00, true);
        const int scales = w->store.addGood(QStringLiteral("Весы вагонные"), 99999.99, true);
        const int matches = w->store.addGood(QStringLiteral("Спички"), 0.01, false);
        const int big = w->store.addOrder(QDate(2030, 3, 10), ivanov);
        const int many = w->store.addOrder(QDate(2030, 3, 11), ivanov);
        w->store.addLine(big, crane, 1111);
        w->store.addLine(big, scales, 1);
        for (int i = 0; i < 3; ++i)
            w->store.addLine(many, matches, 100000);

        QVERIFY(w->show());
        QCOMPARE(w->orders->outerSize(), QSize(961, 727));
        ui::DataGrid *orders = w->ehgOrders();
        DataSet *aqOrders = w->aqOrders();
        const int bigRow = w->orderRow(big);
        const QString total = fmt::currency(Money::parse(u"999999999.99").value());
        QCOMPARE(OrdersWorld::shown(aqOrders, bigRow, Summ), total);
        QCOMPARE(OrdersWorld::shown(aqOrders, w->orderRow(many), Qty), QStringLiteral("300000"));

        QString why;
        QTRY_VERIFY2(figuresWhole(*orders, &why), qPrintable(why));
        QCOMPARE(orders->cellText(orders->model()->index(bigRow, OSumm)), total);
        // The name and the address are the ones cut, and read whole in their tool tips.
        const QModelIndex address = orders->model()->index(bigRow, OAddress);
        QVERIFY(orders->cellText(address).endsWith(QChar(0x2026)));
        QVERIFY(!orders->cellToolTip(address).isEmpty());

        // The big order's lines: their prices, amounts and tax whole too.
        test::clickCell(orders, bigRow, OId);
        QTRY_COMPARE(w->aqOrderLine()->rowCount(), 2);
        ui::DataGrid *lines = w->ehgOrderLine();
        QCOMPARE(lines->cellText(lines->model()->index(0, LSumma)),
                 fmt::currency(Money::parse(u"999900000").value()));
        QTRY_VERIFY2(figuresWhole(*lines, &why), qPrintable(why));
    }

private:
    std::unique_ptr<OrdersWorld> w;
};

TARVO_TEST_WIDGETS_MAIN(TestOrdersFigures)
#include "tst_orders_figures.moc"
