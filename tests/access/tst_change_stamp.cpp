// The connection's change stamp of the orders table and of every table: it
// changes with every commit that may have touched them — a row of the table
// changed through this program, directly or by a trigger of a write to
// another table, another program's commit to any table, the connection
// opened anew — and stays the same for reads and for this program's changes
// to other tables, so that what was read may be kept exactly as long as it
// is still what the store holds.

#include "tests/common/TestMain.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "tests/access/DataSetFixture.h"

#include <QtTest>

using namespace tarvo;
using test::DataSetFixture;

namespace {

// Posts a new order through a data set, as the windows write.
void postNewOrder()
{
    DataSet ds(QStringLiteral("aqWriter"));
    ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\"")});
    ds.setUpdateTable(QStringLiteral("ORDER"), QStringLiteral("ID_ORDER"));
    ds.open();
    ds.append();
    ds.setValue(QStringLiteral("DATE"), QVariant::fromValue(DateTime::fromDate(QDate(2031, 1, 1))));
    ds.post();
}

} // namespace

class TestChangeStamp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    void followsEveryCommit_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("orders");   // the stamp of the orders table changes
        QTest::addColumn<bool>("all");      // the stamp of every table changes
        QTest::newRow("nothing written") << QStringLiteral("none") << false << false;
        QTest::newRow("a read") << QStringLiteral("read") << false << false;
        QTest::newRow("a row of the table") << QStringLiteral("order") << true << true;
        QTest::newRow("a row of another table") << QStringLiteral("line") << false << true;
        QTest::newRow("another table, whose trigger writes the table") << QStringLiteral("line, trigger") << true
                                                                        << true;
        QTest::newRow("a procedure writing another table") << QStringLiteral("procedure") << false << true;
        QTest::newRow("another program") << QStringLiteral("elsewhere") << true << true;
        QTest::newRow("another program, another table") << QStringLiteral("elsewhere, line") << true << true;
        QTest::newRow("the connection opened again") << QStringLiteral("reopen") << true << true;
    }

    void followsEveryCommit()
    {
        QFETCH(QString, write);
        QFETCH(bool, orders);
        QFETCH(bool, all);
        Connection *c = Connection::defaultConnection();
        const QStringList ordersTable{QStringLiteral("order")};   // case ignored
        if (write == QLatin1String("line, trigger")) {
            QVERIFY(test::storeExec(QStringLiteral("CREATE TRIGGER LINE_TOUCHES_ORDER AFTER UPDATE ON ORDER_LINE "
                                                   "BEGIN UPDATE \"ORDER\" SET DATE = DATE "
                                                   "WHERE ID_ORDER = NEW.ID_ORDER; END")));
        }
        const Connection::ChangeStamp ordersBefore = c->changeStamp(ordersTable);
        const Connection::ChangeStamp allBefore = c->changeStamp();
        QCOMPARE(c->changeStamp(ordersTable), ordersBefore);
        QCOMPARE(c->changeStamp(), allBefore);

        if (write == QLatin1String("read")) {
            QVERIFY(!test::storeRows(QStringLiteral("SELECT * FROM \"ORDER\"")).isEmpty());
        } else if (write == QLatin1String("order")) {
            postNewOrder();
        } else if (write.startsWith(QLatin1String("line"))) {
            test::postFirstLineQuantity(7);
        } else if (write == QLatin1String("procedure")) {
            test::addGoodThroughProcedure();
        } else if (write == QLatin1String("elsewhere")) {
            QVERIFY(test::otherExec(QStringLiteral("INSERT INTO \"ORDER\" (DATE) VALUES ('2031-01-02')")));
        } else if (write == QLatin1String("elsewhere, line")) {
            QVERIFY(test::otherExec(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 9 WHERE ID_ORDER_LINE = 1")));
        } else if (write == QLatin1String("reopen")) {
            c->close();
        }

        const Connection::ChangeStamp ordersAfter = c->changeStamp(ordersTable);
        const Connection::ChangeStamp allAfter = c->changeStamp();
        QCOMPARE(!(ordersAfter == ordersBefore), orders);
        QCOMPARE(!(allAfter == allBefore), all);
        // Taken again with nothing written in between: the same.
        QCOMPARE(c->changeStamp(ordersTable), ordersAfter);
        QCOMPARE(c->changeStamp(), allAfter);
    }

    // Two writes to the table in a row, a stamp taken between them: the
    // second one moves it too.
    void everyWriteAfterAStampCounts()
    {
        Connection *c = Connection::defaultConnection();
        const QStringList ordersTable{QStringLiteral("ORDER")};
        postNewOrder();
        const Connection::ChangeStamp between = c->changeStamp(ordersTable);
        postNewOrder();
        QVERIFY(!(c->changeStamp(ordersTable) == between));
    }

    // A write a listener refuses is not made, and nothing changed.
    void refusedWriteChangesNothing()
    {
        Connection *c = Connection::defaultConnection();
        const Connection::ChangeStamp before = c->changeStamp();
        const int id = c->addWriteListener([](const QString &) { throw DataError(QStringLiteral("нельзя")); });
        QCOMPARE(test::errorOf([] { postNewOrder(); }), QStringLiteral("нельзя"));
        c->removeWriteListener(id);
        QCOMPARE(c->changeStamp(), before);
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestChangeStamp)
#include "tst_change_stamp.moc"
