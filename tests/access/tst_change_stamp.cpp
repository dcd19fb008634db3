// The connection's change stamp: it changes with every commit that may have
// touched anything — a row written through this program to any table, a
// procedure, another program's commit to any table, the connection opened
// anew — and stays the same for reads, so that what was read may be kept
// exactly as long as it is still what the store holds.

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
        QTest::addColumn<bool>("changes");
        QTest::newRow("nothing written") << QStringLiteral("none") << false;
        QTest::newRow("a read") << QStringLiteral("read") << false;
        QTest::newRow("a row of the table") << QStringLiteral("order") << true;
        QTest::newRow("a row of another table") << QStringLiteral("line") << true;
        QTest::newRow("a procedure") << QStringLiteral("procedure") << true;
        QTest::newRow("another program") << QStringLiteral("elsewhere") << true;
        QTest::newRow("another program, another table") << QStringLiteral("elsewhere, line") << true;
        QTest::newRow("the connection opened again") << QStringLiteral("reopen") << true;
    }

    void followsEveryCommit()
    {
        QFETCH(QString, write);
        QFETCH(bool, changes);
        Connection *c = Connection::defaultConnection();
        const Connection::ChangeStamp before = c->changeStamp();
        QCOMPARE(c->changeStamp(), before);

        if (write == QLatin1String("read")) {
            QVERIFY(!test::storeRows(QStringLiteral("SELECT * FROM \"ORDER\"")).isEmpty());
        } else if (write == QLatin1String("order")) {
            postNewOrder();
        } else if (write == QLatin1String("line")) {
            test::postFirstLineQuantity(7);
        } else if (write == QLatin1String("procedure")) {
            test::addGoodThroughProcedure();
        } else if (write.startsWith(QLatin1String("elsewhere"))) {
            // A connection of its own commits: nothing in this program knows.
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
                db.setDatabaseName(Connection::workingFolderStore());
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(write.endsWith(QLatin1String("line"))
                                   ? QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 9 WHERE ID_ORDER_LINE = 1")
                                   : QStringLiteral("INSERT INTO \"ORDER\" (DATE) VALUES ('2031-01-02')")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
        } else if (write == QLatin1String("reopen")) {
            c->close();
        }

        const Connection::ChangeStamp after = c->changeStamp();
        QCOMPARE(!(after == before), changes);
        // Taken again with nothing written in between: the same.
        QCOMPARE(c->changeStamp(), after);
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
