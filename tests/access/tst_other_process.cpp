// Another process writes the store while a data set of this one holds its
// rows: the data set sees that the store changed and, renewed, shows what
// the other process committed, its current record still current; with
// nothing committed it reads nothing again.

#include "tests/common/TestMain.h"
#include "data/DataSet.h"
#include "tests/access/DataSetFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace tarvo;
using test::DataSetFixture;

namespace {

// The other process: the store's own shell, one statement, committed when
// it ends. Its error output, empty when it succeeded.
QString runElsewhere(const QString &shell, const QString &sql)
{
    QProcess p;
    p.start(shell, {Connection::defaultConnection()->location(), sql});
    if (!p.waitForFinished(30000))
        return QStringLiteral("the shell did not finish");
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode() == 0 ? errors : errors + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

} // namespace

class TestOtherProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    void renewsAfterTheOtherCommits()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        DataSet ds(QStringLiteral("aqOrderLine"));
        ds.setSql({QStringLiteral("SELECT * FROM ORDER_LINE ORDER BY ID_ORDER_LINE")});
        ds.setKeyField(QStringLiteral("ID_ORDER_LINE"));
        ds.open();
        ds.setRow(1);
        QSignalSpy resets(&ds, &DataSet::reset);

        // Nothing committed: nothing read again.
        QVERIFY(!ds.isStale());
        QVERIFY(!ds.renew());
        QCOMPARE(resets.count(), 0);

        QCOMPARE(runElsewhere(shell, QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                                    "VALUES (2, 3, 5); DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 1; "
                                                    "UPDATE ORDER_LINE SET QUANTITY = 8 WHERE ID_ORDER_LINE = 2;")),
                 QString());
        // Still the rows read, until renewed.
        QCOMPARE(test::integerColumn(ds, QStringLiteral("QUANTITY")), (QList<int>{10, 2, 1}));
        QVERIFY(ds.isStale());
        QVERIFY(ds.renew());
        QCOMPARE(test::integerColumn(ds, QStringLiteral("ID_ORDER_LINE")), (QList<int>{2, 3, 4}));
        QCOMPARE(test::integerColumn(ds, QStringLiteral("QUANTITY")), (QList<int>{8, 1, 5}));
        // The line that was current (number 2) still is.
        QCOMPARE(ds.asInteger(QStringLiteral("ID_ORDER_LINE")), 2);
        QCOMPARE(ds.row(), 0);
        QVERIFY(!ds.isStale());
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestOtherProcess)
#include "tst_other_process.moc"
