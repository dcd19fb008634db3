// The lines of the orders window edited in place over small stores: totals
// after line posts and deletes, exact line amounts, goods named alike, refused
// and pending lines, the grid's editing keys and the navigator.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "data/DataSetModel.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "orders/OrdersFields.h"
#include "ui/Guard.h"
#include "ui/LookupChoice.h"
#include "ui/LookupComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::OrdersWorld;

using namespace tarvo::test::columns;
using test::money;
using test::rub;

class TestOrderLines : public QObject, protected test::SmallOrders
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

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
    void editErrorSaysSo();
    void pendingLineSurvivesReread_data();
    void pendingLineSurvivesReread();
    void escapeCancelsThePendingEditOnly_data();
    void escapeCancelsThePendingEditOnly();
    void newLineTaxBeforePost();
    void navigatorFollowsTheCellEditor();
    void editAvailableOnAnOrderWithoutLines();
    void linesKeepTheirEntryOrder();

private:
    // The window, its data sets and its store for one test. init makes it and cleanup drops it, so
    // no state carries from one test to the next.
    std::unique_ptr<OrdersWorld> w;
};

void TestOrderLines::init()
{
    w = std::make_unique<OrdersWorld>();
    // A store that reports an error stops the test here, with that error as the failure message.
    QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
}

void TestOrderLines::cleanup()
{
    // The world is destroyed before the next test's init builds a new one.
    w.reset();
}

void TestOrderLines::totalsFollowLinePostAndDelete()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    DataSet *lines = w->aqOrderLine();
    const int row = w->orderRow(order1);
    // After show, the orders list's cursor sits on order1's row. The row is found by key through
    // orderRow, not assumed to be row 0.
    QCOMPARE(orders->row(), row);
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(Qty)).toInt(), 12);
    // 10 x 1505000 + 2 x 250000 = 15550000 ten-thousandths, that is 1555.00.
    QCOMPARE(money(orders, row, Summ), rub(10 * 1505000 + 2 * 250000));
    // An order without lines: zeros.
    const int empty = w->orderRow(order3);
    QCOMPARE(orders->valueAt(empty, orders->fieldIndex(Qty)).toInt(), 0);
    // An order without lines compares equal to a default Money, so it reads as zero.
    QCOMPARE(money(orders, empty, Summ), Money());

    // A changed quantity, posted by the navigator.
    auto *model = qobject_cast<DataSetModel *>(w->ehgOrderLine()->model());
    test::clickCell(w->ehgOrderLine(), 1, LQuantity);
    // Row 1 is the bread line. setData changes it only in the line's buffer; the navigator's post
    // then writes it.
    QVERIFY(model->setData(model->index(1, LQuantity), 5));
    w->dbNav()->postButton()->click();
    // The quantity becomes 10 + 5 = 15. The amount becomes 1505.00 + 5 x 25.00 = 1630.00.
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(Qty)).toInt(), 15);
    QCOMPARE(money(orders, row, Summ), rub(10 * 1505000 + 5 * 250000));
    // The grid's OQty cell shows the renewed total as well, not only the data set.
    QCOMPARE(w->ehgOrders()->model()->index(row, OQty).data().toString(), QStringLiteral("15"));
    // The line list is read again, its cursor on the first line.
    QTRY_COMPARE(lines->row(), 0);
    QCOMPARE(lines->state(), DataSet::State::Browse);

    // A deleted line.
    lines->setRow(1);
    // Row 1 is the bread line again, and the navigator deletes it without a question. Only soapA
    // is left: 10 pieces, 1505.00 and one stored line.
    w->dbNav()->deleteButton()->click();
    QCOMPARE(orders->valueAt(row, orders->fieldIndex(Qty)).toInt(), 10);
    QCOMPARE(money(orders, row, Summ), rub(10 * 1505000));
    QCOMPARE(w->storedLines(order1), 1);
    // QTRY because the line list is read again after the delete, as it is after the post.
    QTRY_COMPARE(lines->row(), 0);
}

void TestOrderLines::exactLineAmounts_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("taxed");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<qint64>("summa");    // ten-thousandths
    QTest::addColumn<qint64>("tax");

    // Tax is 5 % of the amount: 1505.00 x 0.05 = 75.25, that is 752500 ten-thousandths.
    QTest::newRow("150.50 x 10, taxed") << 150.50 << true << 10 << qint64(15050000) << qint64(752500);
    // 151.50 x 0.05 = 7.575, held exactly as 75750 ten-thousandths, with nothing to round.
    QTest::newRow("151.50 x 1, taxed") << 151.50 << true << 1 << qint64(1515000) << qint64(75750);
    // An untaxed good carries zero tax whatever its amount.
    QTest::newRow("not taxed") << 25.0 << false << 3 << qint64(750000) << qint64(0);
    // 0.00015 and 0.00025 of tax: an exact half goes to the even neighbour.
    QTest::newRow("half up to even") << 0.003 << true << 1 << qint64(30) << qint64(2);
    // 0.005 is 50 ten-thousandths, and 5 % of it is 2.5 units: the half goes down to 2. In the row
    // above, 1.5 units go up to 2.
    QTest::newRow("half down to even") << 0.005 << true << 1 << qint64(50) << qint64(2);
}

void TestOrderLines::exactLineAmounts()
{
    QFETCH(double, price);
    QFETCH(bool, taxed);
    QFETCH(int, quantity);
    QFETCH(qint64, summa);
    QFETCH(qint64, tax);

    // This test does not call fill. It assigns the inherited ivanov itself, and its one order is
    // therefore row 0 of the orders list.
    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"));
    const int good = w->store.addGood(QStringLiteral("Товар"), price, taxed);
    const int other = w->store.addGood(QStringLiteral("Хлеб"), 25.0, false);
    const int order = w->store.addOrder(QDate(2030, 3, 10), ivanov);
    w->store.addLine(order, good, quantity);
    w->store.addLine(order, other, 2);
    QVERIFY(w->show());

    DataSet *lines = w->aqOrderLine();
    // The price read back equals the double passed in, and the shown text is the currency format
    // of that same value.
    QCOMPARE(money(lines, 0, Price), Money::fromDouble(price));
    QCOMPARE(OrdersWorld::shown(lines, 0, Price), fmt::currency(Money::fromDouble(price)));
    QCOMPARE(money(lines, 0, Summa), rub(summa));
    QCOMPARE(money(lines, 0, NspSum), rub(tax));
    QCOMPARE(OrdersWorld::shown(lines, 0, Summa), fmt::currency(rub(summa)));
    // The order's total is the sum of its lines' amounts.
    Money sum;
    for (int r = 0; r < lines->rowCount(); ++r)
        sum += money(lines, r, Summa);
    // The only order is row 0, and its Summ must equal the sum just added up.
    QCOMPARE(money(w->aqOrders(), 0, Summ), sum);
}

void TestOrderLines::emptyQuantityCountsZero()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    w->ehgOrderLine()->setFocus();
    // Insert on the lines grid starts a new line, and the line list goes into Insert state.
    QTest::keyClick(w->ehgOrderLine(), Qt::Key_Insert);
    QCOMPARE(lines->state(), DataSet::State::Insert);
    lines->setValue(IdGood, soapA);
    // Choosing a good fills in its price, 150.50 for soapA, but leaves the quantity null. A null
    // quantity gives a zero amount and zero tax, not null ones.
    QVERIFY(lines->isNull(Quantity));
    QCOMPARE(lines->asMoney(Price), rub(1505000));
    QCOMPARE(lines->asMoney(Summa), Money());
    QCOMPARE(lines->asMoney(NspSum), Money());
}

void TestOrderLines::secondOfTwoGoodsAlike()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    const int row = lines->row();
    // Opening the editor of the name column puts a LookupComboBox on the grid's viewport, where it
    // is found as a child.
    grid->edit(grid->model()->index(row, LName));
    auto *choice = grid->viewport()->findChild<ui::LookupComboBox *>();
    QVERIFY(choice);
    // The goods by name: Крем, Мыло, Мыло, Хлеб; the two soaps by their keys.
    QStringList names;
    for (int i = 0; i < choice->count(); ++i)
        names << choice->itemText(i);
    QCOMPARE(names, (QStringList{QStringLiteral("Крем"), QStringLiteral("Мыло"), QStringLiteral("Мыло"),
                                 QStringLiteral("Хлеб")}));
    // The two soaps share one name, so which of items 1 and 2 holds soapB is not fixed. The test
    // takes whichever one does.
    const int second = choice->keyAt(1).toInt() == soapB ? 1 : 2;
    QCOMPARE(choice->keyAt(second).toInt(), soapB);
    choice->setCurrentIndex(second);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is emitted here as the pick.
    Q_EMIT choice->activated(second);
    QCOMPARE(lines->asInteger(IdGood), soapB);
    // The line takes soapB's price, 99.00, not soapA's 150.50.
    QCOMPARE(lines->asMoney(Price), rub(990000));

    QVERIFY(grid->model()->setData(grid->model()->index(row, LQuantity), 4));
    w->dbNav()->postButton()->click();
    // No fixture line of order1 has quantity 4 (they hold 10 and 2), so this query can find only
    // the new line.
    QCOMPARE(w->storeValue(QStringLiteral("SELECT ID_GOOD FROM ORDER_LINE WHERE ID_ORDER = %1 AND QUANTITY = 4")
                               .arg(order1))
                 .toInt(),
             soapB);
}

void TestOrderLines::refusedLinePostKeepsTheInput()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    auto *model = w->ehgOrderLine()->model();
    // A negative quantity is taken into the line's buffer; it is refused only when the line is
    // posted.
    QVERIFY(model->setData(model->index(0, LQuantity), -5));
    QString message;
    // runWithModals answers the error box with Ok and records its text. The post runs inside the
    // run, so the modal box cannot block the test.
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{"showError", [&](QWidget *box) {
                                                                          message = test::boxText(box);
                                                                          test::clickBox(box, QMessageBox::Ok);
                                                                      }}},
                                                   [&] { w->dbNav()->postButton()->click(); });
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Количество не может быть отрицательным"));
    // The refused post leaves the line in Edit with the typed -5, so it can still be corrected.
    QCOMPARE(lines->state(), DataSet::State::Edit);
    QCOMPARE(lines->asInteger(Quantity), -5);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             10);
    // The totals are those of the store, untouched.
    QCOMPARE(w->aqOrders()->asInteger(Qty), 12);
}

void TestOrderLines::movingToAnotherOrderPostsThePendingLine()
{
    fill(w->store);
    QVERIFY(w->show());
    auto *model = w->ehgOrderLine()->model();
    // Quantity 7 is pending on soapA's line, in the buffer only.
    QVERIFY(model->setData(model->index(0, LQuantity), 7));
    QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Edit);
    // Clicking another order posts the pending line first; only then do the lines follow order2.
    test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);

    QCOMPARE(w->aqOrders()->asInteger(IdOrder), order2);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             7);
    // The lines are the new order's; the old order's total counts the post.
    QCOMPARE(w->aqOrderLine()->rowCount(), 1);
    QCOMPARE(w->aqOrderLine()->asInteger(IdGood), cream);
    const int row = w->orderRow(order1);
    // order1's total now counts the post: 7 + 2 = 9.
    QCOMPARE(w->aqOrders()->valueAt(row, w->aqOrders()->fieldIndex(Qty)).toInt(), 9);
}

void TestOrderLines::refusedPendingLineKeepsTheOrder()
{
    fill(w->store);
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
                                                       // The click may return before the refusal shows, so
                                                       // the run waits until the error text has been
                                                       // recorded.
                                                       test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
                                                       QTRY_VERIFY(!message.isEmpty());
                                                   });
    QVERIFY(run.finished);
    QCOMPARE(message, QStringLiteral("Количество не может быть отрицательным"));
    // The order stays current, its line in editing with what was typed.
    QCOMPARE(w->aqOrders()->row(), row);
    // The grid's current row goes back to order1 as well. QTRY because that may come a little
    // after the refusal.
    QTRY_COMPARE(w->ehgOrders()->currentIndex().row(), row);
    QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Edit);
    QCOMPARE(w->aqOrderLine()->asInteger(Quantity), -5);
    QCOMPARE(w->aqOrderLine()->asInteger(IdOrder), order1);
}

void TestOrderLines::closingDiscardsThePendingLine()
{
    fill(w->store);
    QVERIFY(w->show());
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), 7));
    // SpeedButton4 hides the window. The pending quantity 7 is neither posted nor kept.
    test::clickButton(w->orders.get(), "SpeedButton4");
    QVERIFY(!w->orders->isVisible());
    // Closing the window closes both data sets, the line list and the orders list.
    QVERIFY(!w->aqOrderLine()->isActive());
    QVERIFY(!w->aqOrders()->isActive());
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             10);
    // Showing the window again reads the store, so the first line shows 10 again.
    QVERIFY(w->show());
    QCOMPARE(w->aqOrderLine()->asInteger(Quantity), 10);
}

void TestOrderLines::insertAndDownAppendLines()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    test::clickCell(grid, 0, LQuantity);
    // Insert appends after the last line instead of inserting at the current row 0. The new line
    // is row 2 of 3, and its order key is already order1.
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(lines->row(), 2);
    QCOMPARE(lines->asInteger(IdOrder), order1);
    // Cancelling removes the new line, which leaves the two stored lines for the Down step.
    lines->cancel();

    // Down on the last line appends after it.
    test::clickCell(grid, 1, LQuantity);
    // Down on row 1, the last line, appends a new line in Insert state.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(lines->row(), 2);
    QCOMPARE(lines->state(), DataSet::State::Insert);
    QCOMPARE(lines->asInteger(IdOrder), order1);
}

void TestOrderLines::ctrlDeleteAsks_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("linesAfter");
    // Cancel keeps both lines, 12 pieces in all. Ok deletes the bread line, which leaves 10.
    QTest::newRow("Cancel keeps the line") << QMessageBox::Cancel << 2;
    QTest::newRow("OK deletes it") << QMessageBox::Ok << 1;
}

void TestOrderLines::ctrlDeleteAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, linesAfter);
    fill(w->store);
    QVERIFY(w->show());
    // Row 1 is the bread line, which Ctrl+Delete then targets.
    test::clickCell(w->ehgOrderLine(), 1, LQuantity);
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
    // The order's Qty is 10 + 2 = 12 when the line is kept, or 10 once the bread line is gone.
    QCOMPARE(w->aqOrders()->asInteger(Qty), linesAfter == 2 ? 12 : 10);
}

void TestOrderLines::navigatorDeletesAtOnce()
{
    fill(w->store);
    QVERIFY(w->show());
    // No box is expected here, so any box that opened would show up in run.unexpected. The current
    // line goes without a question, and one line stays stored.
    const test::ModalRun run = test::runWithModals(w->orders.get(), {},
                                                   [&] { w->dbNav()->deleteButton()->click(); }, 500);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(w->storedLines(order1), 1);
}

void TestOrderLines::editErrorSaysSo()
{
    fill(w->store);
    QVERIFY(w->show());
    // A line list that cannot be edited: closed.
    w->aqOrderLine()->close();
    QStringList seen;
    // edit() on the closed line list fails inside ui::guard. That brings up a message box and then
    // an error box, in this order, each answered with Ok.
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

void TestOrderLines::pendingLineSurvivesReread_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("quantity");     // typed into the first line of order1 (stored 10)
    QTest::addColumn<bool>("refused");

    // Each command on the orders list gets two rows. With 7, the pending line must be posted
    // before the command runs. With -5, the post is refused and the command does not go on.
    for (const char *command : {"add", "change", "delete", "sort"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1: posted first").arg(QLatin1String(command))))
            << QString::fromLatin1(command) << 7 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: refused, input kept").arg(QLatin1String(command))))
            << QString::fromLatin1(command) << -5 << true;
    }
}

void TestOrderLines::pendingLineSurvivesReread()
{
    QFETCH(QString, command);
    QFETCH(int, quantity);
    QFETCH(bool, refused);
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    auto *model = w->ehgOrderLine()->model();
    QVERIFY(model->setData(model->index(0, LQuantity), quantity));
    QCOMPARE(lines->state(), DataSet::State::Edit);
    // The orders grid's markers are taken before the command, to check later that a refused sort
    // left them as they were.
    const QString markersBefore = test::markers(w->ehgOrders());

    QList<test::ModalStep> steps;
    QString error;
    // A refused post brings up only the error box; none of the command's own dialogs may appear.
    if (refused) {
        steps << test::ModalStep{QStringLiteral("showError"), [&](QWidget *box) {
                                     error = test::boxText(box);
                                     test::clickBox(box, QMessageBox::Ok);
                                 }};
    } else if (command == QLatin1String("add")) {
        // Adding opens fmOrderEdit. Picking petrova as the distributor and pressing Ok makes the
        // new order.
        steps << test::ModalStep{QStringLiteral("fmOrderEdit"), [&](QWidget *d) {
                                     test::child<ui::LookupChoice>(d, "rlcDistributors")->setKey(QString::number(petrova));
                                     test::clickButton(d, "rsbOk");
                                 }};
    } else if (command == QLatin1String("change")) {
        steps << test::ModalStep{QStringLiteral("fmOrderEdit"), [&](QWidget *d) { test::clickButton(d, "rsbOk"); }};
    } else if (command == QLatin1String("delete")) {
        // No: the order stays, and its line must have been posted before the question.
        steps << test::ModalStep{QStringLiteral("askYesNo"),
                                 [&](QWidget *box) { test::clickBox(box, QMessageBox::No); }};
    }
    const test::ModalRun run = test::runWithModals(w->orders.get(), steps, [&] {
        if (command == QLatin1String("add"))
            test::clickButton(w->orders.get(), "sbAddOrder");
        else if (command == QLatin1String("change"))
            test::clickButton(w->orders.get(), "sbChangeOrder");
        else if (command == QLatin1String("delete"))
            test::clickButton(w->orders.get(), "sbDeleteOrder");
        else
            test::clickTitle(w->ehgOrders(), OFio);
        // The refusal may come after the click returns, so the run waits for the error text.
        if (refused)
            QTRY_VERIFY(!error.isEmpty());
    });
    QVERIFY(run.finished);
    // No box came up beyond those listed in steps.
    QCOMPARE(run.unexpected, QStringList());

    const QString stored = QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA);
    if (refused) {
        // Nothing else happened: no dialog, no re-read; the line keeps what was typed.
        QCOMPARE(error, QStringLiteral("Количество не может быть отрицательным"));
        QCOMPARE(w->storeValue(stored).toInt(), 10);
        QCOMPARE(lines->state(), DataSet::State::Edit);
        QCOMPARE(lines->asInteger(Quantity), -5);
        QCOMPARE(w->aqOrders()->asInteger(IdOrder), order1);
        QCOMPARE(w->aqOrders()->sql().size(), 1);
        // Still three orders: a refused add added none, and a refused delete deleted none.
        QCOMPARE(w->storeValue(QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toInt(), 3);
        // The short wait lets queued events run before the markers are compared with those taken
        // before the command.
        QTest::qWait(50);
        QCOMPARE(test::markers(w->ehgOrders()), markersBefore);
    } else {
        QCOMPARE(w->storeValue(stored).toInt(), 7);
        QVERIFY(!lines->isEditing());
        // The list read again shows the posted total.
        const int row = w->orderRow(order1);
        QVERIFY(row >= 0);
        // The total is 7 + 2 = 9. The row is looked up by key because the sort may have moved
        // order1, and QTRY is used because the list is read again after the command.
        QTRY_COMPARE(w->aqOrders()->valueAt(row, w->aqOrders()->fieldIndex(Qty)).toInt(), 9);
    }
}

void TestOrderLines::escapeCancelsThePendingEditOnly_data()
{
    QTest::addColumn<QString>("pending");
    QTest::newRow("a changed line") << QStringLiteral("line");
    QTest::newRow("a new line") << QStringLiteral("new");
    QTest::newRow("a cell editor typed into") << QStringLiteral("editor");
}

void TestOrderLines::escapeCancelsThePendingEditOnly()
{
    QFETCH(QString, pending);
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, LQuantity));
    // There are three kinds of pending edit. A value is set into the line's buffer; a new line
    // gets a good, making a third row; or text is typed into an open cell editor before it reaches
    // the line.
    if (pending == QLatin1String("line")) {
        QVERIFY(grid->model()->setData(grid->model()->index(0, LQuantity), 7));
    } else if (pending == QLatin1String("new")) {
        QTest::keyClick(grid, Qt::Key_Insert);
        lines->setValue(IdGood, bread);
        QCOMPARE(lines->rowCount(), 3);
    } else {
        grid->edit(grid->model()->index(0, LQuantity));
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7"));
        QVERIFY(grid->hasPendingEdit());
    }
    // Escape goes to whichever widget has the focus, the grid or the cell editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // One Escape gives up only the pending edit. The window stays open, the list is in Browse with
    // two lines, quantity 10 shows in the data set and in the grid, and two lines are stored.
    QVERIFY(w->orders->isVisible());
    QVERIFY(!grid->hasPendingEdit());
    QCOMPARE(lines->state(), DataSet::State::Browse);
    QCOMPARE(lines->rowCount(), 2);
    QCOMPARE(lines->valueAt(0, lines->fieldIndex(Quantity)).toInt(), 10);
    QCOMPARE(grid->model()->index(0, LQuantity).data().toString(), QStringLiteral("10"));
    QCOMPARE(w->storedLines(order1), 2);
    // With nothing pending, Esc closes the window as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // QTRY because the window may close a little after the key.
    QTRY_VERIFY(!w->orders->isVisible());
}

void TestOrderLines::newLineTaxBeforePost()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    const int row = lines->row();
    auto *model = grid->model();
    // LookupKeyRole on the name column chooses a good by its key, as picking it from the list
    // would.
    QVERIFY(model->setData(model->index(row, LName), soapA, LookupKeyRole));
    QVERIFY(model->setData(model->index(row, LQuantity), 4));
    QCOMPARE(lines->state(), DataSet::State::Insert);
    // 150.50 x 4 = 602.00; 5 % of it: 30.10, before and after the post.
    QCOMPARE(money(lines, row, Summa), rub(6020000));
    QCOMPARE(money(lines, row, NspSum), rub(301000));
    const QString shownBefore = model->index(row, LNsp).data().toString();
    QCOMPARE(shownBefore, fmt::currency(rub(301000)));
    // An untaxed good has none.
    QVERIFY(model->setData(model->index(row, LName), bread, LookupKeyRole));
    QCOMPARE(money(lines, row, NspSum), Money());
    QVERIFY(model->setData(model->index(row, LName), soapA, LookupKeyRole));
    w->dbNav()->postButton()->click();
    QTRY_VERIFY(!lines->isEditing());
    // After the post the list holds three lines, and the new one is last, at row 2, with its tax
    // unchanged.
    QTRY_COMPARE(lines->rowCount(), 3);
    QCOMPARE(money(lines, 2, NspSum), rub(301000));
}

void TestOrderLines::navigatorFollowsTheCellEditor()
{
    fill(w->store);
    QVERIFY(w->show());
    ui::DbNavigator *nav = w->dbNav();
    ui::DataGrid *grid = w->ehgOrderLine();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, LQuantity));
    // In Browse with no editor open, post and cancel are both disabled.
    QVERIFY(!nav->postButton()->isEnabled());
    QVERIFY(!nav->cancelButton()->isEnabled());
    grid->edit(grid->model()->index(0, LQuantity));
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setFocus();
    // An editor opened but not typed into changes nothing yet.
    QVERIFY(!nav->postButton()->isEnabled());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5"));
    // Typing into the editor counts as a pending edit: post and cancel are enabled, and edit is
    // disabled.
    QVERIFY(nav->postButton()->isEnabled());
    QVERIFY(nav->cancelButton()->isEnabled());
    QVERIFY(!nav->editButton()->isEnabled());
    // A click on post takes the editor's text and posts the line.
    QTest::mouseClick(nav->postButton(), Qt::LeftButton);
    // The post took the 5 still in the editor, stored it, and left the list in Browse with edit
    // enabled again.
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(soapA))
                 .toInt(),
             5);
    QVERIFY(!w->aqOrderLine()->isEditing());
    QVERIFY(!nav->postButton()->isEnabled());
    QVERIFY(nav->editButton()->isEnabled());

    // Cancel gives up the editor's text.
    grid->setCurrentIndex(grid->model()->index(1, LQuantity));
    grid->edit(grid->model()->index(1, LQuantity));
    editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("8"));
    // Cancel drops the 8 typed for the bread line. No edit is pending, the bread line still holds
    // 2, and two lines are stored.
    QTest::mouseClick(nav->cancelButton(), Qt::LeftButton);
    QVERIFY(!grid->hasPendingEdit());
    QVERIFY(!w->aqOrderLine()->isEditing());
    QCOMPARE(w->storedLines(order1), 2);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(order1)
                               .arg(bread))
                 .toInt(),
             2);
}

void TestOrderLines::editAvailableOnAnOrderWithoutLines()
{
    fill(w->store);
    QVERIFY(w->show());
    test::clickCell(w->ehgOrders(), w->orderRow(order3), OFio);
    QCOMPARE(w->aqOrderLine()->rowCount(), 0);
    ui::DbNavigator *nav = w->dbNav();
    // With no lines, edit stays enabled but delete does not.
    QVERIFY(nav->editButton()->isEnabled());
    QVERIFY(!nav->deleteButton()->isEnabled());
    // Edit on no line starts a new one for this order.
    nav->editButton()->click();
    // The new line already carries order3's key.
    QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Insert);
    QCOMPARE(w->aqOrderLine()->asInteger(IdOrder), order3);
    // While the new line is pending, edit is disabled, as in navigatorFollowsTheCellEditor.
    QVERIFY(!nav->editButton()->isEnabled());
}

void TestOrderLines::linesKeepTheirEntryOrder()
{
    fill(w->store);
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    ui::DataGrid *grid = w->ehgOrderLine();
    // order2 holds the cream; bread, whose key is lower, is entered after it.
    test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    QVERIFY(bread < cream);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    auto *model = grid->model();
    const int row = lines->row();
    // Insert on order2, which has a single line, appends the new line at row 1.
    QCOMPARE(row, 1);
    QVERIFY(model->setData(model->index(row, LName), bread, LookupKeyRole));
    QVERIFY(model->setData(model->index(row, LQuantity), 3));
    w->dbNav()->postButton()->click();
    QTRY_VERIFY(!lines->isEditing());
    // The lines show cream and then bread, the order they were entered in, not the order of their
    // keys.
    QTRY_COMPARE(test::columnValues(lines, IdGood), (QVariantList{cream, bread}));
    // Read again (another order and back): the same order.
    test::clickCell(w->ehgOrders(), w->orderRow(order1), OFio);
    test::clickCell(w->ehgOrders(), w->orderRow(order2), OFio);
    // Leaving order2 and coming back reads its lines again, and they keep the same order.
    QCOMPARE(test::columnValues(lines, IdGood), (QVariantList{cream, bread}));
}

TARVO_TEST_WIDGETS_MAIN(TestOrderLines)
#include "tst_orders_lines.moc"
