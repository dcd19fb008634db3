// The orders window driven through its objectNames over small stores: the
// lock of closed orders, an empty list, totals after line posts and deletes,
// exact line amounts, the lines' editing keys and pending changes, the order
// commands with their positions, and the sort that survives a close.

#include "OrdersTest.h"

#include "data/DataSetModel.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "ui/DateEdit.h"
#include "ui/GridHeader.h"
#include "ui/Guard.h"
#include "ui/IntegerEdit.h"
#include "ui/LookupChoice.h"
#include "ui/LookupComboBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QtTest>

using namespace tarvo;
using test::OrdersWorld;
using test::child;

namespace {

// Columns of the orders grid and of the line grid (model columns).
enum OrderColumn { OId, ODate, OQty, OSumm, ODistributor, OFio, OAddress, OPhone };
enum LineColumn { LGood, LName, LPrice, LQuantity, LSumma, LNsp };

Money money(const DataSet *ds, int row, const QString &field)
{
    return ds->valueAt(row, ds->fieldIndex(field)).value<Money>();
}

Money rub(qint64 tenThousandths)
{
    return Money::fromRaw(tenThousandths);
}

} // namespace

class TestOrdersWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layout();
    void lockBoundary_data();
    void lockBoundary();
    void emptyOrdersList();
    void totalsFollowLinePostAndDelete();
    void exactLineAmounts_data();
    void exactLineAmounts();
    void emptyQuantityCountsZero();
    void secondOfTwoGoodsAlike();
    void refusedLinePostKeepsTheInput();
    void movingToAnotherOrderPostsThePendingLine();
    void refusedPendingLineKeepsTheOrder();
    void closingDiscardsThePendingLine();
    void insertAndDownAppendLines();
    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();
    void navigatorDeletesAtOnce();
    void addOrder();
    void changeOrder_data();
    void changeOrder();
    void deleteOrder_data();
    void deleteOrder();
    void refusedProcedureLeavesTheList();
    void printShowsTheCurrentOrdersReceipt();
    void sortSurvivesClose();
    void editErrorSaysSo();

private:
    // Two distributors, four goods (two named alike), three orders in 2030
    // with lines; no advance, so nothing is locked.
    void fill();

    std::unique_ptr<OrdersWorld> w;
    int ivanov = 0, petrova = 0;
    int soapA = 0, soapB = 0, bread = 0, cream = 0;
    int order1 = 0, order2 = 0, order3 = 0;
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

void TestOrdersWindow::fill()
{
    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"));
    petrova = w->store.addDistributor(QStringLiteral("Петрова Мария"));
    soapA = w->store.addGood(QStringLiteral("Мыло"), 150.50, true);
    bread = w->store.addGood(QStringLiteral("Хлеб"), 25.0, false);
    soapB = w->store.addGood(QStringLiteral("Мыло"), 99.0, true);
    cream = w->store.addGood(QStringLiteral("Крем"), 151.50, true);
    order1 = w->store.addOrder(QDate(2030, 3, 10), ivanov);
    order2 = w->store.addOrder(QDate(2030, 3, 5), petrova);
    order3 = w->store.addOrder(QDate(2030, 4, 1), ivanov);
    w->store.addLine(order1, soapA, 10);
    w->store.addLine(order1, bread, 2);
    w->store.addLine(order2, cream, 1);
}

void TestOrdersWindow::layout()
{
    fill();
    QVERIFY(w->show());
    QCOMPARE(w->orders->windowTitle(), QStringLiteral("Заказы"));
    QCOMPARE(w->orders->outerSize(), QSize(961, 727));

    const ui::DataGrid *orders = w->ehgOrders();
    const QStringList orderTitles = {
        QStringLiteral("Номер заказа | 1"), QStringLiteral("Дата Заказа|2"), QStringLiteral("Позиции|Количество|3"),
        QStringLiteral("Позиции|Сумма|4"), QStringLiteral("Дистрибьютор|Код|5"), QStringLiteral("Дистрибьютор|ФИО|6"),
        QStringLiteral("Дистрибьютор|Адрес|7"), QStringLiteral("Дистрибьютор|Телефон|8")};
    QCOMPARE(orders->gridColumnCount(), 8);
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
    QCOMPARE(w->dbNav()->dataSet(), w->aqOrderLine());
    for (const char *name : {"paOrderButtons", "paBottom"})
        QCOMPARE(child<QFrame>(w->orders.get(), name)->height(), 41);
    // The navigator at the left of the bottom panel, "&Выход" at its right end.
    QVERIFY(w->dbNav()->geometry().right() < w->button("SpeedButton4")->geometry().left());
}

void TestOrdersWindow::lockBoundary_data()
{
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
    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"));
    soapA = w->store.addGood(QStringLiteral("Мыло"), 150.50, true);
    const int order = w->store.addOrder(lockDay.addDays(daysFromLockDay), ivanov);
    w->store.addLine(order, soapA, 3);
    const int taxedMonth = w->store.addOrder(StoreFixture::monthStart(-3), ivanov);
    w->store.addLine(taxedMonth, soapA, 1);
    w->accrueAdvance();
    QCOMPARE(w->storeValue(QStringLiteral("SELECT max(Data) FROM AVANS")).toString(),
             StoreFixture::iso(StoreFixture::monthStart(-3)));
    QVERIFY(w->show());

    QCOMPARE(w->aqOrders()->rowCount(), 2);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), order);
    QCOMPARE(w->aqOrderLine()->rowCount(), 1);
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
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
                                                                          dialogShown = true;
                                                                          test::closeModal(d);
                                                                      }}},
                                                   [&] { OrdersWorld::doubleClickCell(w->ehgOrders(), 0, OFio); },
                                                   locked ? 500 : 15000);
    QCOMPARE(dialogShown, !locked);
    QCOMPARE(run.unexpected, QStringList());
    QTest::keyClick(w->ehgOrderLine(), Qt::Key_Insert);
    QCOMPARE(w->aqOrderLine()->rowCount(), locked ? 1 : 2);
}

void TestOrdersWindow::emptyOrdersList()
{
    w->store.addDistributor(QStringLiteral("Иванов Иван"));
    QVERIFY(w->show());
    QVERIFY(w->aqOrders()->isActive());
    QCOMPARE(w->aqOrders()->rowCount(), 0);
    QCOMPARE(w->aqOrderLine()->rowCount(), 0);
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
                                                                          test::clickButton(d, "RxSpeedButton2");
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbAddOrder"); });
    QVERIFY(run.finished);
    QVERIFY(dialogShown);
}

void TestOrdersWindow::totalsFollowLinePostAndDelete()
{
    fill();
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    DataSet *lines = w->aqOrderLine();
    const int row = w->orderRow(order1);
    QCOMPARE(orders->row(), row);
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(QStringLiteral("QTY"))).toInt(), 12);
    QCOMPARE(money(orders, row, QStringLiteral("SUMM")), rub(10 * 1505000 + 2 * 250000));
    // An order without lines: zeros.
    const int empty = w->orderRow(order3);
    QCOMPARE(orders->valueAt(empty, orders->fieldIndex(QStringLiteral("QTY"))).toInt(), 0);
    QCOMPARE(money(orders, empty, QStringLiteral("SUMM")), Money());

    // A changed quantity, posted by the navigator.
    auto *model = qobject_cast<DataSetModel *>(w->ehgOrderLine()->model());
    OrdersWorld::clickCell(w->ehgOrderLine(), 1, LQuantity);
    QVERIFY(model->setData(model->index(1, LQuantity), 5));
    w->dbNav()->postButton()->click();
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(QStringLiteral("QTY"))).toInt(), 15);
    QCOMPARE(money(orders, row, QStringLiteral("SUMM")), rub(10 * 1505000 + 5 * 250000));
    QCOMPARE(w->ehgOrders()->model()->index(row, OQty).data().toString(), QStringLiteral("15"));
    // The line list is read again, its cursor on the first line.
    QTRY_COMPARE(lines->row(), 0);
    QCOMPARE(lines->state(), DataSet::State::Browse);

    // A deleted line.
    lines->setRow(1);
    w->dbNav()->deleteButton()->click();
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(QStringLiteral("QTY"))).toInt(), 10);
    QCOMPARE(money(orders, row, QStringLiteral("SUMM")), rub(10 * 1505000));
    QCOMPARE(w->storedLines(order1), 1);
    QTRY_COMPARE(lines->row(), 0);
}

void TestOrdersWindow::exactLineAmounts_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("taxed");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<qint64>("summa");    // ten-thousandths
    QTest::addColumn<qint64>("tax");

    QTest::newRow("150.50 x 10, taxed") << 150.50 << true << 10 << qint64(15050000) << qint64(752500);
    QTest::newRow("151.50 x 1, taxed") << 151.50 << true << 1 << qint64(1515000) << qint64(75750);
    QTest::newRow("not taxed") << 25.0 << false << 3 << qint64(750000) << qint64(0);
    // 0.00015 and 0.00025 of tax: an exact half goes to the even neighbour.
    QTest::newRow("half up to even") << 0.003 << true << 1 << qint64(30) << qint64(2);
    QTest::newRow("half down to even") << 0.005 << true << 1 << qint64(50) << qint64(2);
}

void TestOrdersWindow::exactLineAmounts()
{
    QFETCH(double, price);
    QFETCH(bool, taxed);
    QFETCH(int, quantity);
    QFETCH(qint64, summa);
    QFETCH(qint64, tax);

    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"));
    const int good = w->store.addGood(QStringLiteral("Товар"), price, taxed);
    const int other = w->store.addGood(QStringLiteral("Хлеб"), 25.0, false);
    const int order = w->store.addOrder(QDate(2030, 3, 10), ivanov);
    w->store.addLine(order, good, quantity);
    w->store.addLine(order, other, 2);
    QVERIFY(w->show());

    DataSet *lines = w->aqOrderLine();
    QCOMPARE(money(lines, 0, QStringLiteral("PRICE")), Money::fromDouble(price));
    QCOMPARE(OrdersWorld::shown(lines, 0, QStringLiteral("PRICE")), fmt::currency(Money::fromDouble(price)));
    QCOMPARE(money(lines, 0, QStringLiteral("SUMMA")), rub(summa));
    QCOMPARE(money(lines, 0, QStringLiteral("NSP_SUM")), rub(tax));
    QCOMPARE(OrdersWorld::shown(lines, 0, QStringLiteral("SUMMA")), fmt::currency(rub(summa)));
    // The order's total is the sum of its lines' amounts.
    Money sum;
    for (int r = 0; r < lines->rowCount(); ++r)
        sum += money(lines, r, QStringLiteral("SUMMA"));
    QCOMPARE(money(w->aqOrders(), 0, QStringLiteral("SUMM")), sum);
}

void TestOrdersWindow::emptyQuantityCountsZero()
{
    fill();
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    w->ehgOrderLine()->setFocus();
    QTest::keyClick(w->ehgOrderLine(), Qt::Key_Insert);
    QCOMPARE(lines->state(), DataSet::State::Insert);
    lines->setValue(QStringLiteral("ID_GOOD"), soapA);
    QVERIFY(lines->isNull(QStringLiteral("QUANTITY")));
    QCOMPARE(lines->asMoney(QStringLiteral("PRICE")), rub(1505000));
    QCOMPARE(lines->asMoney(QStringLiteral("SUMMA")), Money());
    QCOMPARE(lines->asMoney(QStringLiteral("NSP_SUM")), Money());
}

void TestOrdersWindow::secondOfTwoGoodsAlike()
{
    fill();
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    const int row = lines->row();
    grid->edit(grid->model()->index(row, LName));
    auto *choice = grid->viewport()->findChild<ui::LookupComboBox *>();
    QVERIFY(choice);
    // The goods by name: Крем, Мыло, Мыло, Хлеб; the two soaps by their keys.
    QStringList names;
    for (int i = 0; i < choice->count(); ++i)
        names << choice->itemText(i);
    QCOMPARE(names, (QStringList{QStringLiteral("Крем"), QStringLiteral("Мыло"), QStringLiteral("Мыло"),
                                 QStringLiteral("Хлеб")}));
    const int second = choice->keyAt(1).toInt() == soapB ? 1 : 2;
    QCOMPARE(choice->keyAt(second).toInt(), soapB);
    choice->setCurrentIndex(second);
    Q_EMIT choice->activated(second);
    QCOMPARE(lines->asInteger(QStringLiteral("ID_GOOD")), soapB);
    QCOMPARE(lines->asMoney(QStringLiteral("PRICE")), rub(990000));

    QVERIFY(grid->model()->setData(grid->model()->index(row, LQuantity), 4));
    w->dbNav()->postButton()->click();
    QCOMPARE(w->storeValue(QStringLiteral("SELECT ID_GOOD FROM ORDER_LINE WHERE ID_ORDER = %1 AND QUANTITY = 4")
                               .arg(order1))
                 .toInt(),
             soapB);
}

void TestOrdersWindow::refusedLinePostKeepsTheInput()
{
    fill();
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), -5));
    QString message;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"showError", [&](QWidget *box) {
                                                                          message = test::boxText(box);
                                                                          test::clickBox(box, QMessageBox::Ok);
                                                                      }}},
                                                   [&] { w->dbNav()->postButton()->click(); });
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Количество не может быть отрицательным"));
    QCOMPARE(lines->state(), DataSet::State::Edit);
    QCOMPARE(lines->asInteger(QStringLiteral("QUANTITY")), -5);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             10);
    // The totals are those of the store, untouched.
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("QTY")), 12);
}

void TestOrdersWindow::movingToAnotherOrderPostsThePendingLine()
{
    fill();
    QVERIFY(w->show());
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), 7));
    QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Edit);
    OrdersWorld::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);

    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), order2);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             7);
    // The lines are the new order's; the old order's total counts the post.
    QCOMPARE(w->aqOrderLine()->rowCount(), 1);
    QCOMPARE(w->aqOrderLine()->asInteger(QStringLiteral("ID_GOOD")), cream);
    const int row = w->orderRow(order1);
    QCOMPARE(w->aqOrders()->valueAt(row, w->aqOrders()->fieldIndex(QStringLiteral("QTY"))).toInt(), 9);
}

void TestOrdersWindow::refusedPendingLineKeepsTheOrder()
{
    fill();
    QVERIFY(w->show());
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), -5));
    QString message;
    const int row = w->orderRow(order1);
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"showError", [&](QWidget *box) {
                                                                          message = test::boxText(box);
                                                                          test::clickBox(box, QMessageBox::Ok);
                                                                      }}},
                                                   [&] {
                                                       OrdersWorld::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
                                                       QTRY_VERIFY(!message.isEmpty());
                                                   });
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Количество не может быть отрицательным"));
    // The order stays current, its line in editing with what was typed.
    QCOMPARE(w->aqOrders()->row(), row);
    QTRY_COMPARE(w->ehgOrders()->currentIndex().row(), row);
    QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Edit);
    QCOMPARE(w->aqOrderLine()->asInteger(QStringLiteral("QUANTITY")), -5);
    QCOMPARE(w->aqOrderLine()->asInteger(QStringLiteral("ID_ORDER")), order1);
}

void TestOrdersWindow::closingDiscardsThePendingLine()
{
    fill();
    QVERIFY(w->show());
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), 7));
    test::clickButton(w->orders.get(), "SpeedButton4");
    QVERIFY(!w->orders->isVisible());
    QVERIFY(!w->aqOrderLine()->isActive());
    QVERIFY(!w->aqOrders()->isActive());
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             10);
    QVERIFY(w->show());
    QCOMPARE(w->aqOrderLine()->asInteger(QStringLiteral("QUANTITY")), 10);
}

void TestOrdersWindow::insertAndDownAppendLines()
{
    fill();
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    OrdersWorld::clickCell(grid, 0, LQuantity);
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(lines->row(), 2);
    QCOMPARE(lines->asInteger(QStringLiteral("ID_ORDER")), order1);
    lines->cancel();

    // Down on the last line appends after it.
    OrdersWorld::clickCell(grid, 1, LQuantity);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(lines->row(), 2);
    QCOMPARE(lines->state(), DataSet::State::Insert);
    QCOMPARE(lines->asInteger(QStringLiteral("ID_ORDER")), order1);
}

void TestOrdersWindow::ctrlDeleteAsks_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("linesAfter");
    QTest::newRow("Cancel keeps the line") << QMessageBox::Cancel << 2;
    QTest::newRow("OK deletes it") << QMessageBox::Ok << 1;
}

void TestOrdersWindow::ctrlDeleteAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, linesAfter);
    fill();
    QVERIFY(w->show());
    OrdersWorld::clickCell(w->ehgOrderLine(), 1, LQuantity);
    QString question;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"askOkCancel", [&](QWidget *box) {
                                                                          question = test::boxText(box);
                                                                          test::clickBox(box, answer);
                                                                      }}},
                                                   [&] {
                                                       QTest::keyClick(w->ehgOrderLine(), Qt::Key_Delete,
                                                                       Qt::ControlModifier);
                                                   });
    QVERIFY(run.finished);
    QCOMPARE(question, QStringLiteral("Delete record?"));
    QCOMPARE(w->storedLines(order1), linesAfter);
    QCOMPARE(w->aqOrderLine()->rowCount(), linesAfter);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("QTY")), linesAfter == 2 ? 12 : 10);
}

void TestOrdersWindow::navigatorDeletesAtOnce()
{
    fill();
    QVERIFY(w->show());
    const test::ModalRun run = test::runWithModals(w->orders.get(), {},
                                                   [&] { w->dbNav()->deleteButton()->click(); }, 500);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(w->storedLines(order1), 1);
}

void TestOrdersWindow::addOrder()
{
    fill();
    QVERIFY(w->show());
    // Sorted by name descending, so that the new order is not the first row.
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), OFio);
    const int firstBefore = w->aqOrders()->asInteger(QStringLiteral("ID_ORDER"));
    QString number;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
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
    QCOMPARE(w->storeValue(QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toInt(), 4);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT DATE FROM \"ORDER\" ORDER BY ID_ORDER DESC LIMIT 1")).toString(),
             QStringLiteral("2030-06-01"));
    QCOMPARE(w->aqOrders()->rowCount(), 4);
    QCOMPARE(w->aqOrders()->row(), 0);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), firstBefore);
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
    fill();
    QVERIFY(w->show());
    test::clickTitle(w->ehgOrders(), ODate);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), order2);
    OrdersWorld::clickCell(w->ehgOrders(), 1, OFio);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), order1);

    const QDate newDate = moves ? QDate(2030, 5, 1) : QDate(2030, 3, 11);
    QString number;
    QVariant key;
    const test::ModalRun run = test::runWithModals(
        w->orders.get(), {{"fmOrderEdit", [&](QWidget *d) {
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
    QCOMPARE(w->aqOrders()->row(), 1);
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), moves ? order3 : order1);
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
    fill();
    QVERIFY(w->show());
    OrdersWorld::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    QString question;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"askYesNo", [&](QWidget *box) {
                                                                          question = test::boxText(box);
                                                                          test::clickBox(box, answer);
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbDeleteOrder"); });
    QVERIFY(run.finished);
    QCOMPARE(question, QStringLiteral("Вы действительно хотите удалить этот заказ? "));
    const bool deleted = answer == QMessageBox::Yes;
    QCOMPARE(w->aqOrders()->rowCount(), deleted ? 2 : 3);
    QCOMPARE(w->storedLines(order2), deleted ? 0 : 1);
    QCOMPARE(w->aqOrders()->row(), deleted ? 0 : w->orderRow(order2));
}

void TestOrdersWindow::refusedProcedureLeavesTheList()
{
    fill();
    QVERIFY(w->show());
    // The distributor goes while the dialog is open: the store refuses the order.
    QString message;
    const test::ModalRun run = test::runWithModals(
        w->orders.get(),
        {{"fmOrderEdit",
          [&](QWidget *d) {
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
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Дистрибьютор заказа не найден"));
    // The list was not read again: it still shows the three orders.
    QCOMPARE(w->aqOrders()->rowCount(), 3);
}

void TestOrdersWindow::printShowsTheCurrentOrdersReceipt()
{
    fill();
    QVERIFY(w->show());
    OrdersWorld::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    QString number;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"fmPreview", [&](QWidget *preview) {
                                                                          auto *p = qobject_cast<report::PreviewDialog *>(preview);
                                                                          if (p)
                                                                              number = p->document().find(QStringLiteral("QRDBText9"))->text();
                                                                          preview->close();
                                                                      }}},
                                                   [&] { test::clickButton(w->orders.get(), "sbPrint"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(number, QString::number(order2));
    // The window goes on where it was.
    QCOMPARE(w->aqOrders()->asInteger(QStringLiteral("ID_ORDER")), order2);
    QVERIFY(w->orders->isVisible());
}

void TestOrdersWindow::sortSurvivesClose()
{
    fill();
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    // Before any click: the stored query's own order, no marker.
    QCOMPARE(orders->sql().size(), 1);
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("--------"));
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), OFio);
    test::clickTitle(w->ehgOrders(), ODate);
    QCOMPARE(orders->sql(), (QStringList{QStringLiteral("Select * from V_ORDER"), QStringLiteral("order by DATE")}));
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("-v------"));
    // Quantity and amount do not sort.
    test::clickTitle(w->ehgOrders(), OQty);
    QCOMPARE(orders->sql().size(), 2);
    QCOMPARE(orders->sql().at(1), QStringLiteral("order by DATE"));

    w->closeWindow();
    QVERIFY(w->show());
    QCOMPARE(orders->sql(), (QStringList{QStringLiteral("Select * from V_ORDER"), QStringLiteral("order by DATE")}));
    QCOMPARE(test::markers(w->ehgOrders()), QStringLiteral("-v------"));
    QCOMPARE(test::columnValues(orders, QStringLiteral("ID_ORDER")), (QVariantList{order2, order1, order3}));
    QCOMPARE(orders->row(), 0);
    QCOMPARE(w->aqOrderLine()->asInteger(QStringLiteral("ID_GOOD")), cream);
}

void TestOrdersWindow::editErrorSaysSo()
{
    fill();
    QVERIFY(w->show());
    // A line list that cannot be edited: closed.
    w->aqOrderLine()->close();
    QStringList seen;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"showMessage", [&](QWidget *box) {
                                                                          seen << test::boxText(box);
                                                                          test::clickBox(box, QMessageBox::Ok);
                                                                      }},
                                                                     {"showError", [&](QWidget *box) {
                                                                          seen << QStringLiteral("error");
                                                                          test::clickBox(box, QMessageBox::Ok);
                                                                      }}},
                                                   [&] { ui::guard([&] { w->aqOrderLine()->edit(); }); });
    QVERIFY(run.finished);
    QCOMPARE(seen, (QStringList{QStringLiteral("Введены не все данные !"), QStringLiteral("error")}));
}

QTEST_MAIN(TestOrdersWindow)
#include "tst_orders_window.moc"
