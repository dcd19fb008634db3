// The orders window driven through its objectNames over small stores: its
// layout, the lock of closed orders, an empty list, the order commands with
// the positions they leave, printing, and the sort that survives a close.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "data/DataSetModel.h"
#include "data/Money.h"
#include "orders/OrdersFields.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "ui/DateEdit.h"
#include "ui/GridHeader.h"
#include "ui/Guard.h"
#include "ui/LookupChoice.h"

#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::OrdersWorld;
using test::child;

using namespace tarvo::test::columns;
using test::money;
using test::rub;

class TestOrdersWindow : public QObject, protected test::SmallOrders
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layout();
    void lockBoundary_data();
    void lockBoundary();
    void emptyOrdersList();
    void addOrder();
    void changeOrder_data();
    void changeOrder();
    void deleteOrder_data();
    void deleteOrder();
    void refusedProcedureLeavesTheList();
    void printShowsTheCurrentOrdersReceipt();
    void sortSurvivesClose();
    void goodsChangedWhileHiddenAreShown_data();
    void goodsChangedWhileHiddenAreShown();
    void orderBeyondTheMoneyRange();

private:
    std::unique_ptr<OrdersWorld> w;
};

void TestOrdersWindow::init()
{
    w = std::make_unique<OrdersWorld>();
    QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
}

void TestOrdersWindow::cleanup()
{
    w.reset();
}

// Only fill's three orders are stored, so the sizes, titles and widths below are read from a
// window holding a short list.
void TestOrdersWindow::layout()
{
    fill(w->store);
    QVERIFY(w->show());
    QCOMPARE(w->orders->windowTitle(), QStringLiteral("Заказы"));
    QCOMPARE(w->orders->outerSize(), QSize(961, 727));

    const ui::DataGrid *orders = w->ehgOrders();
    const QStringList orderTitles = {
        QStringLiteral("Номер заказа | 1"), QStringLiteral("Дата Заказа|2"), QStringLiteral("Позиции|Количество|3"),
        QStringLiteral("Позиции|Сумма|4"), QStringLiteral("Дистрибьютор|Код|5"), QStringLiteral("Дистрибьютор|ФИО|6"),
        QStringLiteral("Дистрибьютор|Адрес|7"), QStringLiteral("Дистрибьютор|Телефон|8")};
    QCOMPARE(orders->gridColumnCount(), 8);
    // One character per column, 'b' where the title acts as a button, so the whole row is compared
    // at once; "bb--bbbb" leaves quantity and amount without buttons, which sortSurvivesClose
    // relies on when a click on quantity leaves the sort as it was.
    QString buttons;
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(orders->columns().at(c).title, orderTitles.at(c));
        buttons += orders->columns().at(c).titleButton ? QLatin1Char('b') : QLatin1Char('-');
    }
    QCOMPARE(buttons, QStringLiteral("bb--bbbb"));
    QCOMPARE(orders->designWidth(ODate), 77);
    QCOMPARE(orders->designWidth(OSumm), 69);
    QCOMPARE(orders->designWidth(OFio), 206);
    QCOMPARE(orders->designWidth(OAddress), 288);
    QCOMPARE(orders->designWidth(OPhone), 97);
    QVERIFY(orders->isRowIndicatorShown());
    QVERIFY(!orders->isEditable());
    // Merged upper titles: "Позиции" over 3-4, "Дистрибьютор" over 5-8.
    const ui::GridHeader::TitleCell positions = orders->titleHeader()->titleCell(orders->modelColumn(OQty), 0);
    QCOMPARE(positions.firstLogical, orders->modelColumn(OQty));
    QCOMPARE(positions.lastLogical, orders->modelColumn(OSumm));
    const ui::GridHeader::TitleCell distributor = orders->titleHeader()->titleCell(orders->modelColumn(OFio), 0);
    QCOMPARE(distributor.firstLogical, orders->modelColumn(ODistributor));
    QCOMPARE(distributor.lastLogical, orders->modelColumn(OPhone));

    const ui::DataGrid *lines = w->ehgOrderLine();
    const QStringList lineTitles = {QStringLiteral("Товар|Код|1"),       QStringLiteral("Товар|Наименование|2"),
                                    QStringLiteral("Товар|Цена|3"),      QStringLiteral("Товар|Количество|4"),
                                    QStringLiteral("Сумма|Позиции|5"), QStringLiteral("Сумма|НсП|6")};
    // 'r' marks a read-only column: "r-r-rr" leaves only the name and the quantity open to typing,
    // while the code, the price and both sums are not.
    QString readOnly;
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(lines->columns().at(c).title, lineTitles.at(c));
        QVERIFY(!lines->columns().at(c).titleButton);
        readOnly += lines->columns().at(c).readOnly ? QLatin1Char('r') : QLatin1Char('-');
    }
    QCOMPARE(readOnly, QStringLiteral("r-r-rr"));
    QCOMPARE(lines->designWidth(LName), 486);
    QCOMPARE(lines->designWidth(LPrice), 108);
    QCOMPARE(lines->designWidth(LQuantity), 82);
    QCOMPARE(lines->designWidth(LSumma), 97);
    QCOMPARE(lines->designWidth(LNsp), 93);
    for (int c : {LSumma, LNsp}) {
        QVERIFY(lines->columns().at(c).bold);
        QCOMPARE(lines->columns().at(c).background, QColor(Qt::yellow));
    }
    QVERIFY(lines->isEditable());
    QCOMPARE(lines->height(), 210);

    auto *splitter = child<QSplitter>(w->orders.get(), "dfsSplitter1");
    QVERIFY(splitter);
    QCOMPARE(splitter->handleWidth(), 10);
    QCOMPARE(splitter->orientation(), Qt::Vertical);

    const QList<std::tuple<const char *, QString, QSize>> flat = {
        {"sbAddOrder", QStringLiteral("&Добавить"), QSize(109, 33)},
        {"sbChangeOrder", QStringLiteral("&Изменить"), QSize(109, 33)},
        {"sbDeleteOrder", QStringLiteral("&Удалить"), QSize(109, 33)},
        {"sbPrint", QStringLiteral("&Распечатать чек дистрибьютора"), QSize(247, 33)},
        {"SpeedButton4", QStringLiteral("&Выход"), QSize(109, 33)}};
    for (const auto &[name, text, size] : flat) {
        const ui::FlatButton *b = w->button(name);
        QVERIFY2(b, name);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->size(), size);
    }
    QCOMPARE(w->button("sbPrint")->glyph(), ui::FlatButton::Glyph::Print);
    // The navigator drives the order lines, not the orders, so its insert and post act on lines;
    // lockBoundary and emptyOrdersList check it for that reason.
    QCOMPARE(w->dbNav()->dataSet(), w->aqOrderLine());
    for (const char *name : {"paOrderButtons", "paBottom"})
        QCOMPARE(child<QFrame>(w->orders.get(), name)->height(), 41);
    // The navigator at the left of the bottom panel, "&Выход" at its right end.
    QVERIFY(w->dbNav()->geometry().right() < w->button("SpeedButton4")->geometry().left());
}

void TestOrdersWindow::lockBoundary_data()
{
    // Offsets from lockDay: 0 is the first day still open, -1 the last locked day, and 31 a day in
    // a later month, so both sides of the boundary are tried.
    QTest::addColumn<int>("daysFromLockDay");
    QTest::addColumn<bool>("locked");

    QTest::newRow("on the lock day: open") << 0 << false;
    QTest::newRow("a day before: locked") << -1 << true;
    QTest::newRow("a month later: open") << 31 << false;
}

void TestOrdersWindow::lockBoundary()
{
    QFETCH(int, daysFromLockDay);
    QFETCH(bool, locked);
    // The advance for the month three months back locks every order before
    // the first day of the month after it.
    const QDate lockDay = StoreFixture::monthStart(-2);
    // Set here instead of by fill, so the store holds only the two orders added below.
    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"));
    soapA = w->store.addGood(QStringLiteral("Мыло"), 150.50, true);
    const int order = w->store.addOrder(lockDay.addDays(daysFromLockDay), ivanov);
    w->store.addLine(order, soapA, 3);
    // An order in the month three months back gives accrue something to charge, so it writes an
    // advance dated that month's start; with daysFromLockDay -1 the checked order falls on the
    // last day of the month after it and is locked.
    const int taxedMonth = w->store.addOrder(StoreFixture::monthStart(-3), ivanov);
    w->store.addLine(taxedMonth, soapA, 1);
    QVERIFY(w->accrue() > 0);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT max(Data) FROM AVANS")).toString(),
             StoreFixture::iso(StoreFixture::monthStart(-3)));
    QVERIFY(w->show());

    // The checked order was added before the taxed one, so it has the lower number, is current on
    // open, and the lock state below is its own.
    QCOMPARE(w->aqOrders()->rowCount(), 2);
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), order);
    QCOMPARE(w->aqOrderLine()->rowCount(), 1);
    // The lock reaches only the lines and the change and delete commands; print, add and exit stay
    // enabled either way.
    QCOMPARE(w->ehgOrderLine()->isReadOnly(), locked);
    QCOMPARE(w->dbNav()->isEnabled(), !locked);
    QCOMPARE(w->dbNav()->insertButton()->isEnabled(), !locked);
    QCOMPARE(w->button("sbChangeOrder")->isEnabled(), !locked);
    QCOMPARE(w->button("sbDeleteOrder")->isEnabled(), !locked);
    QVERIFY(w->button("sbPrint")->isEnabled());
    QVERIFY(w->button("sbAddOrder")->isEnabled());
    QVERIFY(w->button("SpeedButton4")->isEnabled());

    // A double click changes the order only while it is open; keys in the
    // line grid add nothing to a locked order.
    bool dialogShown = false;
    // With a lock no dialog is expected, so the run is given a short wait to lapse; while open it
    // may take longer to show and close the dialog.
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
                                                                          dialogShown = true;
                                                                          test::closeModal(d);
                                                                      }}},
                                                   [&] { test::doubleClickCell(w->ehgOrders(), 0, OFio); },
                                                   locked ? 500 : 15000);
    QCOMPARE(dialogShown, !locked);
    QCOMPARE(run.unexpected, QStringList());
    // Insert adds a line only to an open order: one line stays one when locked and becomes two
    // when open.
    QTest::keyClick(w->ehgOrderLine(), Qt::Key_Insert);
    QCOMPARE(w->aqOrderLine()->rowCount(), locked ? 1 : 2);
}

void TestOrdersWindow::emptyOrdersList()
{
    // Only a distributor is stored, so the order list opens active but with no rows.
    w->store.addDistributor(QStringLiteral("Иванов Иван"));
    QVERIFY(w->show());
    QVERIFY(w->aqOrders()->isActive());
    QCOMPARE(w->aqOrders()->rowCount(), 0);
    QCOMPARE(w->aqOrderLine()->rowCount(), 0);
    // With no current order, change, delete and print are off and only add stays on.
    QVERIFY(!w->button("sbChangeOrder")->isEnabled());
    QVERIFY(!w->button("sbDeleteOrder")->isEnabled());
    QVERIFY(!w->button("sbPrint")->isEnabled());
    QVERIFY(w->button("sbAddOrder")->isEnabled());
    // No line without an order.
    QVERIFY(w->ehgOrderLine()->isReadOnly());
    QVERIFY(!w->dbNav()->isEnabled());
    QTest::keyClick(w->ehgOrderLine(), Qt::Key_Insert);
    QCOMPARE(w->aqOrderLine()->rowCount(), 0);

    // "&Добавить" still brings the dialog.
    bool dialogShown = false;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
                                                                          dialogShown = true;
                                                                          // The dialog is left through RxSpeedButton2; only
                                                                          // that it showed and that the run finished are
                                                                          // checked, not what the store holds afterwards.
                                                                          test::clickButton(d, "RxSpeedButton2");
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbAddOrder"); });
    QVERIFY(run.finished);
    QVERIFY(dialogShown);
}

void TestOrdersWindow::addOrder()
{
    fill(w->store);
    QVERIFY(w->show());
    // Sorted by name descending, so that the new order is not the first row.
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), OFio);
    const int firstBefore = w->aqOrders()->asInteger(IdOrder);
    QString number;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
                                                                          // Read as the dialog opens: an order not yet stored
                                                                          // has no number, so the label is empty.
                                                                          number = child<QLabel>(d, "paOrderNum")->text();
                                                                          auto *choice = child<ui::LookupChoice>(d, "rlcDistributors");
                                                                          choice->setKey(QString::number(ivanov));
                                                                          auto *date = child<ui::DateEdit>(d, "deOrderDate");
                                                                          date->setDate(DateTime::fromDate(QDate(2030, 6, 1)));
                                                                          test::clickButton(d, "rsbOk");
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbAddOrder"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(number, QString());
    // fill stores three orders, so the added one makes four, and the highest number carries the
    // date set in the dialog.
    QCOMPARE(w->storeValue(QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toInt(), 4);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT DATE FROM \"ORDER\" ORDER BY ID_ORDER DESC LIMIT 1")).toString(),
             QStringLiteral("2030-06-01"));
    QCOMPARE(w->aqOrders()->rowCount(), 4);
    // The cursor is not moved to the new order: row 0 is still current and still holds the order
    // that was first before the add.
    QCOMPARE(w->aqOrders()->row(), 0);
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), firstBefore);
    QCOMPARE(w->ehgOrders()->currentIndex().row(), 0);
}

void TestOrdersWindow::changeOrder_data()
{
    QTest::addColumn<bool>("moves");
    // Sorted by date: order2 (5.03), order1 (10.03), order3 (1.04).
    QTest::newRow("stays in place: the changed order is current") << false;
    QTest::newRow("moves: the order now at its position is current") << true;
}

void TestOrdersWindow::changeOrder()
{
    QFETCH(bool, moves);
    fill(w->store);
    QVERIFY(w->show());
    // One click on the date title sorts ascending, which puts order2 first and order1 at row 1.
    test::clickTitle(w->ehgOrders(), ODate);
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), order2);
    test::clickCell(w->ehgOrders(), 1, OFio);
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), order1);

    // 11.03 keeps order1 between 5.03 and 1.04, so it stays at row 1; 1.05 sorts it after order3,
    // which then takes row 1.
    const QDate newDate = moves ? QDate(2030, 5, 1) : QDate(2030, 3, 11);
    QString number;
    QVariant key;
    const test::ModalRun run = test::runWithModals(
        w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
                               // Read when the dialog opens, before anything is changed: the
                               // number and distributor must be those of order1, that is ivanov.
                               number = child<QLabel>(d, "paOrderNum")->text();
                               key = child<ui::LookupChoice>(d, "rlcDistributors")->key();
                               child<ui::LookupChoice>(d, "rlcDistributors")->setKey(QString::number(petrova));
                               child<ui::DateEdit>(d, "deOrderDate")->setDate(DateTime::fromDate(newDate));
                               test::clickButton(d, "rsbOk");
                           }}},
        [&] { test::clickButton(w->orders.get(), "sbChangeOrder"); });
    QVERIFY(run.finished);
    QCOMPARE(number, QString::number(order1));
    QCOMPARE(key.toString(), QString::number(ivanov));
    QCOMPARE(w->storeValue(QStringLiteral("SELECT ID_DISTRIBUTOR FROM \"ORDER\" WHERE ID_ORDER = %1").arg(order1))
                 .toInt(),
             petrova);
    // The window keeps the row, not the order: row 1 stays current whichever order sorts there
    // after the change, and the lines follow it.
    QCOMPARE(w->aqOrders()->row(), 1);
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), moves ? order3 : order1);
    // The lines are those of the current order.
    QCOMPARE(w->aqOrderLine()->rowCount(), moves ? 0 : 2);
}

void TestOrdersWindow::deleteOrder_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Нет keeps it") << QMessageBox::No;
    QTest::newRow("Да deletes it with its lines") << QMessageBox::Yes;
}

void TestOrdersWindow::deleteOrder()
{
    QFETCH(QMessageBox::StandardButton, answer);
    fill(w->store);
    QVERIFY(w->show());
    // orderRow gives the row an order number sits on, so the test clicks order2 wherever the list
    // shows it.
    test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    QString question;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"askYesNo", [&](QWidget *box) {
                                                                          question = test::boxText(box);
                                                                          test::clickBox(box, answer);
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbDeleteOrder"); });
    QVERIFY(run.finished);
    // The question ends with a space, and the comparison keeps it.
    QCOMPARE(question, QStringLiteral("Вы действительно хотите удалить этот заказ? "));
    const bool deleted = answer == QMessageBox::Yes;
    QCOMPARE(w->aqOrders()->rowCount(), deleted ? 2 : 3);
    QCOMPARE(w->storedLines(order2), deleted ? 0 : 1);
    // On Yes three orders become two and row 0 is current; on No order2 stays current on its row
    // with its one stored line.
    QCOMPARE(w->aqOrders()->row(), deleted ? 0 : w->orderRow(order2));
}

void TestOrdersWindow::refusedProcedureLeavesTheList()
{
    fill(w->store);
    QVERIFY(w->show());
    // The distributor goes while the dialog is open: the store refuses the order.
    QString message;
    const test::ModalRun run = test::runWithModals(
        w->orders.get(),
        {{"fmOrderEdit",
          [&](QWidget *d) {
              // The distributor is chosen first; then all lines, all orders and that distributor
              // are deleted behind the open dialog, the lines and orders before the distributor,
              // before Ok is pressed.
              child<ui::LookupChoice>(d, "rlcDistributors")->setKey(QString::number(ivanov));
              w->store.exec(QStringLiteral("DELETE FROM ORDER_LINE"), {});
              w->store.exec(QStringLiteral("DELETE FROM \"ORDER\""), {});
              w->store.exec(QStringLiteral("DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = ?"), {ivanov});
              test::clickButton(d, "rsbOk");
          }},
         {"showError", [&](QWidget *box) {
              message = test::boxText(box);
              test::clickBox(box, QMessageBox::Ok);
          }}},
        [&] { test::clickButton(w->orders.get(), "sbAddOrder"); });
    // The error box is answered with Ok; the list still holds the three rows read at show, though
    // the store now has none.
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Дистрибьютор заказа не найден"));
    // The list was not read again: it still shows the three orders.
    QCOMPARE(w->aqOrders()->rowCount(), 3);
}

void TestOrdersWindow::printShowsTheCurrentOrdersReceipt()
{
    fill(w->store);
    QVERIFY(w->show());
    test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    QString number;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmPreview", [&](QWidget *preview) {
                                                                          // If the preview is not a PreviewDialog, number
                                                                          // stays empty and the comparison below fails instead
                                                                          // of crashing here.
                                                                          auto *p = qobject_cast<report::PreviewDialog *>(preview);
                                                                          if (p)
                                                                              number = p->document().find(QStringLiteral("QRDBText9"))->text();
                                                                          preview->close();
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbPrint"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    // QRDBText9 carries the order number in the receipt, so it must be order2's, the order made
    // current before printing.
    QCOMPARE(number, QString::number(order2));
    // The window goes on where it was.
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), order2);
    QVERIFY(w->orders->isVisible());
}

void TestOrdersWindow::sortSurvivesClose()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    // Before any click: the stored query's own order, no marker.
    QCOMPARE(orders->sql().size(), 1);
    // One character per column from markers, '-' where no sort is shown; after the date sort 'v'
    // stands under the date column.
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("--------"));
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), ODate);
    // Two clicks on the name and then one on the date leave only the date clause: a new sort
    // replaces the previous one instead of adding to it.
    QCOMPARE(orders->sql(), (QStringList{QStringLiteral("Select * from V_ORDER"), QStringLiteral("order by DATE")}));
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("-v------"));
    // Quantity and amount do not sort.
    test::clickTitle(w->ehgOrders(), OQty);
    // Quantity has no title button, so the click leaves two entries and the date clause as they
    // were.
    QCOMPARE(orders->sql().size(), 2);
    QCOMPARE(orders->sql().at(1), QStringLiteral("order by DATE"));

    // The same data set is used before and after the reopen, so the orders pointer stays valid and
    // its SQL must still end with the date clause.
    w->closeWindow();
    QVERIFY(w->show());
    QCOMPARE(orders->sql(), (QStringList{QStringLiteral("Select * from V_ORDER"), QStringLiteral("order by DATE")}));
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("-v------"));
    // In date order after reopening: order2, order1, order3, with row 0 current and the current
    // line that of order2, whose good is cream.
    QCOMPARE(test::columnValues(orders, IdOrder), (QVariantList{order2, order1, order3}));
    QCOMPARE(orders->row(), 0);
    QCOMPARE(w->aqOrderLine()->asInteger(IdGood), cream);
}

void TestOrdersWindow::goodsChangedWhileHiddenAreShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("renamed by this program") << QStringLiteral("here");
    QTest::newRow("renamed by another program") << QStringLiteral("elsewhere");
    QTest::newRow("nothing changed") << QStringLiteral("none");
}

void TestOrdersWindow::goodsChangedWhileHiddenAreShown()
{
    QFETCH(QString, how);
    fill(w->store);
    QVERIFY(w->show());
    // locate makes order1 current, so the line grid shows its lines, the first of them soap.
    QVERIFY(w->aqOrders()->locate(IdOrder, order1));
    QCOMPARE(w->ehgOrderLine()->model()->index(0, LName).data().toString(), QStringLiteral("Мыло"));
    w->closeWindow();

    // The first line's good gets another name and price.
    if (how == QLatin1String("here")) {
        DataSet good(QStringLiteral("aqGood"));
        good.setSql({QStringLiteral("SELECT * FROM GOOD WHERE ID_GOOD = %1").arg(soapA)});
        good.setUpdateTable(QStringLiteral("GOOD"), QStringLiteral("ID_GOOD"));
        good.open();
        good.edit();
        good.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Мыло детское"));
        // Raw money is in ten-thousandths: 2000000 is 200 roubles, as 1505000 is the old 150.50.
        good.setValue(QStringLiteral("PRICE"), QVariant::fromValue(Money::fromRaw(2000000)));
        good.post();
    } else if (how == QLatin1String("elsewhere")) {
        // The same change written straight to the store, so the window can learn of it only by
        // reading again when it is shown.
        QCOMPARE(w->store.exec(QStringLiteral("UPDATE GOOD SET GOOD_NAME = ?, PRICE = 2000000 WHERE ID_GOOD = ?"),
                               {QStringLiteral("Мыло детское"), soapA})
                     .error,
                 QString());
    }

    QVERIFY(w->show());
    QVERIFY(w->aqOrders()->locate(IdOrder, order1));
    // Both ways of changing must show after reopening; with "none" the old values are checked, so
    // a reopen that alters values on its own would fail.
    const bool changed = how != QLatin1String("none");
    QAbstractItemModel *lines = w->ehgOrderLine()->model();
    QCOMPARE(lines->index(0, LName).data().toString(), changed ? QStringLiteral("Мыло детское") : QStringLiteral("Мыло"));
    QCOMPARE(lines->index(0, LPrice).data(tarvo::ValueRole).value<Money>(), Money::fromRaw(changed ? 2000000 : 1505000));
    // The line's sum is its price times a quantity of 10: 200 × 10 = 2000 roubles, raw 20000000,
    // or 150.50 × 10 = 1505 roubles, raw 15050000.
    QCOMPARE(lines->index(0, LSumma).data(tarvo::ValueRole).value<Money>(), Money::fromRaw(changed ? 20000000 : 15050000));
}

void TestOrdersWindow::orderBeyondTheMoneyRange()
{
    fill(w->store);
    // 900 000 roubles is 9 000 000 000 raw ten-thousandths per unit.
    const int machine = w->store.addGood(QStringLiteral("Станок"), 900000.0, true);
    const int big = w->store.addOrder(QDate(2030, 5, 1), petrova);
    // 10 300 lines of 100 000 at 900 000 roubles (each within the store's
    // rules): 9.27e18 ten-thousandths together, beyond the money range.
    const StoreFixture::Result r = w->store.exec(
        QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) WITH RECURSIVE n(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10300) SELECT ?, ?, 100000 FROM n"),
        {big, machine});
    // One line is 100 000 × 9e9 = 9e14 raw; 10 300 of them make 9.27e18, above the largest signed
    // 64-bit value of about 9.22e18, so the sum overflows though each line alone fits.
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));

    QStringList errors;
    const auto recordError = [&](QWidget *box) {
        errors << test::boxText(box);
        test::clickBox(box, QMessageBox::Ok);
    };
    // The show itself runs under runWithModals because opening the list raises the error box;
    // exactly one box must come, naming the big order's number.
    test::ModalRun run = test::runWithModals(w->orders.get(), {{"showError", recordError}}, [&] { w->show(); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QString::number(big)), qPrintable(errors.first()));

    // Every order is listed; the one that cannot be summed shows "###".
    QAbstractItemModel *model = w->ehgOrders()->model();
    // The order that cannot be summed is not dropped: all four orders stay listed.
    QCOMPARE(model->rowCount(), 4);
    const int bigRow = w->orderRow(big);
    QCOMPARE(model->index(bigRow, OQty).data().toString(), QStringLiteral("###"));
    QCOMPARE(model->index(bigRow, OSumm).data().toString(), QStringLiteral("###"));
    const int row1 = w->orderRow(order1);
    // order1 still sums: quantities 10 + 2 = 12, money 10 × 150.50 + 2 × 25 roubles.
    QCOMPARE(model->index(row1, OQty).data().toString(), QStringLiteral("12"));
    QCOMPARE(money(w->aqOrders(), row1, Summ), rub(10 * 1505000 + 2 * 250000));
    QCOMPARE(model->index(w->orderRow(order2), OQty).data().toString(), QStringLiteral("1"));

    // Told once: a sort reads the list again without a second box.
    run = test::runWithModals(w->orders.get(), {}, [&] { test::clickTitle(w->ehgOrders(), ODate); }, 500);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(w->orderRow(big), OSumm).data().toString(), QStringLiteral("###"));
}

TARVO_TEST_WIDGETS_MAIN(TestOrdersWindow)
#include "tst_orders_window.moc"
