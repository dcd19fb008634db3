// The orders window while another program writes the same store: the list,
// its totals and the current order's lines show what the store holds once
// the window renews them (a sort, the window regaining the focus, the idle
// timer), the current order staying current; a command on an order the
// other program deleted says so and opens nothing; Ctrl+End lands on the
// store's last order.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "ui/StoreFollower.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::OrdersWorld;

using namespace tarvo::test::columns;
using test::money;
using test::rub;

namespace {

// The orders' numbers as the list shows them, in its order.
QList<int> listedOrders(const DataSet *ds)
{
    QList<int> ids;
    for (int r = 0; r < ds->rowCount(); ++r)
        ids << ds->valueAt(r, ds->fieldIndex(IdOrder)).toInt();
    return ids;
}

} // namespace

class TestOrdersFollow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        w = std::make_unique<OrdersWorld>();
        QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
        m_orders.fill(w->store);
    }
    void cleanup() { w.reset(); }

    void renewalShowsTheStore_data();
    void renewalShowsTheStore();
    void renewalWaitsForALineBeingEdited();
    void commandOnADeletedOrder_data();
    void commandOnADeletedOrder();
    void ctrlEndAfterAnotherInsert();

private:
    // Another program's write: its error, empty when it committed.
    QString otherWrites(const QString &action);

    std::unique_ptr<OrdersWorld> w;
    test::SmallOrders m_orders;
};

QString TestOrdersFollow::otherWrites(const QString &action)
{
    const test::SmallOrders &o = m_orders;
    if (action == QLatin1String("insert"))
        return w->store
            .exec(QStringLiteral("INSERT INTO \"ORDER\" (DATE, ID_DISTRIBUTOR) VALUES ('2030-05-01', ?)"), {o.petrova})
            .error;
    if (action == QLatin1String("update"))
        return w->store
            .exec(QStringLiteral("UPDATE DISTRIBUTOR SET FIO = ? WHERE ID_DISTRIBUTOR = ?"),
                  {QStringLiteral("Сидоров Иван"), o.ivanov})
            .error;
    if (action == QLatin1String("delete"))
        return w->store.exec(QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER = ?"), {o.order3}).error;
    if (action == QLatin1String("quantity"))
        return w->store
            .exec(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 20 WHERE ID_ORDER = ? AND ID_GOOD = ?"),
                  {o.order1, o.soapA})
            .error;
    return QString();
}

void TestOrdersFollow::renewalShowsTheStore_data()
{
    // What the other program does, what makes the window read again
    // ("shown": the window is first shown after the write), and what the
    // list then shows: its orders, the first order's distributor, quantity
    // and amount, the first line's quantity.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<QString>("fio");
    QTest::addColumn<int>("qty");
    QTest::addColumn<qint64>("summ");
    QTest::addColumn<int>("firstLine");

    const QList<int> three{1, 2, 3};
    const qint64 before = 15550000;       // 10 x 150.50 + 2 x 25
    const qint64 doubled = 30600000;      // 20 x 150.50 + 2 x 25
    const QString ivanov = QStringLiteral("Иванов Иван");
    for (const char *trigger : {"shown", "sort", "focus", "idle"}) {
        const QString t = QString::fromLatin1(trigger);
        QTest::addRow("nothing, %s", trigger) << QString() << t << three << ivanov << 12 << before << 10;
        QTest::addRow("insert, %s", trigger) << QStringLiteral("insert") << t << QList<int>{1, 2, 3, 4} << ivanov
                                            << 12 << before << 10;
        QTest::addRow("update, %s", trigger) << QStringLiteral("update") << t << three
                                            << QStringLiteral("Сидоров Иван") << 12 << before << 10;
        QTest::addRow("delete, %s", trigger) << QStringLiteral("delete") << t << QList<int>{1, 2} << ivanov << 12
                                            << before << 10;
        QTest::addRow("line quantity, %s", trigger) << QStringLiteral("quantity") << t << three << ivanov << 22
                                                   << doubled << 20;
    }
}

void TestOrdersFollow::renewalShowsTheStore()
{
    QFETCH(QString, action);
    QFETCH(QString, trigger);
    QFETCH(QList<int>, orders);
    QFETCH(QString, fio);
    QFETCH(int, qty);
    QFETCH(qint64, summ);
    QFETCH(int, firstLine);

    if (trigger == QLatin1String("shown"))
        QCOMPARE(otherWrites(action), QString());
    QVERIFY(w->show());
    DataSet *list = w->aqOrders();
    QSignalSpy resets(list, &DataSet::reset);
    if (trigger != QLatin1String("shown")) {
        // The first order is current, its lines read and its totals shown.
        QCOMPARE(list->asInteger(IdOrder), m_orders.order1);
        QCOMPARE(money(list, 0, Summ), rub(15550000));
        QCOMPARE(otherWrites(action), QString());
        // Nothing is read until the window asks.
        QCOMPARE(money(list, 0, Summ), rub(15550000));
        if (trigger == QLatin1String("sort")) {
            // A sort reads the list anew and stands on its first row; the
            // first order is made current again to see its lines.
            test::clickTitle(w->ehgOrders(), ODate);
            QVERIFY(list->locate(IdOrder, m_orders.order1));
        } else if (trigger == QLatin1String("focus")) {
            // The focus leaves the window and comes back.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(w->orders.get(), &deactivate);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(w->orders.get(), &activate);
            QCoreApplication::processEvents();
        } else {
            auto *follower = w->orders->findChild<ui::StoreFollower *>();
            QVERIFY(follower);
            follower->renewWhenIdle();
        }
    }

    QList<int> listed = listedOrders(list);
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, orders);
    const int first = w->orderRow(m_orders.order1);
    QVERIFY(first >= 0);
    QCOMPARE(OrdersWorld::shown(list, first, Fio), fio);
    QCOMPARE(list->valueAt(first, list->fieldIndex(Qty)).toInt(), qty);
    QCOMPARE(money(list, first, Summ), rub(summ));
    // The current order stayed current, its lines as the store holds them.
    QCOMPARE(list->asInteger(IdOrder), m_orders.order1);
    QCOMPARE(test::columnValues(w->aqOrderLine(), Quantity).first().toInt(), firstLine);
    // With nothing written, the focus and the timer read nothing again.
    if (action.isEmpty() && (trigger == QLatin1String("focus") || trigger == QLatin1String("idle")))
        QCOMPARE(resets.count(), 0);
}

// A line being edited when the other program commits is neither posted nor
// dropped by the timer: the window renews once the line is given up.
void TestOrdersFollow::renewalWaitsForALineBeingEdited()
{
    QVERIFY(w->show());
    DataSet *lines = w->aqOrderLine();
    lines->edit();
    lines->setValue(Quantity, 7);
    QCOMPARE(otherWrites(QStringLiteral("insert")), QString());
    auto *follower = w->orders->findChild<ui::StoreFollower *>();
    QVERIFY(follower);
    follower->renewWhenIdle();
    QVERIFY(lines->isEditing());
    QCOMPARE(lines->asInteger(Quantity), 7);
    QCOMPARE(w->aqOrders()->rowCount(), 3);

    lines->cancel();
    follower->renewWhenIdle();
    QCOMPARE(w->aqOrders()->rowCount(), 4);
    QCOMPARE(w->storeValue(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER = %1 AND ID_GOOD = %2")
                               .arg(m_orders.order1)
                               .arg(m_orders.soapA))
                 .toInt(),
             10);
}

void TestOrdersFollow::commandOnADeletedOrder_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("change") << QStringLiteral("sbChangeOrder");
    QTest::newRow("double click") << QStringLiteral("double click");
    QTest::newRow("delete") << QStringLiteral("sbDeleteOrder");
    QTest::newRow("print") << QStringLiteral("sbPrint");
}

void TestOrdersFollow::commandOnADeletedOrder()
{
    QFETCH(QString, command);
    QVERIFY(w->show());
    QCOMPARE(w->aqOrders()->asInteger(IdOrder), m_orders.order1);
    // The other program deletes the current order with its lines.
    QCOMPARE(w->store.exec(QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_ORDER = ?"), {m_orders.order1}).error,
             QString());
    QCOMPARE(w->store.exec(QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER = ?"), {m_orders.order1}).error,
             QString());

    test::SeenBox seen;
    const test::ModalRun run = test::runWithModals(w->orders.get(), {{QStringLiteral("showMessage"), test::recordBox(&seen)}}, [&] {
        if (command == QLatin1String("double click"))
            test::doubleClickCell(w->ehgOrders(), 0, OFio);
        else
            test::clickButton(w->orders.get(), command);
    });
    // Said once; no dialog, question or receipt came up.
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(seen.text, QStringLiteral("Заказ удалён другим пользователем"));
    // The list as the store holds it; nothing else deleted.
    QCOMPARE(listedOrders(w->aqOrders()), (QList<int>{m_orders.order2, m_orders.order3}));
    QCOMPARE(w->storeValue(QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toInt(), 2);
}

// More orders than the first keys an open reads: an order the other program
// inserts after the window opened is where Ctrl+End lands.
void TestOrdersFollow::ctrlEndAfterAnotherInsert()
{
    const StoreFixture::Result more = w->store.exec(
        QStringLiteral("INSERT INTO \"ORDER\" (DATE, ID_DISTRIBUTOR) WITH RECURSIVE n(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                       "SELECT date('2030-01-01', '+' || (i % 40) || ' days'), ? FROM n"),
        {m_orders.ivanov});
    QCOMPARE(more.error, QString());
    QVERIFY(w->show());
    DataSet *list = w->aqOrders();
    QCOMPARE(list->knownKeyCount(), DataSet::FirstKeys);
    QCOMPARE(otherWrites(QStringLiteral("insert")), QString());
    const int last = w->storeValue(QStringLiteral("SELECT max(ID_ORDER) FROM \"ORDER\"")).toInt();

    w->ehgOrders()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->ehgOrders(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(list->asInteger(IdOrder), last);
    QCOMPARE(list->rowCount(), 704);
    QCOMPARE(w->ehgOrders()->currentIndex().row(), 703);
}

TARVO_TEST_WIDGETS_MAIN(TestOrdersFollow)
#include "tst_orders_follow.moc"
