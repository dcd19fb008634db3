// Data sets row by row: a failed re-read, lookups by index, keyed re-reads,
// writes that must reach exactly one row, the modified flag, and order totals
// from one grouped read.

#include "tests/common/TestMain.h"
#include "tests/access/DataSetFixture.h"

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "orders/OrdersSql.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Turns a UTF-8 C string into a QString; the expected Cyrillic store values and the sql:: text
// constants go through it before being compared or set.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The lines of the fixture, newest first, ending in ";" as a stored
// statement may; a calculated amount counts its runs.
void setUpLines(DataSet &lines, int *calcRuns)
{
    // The second line ends in ";". keyedReRead passes only if re-reading one record by key works
    // with this text as it stands.
    lines.setSql({QStringLiteral("select * from ORDER_LINE"), QStringLiteral("order by ID_ORDER_LINE desc;")});
    lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
    lines.addFieldDef(FieldDef::calculated(QStringLiteral("TWICE"), FieldType::Integer));
    // The handler keeps the raw pointer, so the counter must outlive every open and re-read of
    // lines. keyedReRead resets it after opening so that it counts only the calculations done by
    // the keyed re-read.
    lines.setCalcFieldsHandler([calcRuns](RecordList &ds) {
        ++*calcRuns;
        ds.setValue(QStringLiteral("TWICE"), 2 * ds.asInteger(QStringLiteral("QUANTITY")));
    });
}

} // namespace

// QtTest runs each private slot as one test, and init and cleanup around each of them and around
// each data row.
class TestDataSetRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fresh fixture per test and per data row keeps renamed tables, inserted rows and changed
    // quantities from reaching the next test.
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    // A detail whose re-read fails is left empty and closed, never showing
    // the former master's rows; the other details still follow the master.
    void failedDetailReadLeavesItClosed()
    {
        // The orders are read in key order, so row 0 is order 1 and row 1 is order 2, as the later
        // checks expect.
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER] order by ID_ORDER")});
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE where ID_ORDER=:ID_ORDER")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.setMaster(&orders);
        DataSet header(QStringLiteral("aqHeader"));
        header.setSql({QStringLiteral("select ID_ORDER as SHOWN from [ORDER] where ID_ORDER=:ID_ORDER")});
        header.setMaster(&orders);
        DataSetModel model(&lines);
        // The master opens before its details so that :ID_ORDER has a current order to take its
        // value from.
        orders.open();
        lines.open();
        header.open();
        // Order 1 has two lines in the fixture.
        QCOMPARE(lines.rowCount(), 2);

        // With the table renamed, the detail's next re-read, triggered by the master's move, has
        // nothing to select from.
        QVERIFY(storeExec(QStringLiteral("ALTER TABLE ORDER_LINE RENAME TO ORDER_LINE_AWAY")));
        // The failure comes out of the master's next(), yet the move itself has happened: the
        // master stands on row 1.
        QVERIFY(errorOf([&] { orders.next(); }).contains(QStringLiteral("ORDER_LINE")));
        QCOMPARE(orders.row(), 1);
        QVERIFY(!lines.isActive());
        QCOMPARE(lines.rowCount(), 0);
        QCOMPARE(model.rowCount(), 0);
        // The header detail is re-read after the failing one and shows order 2, so one detail's
        // failure does not stop the others.
        QCOMPARE(header.asInteger(QStringLiteral("SHOWN")), 2);
        // No line can be added to the wrong order.
        QVERIFY(!errorOf([&] { lines.append(); }).isEmpty());

        // A refresh that fails closes the data set in the same way.
        QVERIFY(storeExec(QStringLiteral("ALTER TABLE ORDER_LINE_AWAY RENAME TO ORDER_LINE")));
        // With the table back, lines reopen on the master's current order 2, which has one line.
        lines.open();
        QCOMPARE(lines.rowCount(), 1);
        QVERIFY(storeExec(QStringLiteral("ALTER TABLE ORDER_LINE RENAME TO ORDER_LINE_AWAY")));
        QVERIFY(!errorOf([&] { lines.refresh(); }).isEmpty());
        QVERIFY(!lines.isActive());
        QCOMPARE(model.rowCount(), 0);
        // The three lines are all still in the renamed table: the failed re-reads removed nothing
        // from the store.
        QCOMPARE(storeRows(QStringLiteral("SELECT count(*) FROM ORDER_LINE_AWAY")), (QList<QVariantList>{{3}}));
    }

    void lookupNamingAMissingField_data()
    {
        QTest::addColumn<QString>("lookupKey");
        QTest::addColumn<QString>("lookupResult");
        QTest::addColumn<bool>("choosing");
        QTest::addColumn<QString>("missing");
        // In the reading rows the lookup list is open first, so the missing name is found when
        // lines open. In the choosing rows the list is closed at that point, and the error comes
        // when a value is chosen.
        QTest::newRow("result, reading") << "ID_GOOD" << "NAME" << false << "NAME";
        QTest::newRow("result, choosing") << "ID_GOOD" << "NAME" << true << "NAME";
        QTest::newRow("key, reading") << "GOOD_ID" << "GOOD_NAME" << false << "GOOD_ID";
        QTest::newRow("key, choosing") << "GOOD_ID" << "GOOD_NAME" << true << "GOOD_ID";
    }
    void lookupNamingAMissingField()
    {
        QFETCH(QString, lookupKey);
        QFETCH(QString, lookupResult);
        QFETCH(bool, choosing);
        QFETCH(QString, missing);
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select * from GOOD")});
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.addFieldDef(FieldDef::lookup(QStringLiteral("GOOD_NAME"), FieldType::Text, QStringLiteral("ID_GOOD"),
                                           &goods, lookupKey, lookupResult));
        const QString expected = QStringLiteral("Поле «%1» не найдено в наборе данных «aqGoods».").arg(missing);
        if (!choosing) {
            goods.open();
            QCOMPARE(errorOf([&] { lines.open(); }), expected);
            QVERIFY(!lines.isActive());
            return;
        }
        // The lookup is read while its list is closed, then chosen from once open.
        lines.open();
        goods.open();
        lines.edit();
        QCOMPARE(errorOf([&] { lines.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Хлеб")); }), expected);
        // The refused choice leaves the line's ID_GOOD at its former value 1.
        QCOMPARE(lines.asInteger(QStringLiteral("ID_GOOD")), 1);
    }

    void findRowThroughTheIndex()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select * from GOOD order by ID_GOOD")});
        goods.setUpdateTable(QStringLiteral("GOOD"), QStringLiteral("ID_GOOD"));
        goods.open();
        // Values are taken as the field's type: text, a whole double, money.
        QCOMPARE(goods.findRow(QStringLiteral("id_good"), QStringLiteral("3")), 2);
        QCOMPARE(goods.findRow(QStringLiteral("ID_GOOD"), 2.0), 1);
        // The money value equals the price stored in row 1.
        QCOMPARE(goods.findRow(QStringLiteral("PRICE"), QVariant::fromValue(Money::fromRaw(250000))), 1);
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Соль")), -1);

        // Every change of the rows is seen by the next search.
        goods.edit();
        goods.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Соль"));
        // The edited value is seen before post; after cancel the search again finds the stored
        // names.
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Соль")), 0);
        goods.cancel();
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Соль")), -1);
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Мыло")), 0);
        // insert puts the new row before the current row 0, so Мыло moves to row 1.
        goods.insert();
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Мыло")), 1);
        goods.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Сахар"));
        goods.setValue(QStringLiteral("PRICE"), 7);
        goods.setValue(QStringLiteral("NsP"), false);
        goods.post();
        // A repeated value: the first row that holds it.
        QCOMPARE(goods.findRow(QStringLiteral("GOOD_NAME"), QStringLiteral("Сахар")), 0);
        // The posted row got key 4 from the store, one past the fixture's three goods.
        QCOMPARE(goods.findRow(QStringLiteral("ID_GOOD"), 4), 0);
        goods.setRow(1);
        // Removing row 1 (Мыло) moves Хлеб, key 2, up to row 1.
        goods.remove();
        QCOMPARE(goods.findRow(QStringLiteral("ID_GOOD"), 2), 1);
        QVERIFY(goods.locate(QStringLiteral("GOOD_NAME"), QStringLiteral("Хлеб")));
        QCOMPARE(goods.row(), 1);
        goods.close();
        // A closed data set has no rows, so every search gives -1.
        QCOMPARE(goods.findRow(QStringLiteral("ID_GOOD"), 2), -1);
    }

    void keyedReRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("returned");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<int>>("twice");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("calcRuns");
        // The list stands on row 1 (line 2) with lines 3, 2, 1.
        QTest::newRow("changed") << "UPDATE ORDER_LINE SET QUANTITY = 5 WHERE ID_ORDER_LINE = 1" << 1 << 2
                                 << QList<int>{3, 2, 1} << QList<int>{2, 4, 10} << 1 << 1;
        QTest::newRow("unchanged") << "" << 3 << 0 << QList<int>{3, 2, 1} << QList<int>{2, 4, 20} << 1 << 1;
        // A record new to the list is added at the end (row 3; quantity 4 gives 8). The list's
        // order is not applied again.
        QTest::newRow("new to the list") << "INSERT INTO ORDER_LINE VALUES (7, 2, 3, 4)" << 7 << 3
                                         << QList<int>{3, 2, 1, 7} << QList<int>{2, 4, 20, 8} << 1 << 1;
        QTest::newRow("gone, before the current") << "DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 3" << 3 << -1
                                                  << QList<int>{2, 1} << QList<int>{4, 20} << 0 << 0;
        QTest::newRow("gone, the current") << "DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 2" << 2 << -1
                                           << QList<int>{3, 1} << QList<int>{2, 20} << 1 << 0;
        // A key found neither in the list nor in the store changes nothing and returns -1.
        QTest::newRow("never there") << "" << 99 << -1 << QList<int>{3, 2, 1} << QList<int>{2, 4, 20} << 1 << 0;
    }
    void keyedReRead()
    {
        QFETCH(QString, change);
        QFETCH(int, key);
        QFETCH(int, returned);
        QFETCH(QList<int>, ids);
        QFETCH(QList<int>, twice);
        QFETCH(int, current);
        QFETCH(int, calcRuns);
        DataSet lines(QStringLiteral("aqOrderLine"));
        int runs = 0;
        setUpLines(lines, &runs);
        DataSetModel model(&lines);
        lines.open();
        lines.setRow(1);
        if (!change.isEmpty())
            QVERIFY(storeExec(change));
        // Counting starts here so that the runs done by opening the list are not included.
        runs = 0;
        QCOMPARE(lines.refreshRecord(key), returned);
        QCOMPARE(integerColumn(lines, QStringLiteral("ID_ORDER_LINE")), ids);
        QCOMPARE(integerColumn(lines, QStringLiteral("TWICE")), twice);
        QCOMPARE(lines.row(), current);
        // The model's row count follows rows added or removed by the keyed re-read.
        QCOMPARE(model.rowCount(), ids.size());
        // One record read, one record calculated: no re-read of the list.
        QCOMPARE(runs, calcRuns);
    }

    void keyedReReadOfTheCurrentRecordRereadsItsDetails()
    {
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER] order by ID_ORDER")});
        orders.setKeyField(QStringLiteral("ID_ORDER"));
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE where ID_ORDER=:ID_ORDER")});
        lines.setMaster(&orders);
        orders.open();
        lines.open();
        // The detail stands on its last line so that the later check can see its row go back to 0.
        lines.last();
        QVERIFY(storeExec(QStringLiteral("UPDATE [ORDER] SET DATE = '2026-04-02' WHERE ID_ORDER = 1")));
        QVERIFY(storeExec(QStringLiteral("INSERT INTO ORDER_LINE VALUES (9, 1, 3, 1)")));
        orders.refreshCurrentRecord();
        QCOMPARE(orders.asDateTime(QStringLiteral("DATE"))->date(), QDate(2026, 4, 2));
        QCOMPARE(lines.rowCount(), 3);
        QCOMPARE(lines.row(), 0);
        // Without a key field there is nothing to re-read by.
        DataSet keyless(QStringLiteral("aqGoods"));
        keyless.setSql({QStringLiteral("select * from GOOD")});
        keyless.open();
        // A data set with no key field refuses a keyed re-read.
        QCOMPARE(errorOf([&] { keyless.refreshRecord(1); }),
                 QStringLiteral("У набора данных «aqGoods» нет ключевого поля."));
    }

    void keylessWriteReachesExactlyOneRow()
    {
        // The duplicated row equals the first in every column, so no value tells the two apart.
        QVERIFY(storeExec(QStringLiteral("INSERT INTO SETUP SELECT * FROM SETUP")));
        DataSet setup(QStringLiteral("aqSetup"));
        setup.setSql({QStringLiteral("select * from setup")});
        // An empty key name: a write must pick out its row by the values it holds.
        setup.setUpdateTable(QStringLiteral("SETUP"), QString());
        setup.open();
        QCOMPARE(setup.rowCount(), 2);
        setup.edit();
        setup.setValue(QStringLiteral("OurName"), QStringLiteral("ООО «Василёк»"));
        // The refused post leaves the data set in Edit state with the typed value kept.
        QCOMPARE(errorOf([&] { setup.post(); }),
                 QStringLiteral("В таблице «SETUP» несколько одинаковых записей; изменение не сохранено."));
        QCOMPARE(setup.state(), DataSet::State::Edit);
        QCOMPARE(setup.asString(QStringLiteral("OurName")), QStringLiteral("ООО «Василёк»"));
        setup.cancel();
        QCOMPARE(errorOf([&] { setup.remove(); }),
                 QStringLiteral("В таблице «SETUP» несколько одинаковых записей; запись не удалена."));
        // The refused remove leaves both rows in the list, and the store holds both unchanged.
        QCOMPARE(setup.rowCount(), 2);
        const QList<QVariantList> both{{text("ООО «Ромашка»"), 500}, {text("ООО «Ромашка»"), 500}};
        QCOMPARE(storeRows(QStringLiteral("SELECT OurName, NsP FROM SETUP")), both);

        // Once the rows differ, each is written alone.
        QVERIFY(storeExec(QStringLiteral("UPDATE SETUP SET NsP = 600 WHERE rowid = 2")));
        setup.refresh();
        setup.edit();
        setup.setValue(QStringLiteral("OurName"), QStringLiteral("ООО «Василёк»"));
        setup.post();
        QCOMPARE(storeRows(QStringLiteral("SELECT OurName, NsP FROM SETUP ORDER BY rowid")),
                 (QList<QVariantList>{{text("ООО «Василёк»"), 500}, {text("ООО «Ромашка»"), 600}}));
    }

    // A write stays whole whatever was read before it: the statements the
    // connection keeps may be dropped while the savepoint around a write is
    // prepared, never the write's own statement under it. Every count of
    // statements read between two writes is tried, so that one of them
    // makes the kept ones overflow exactly there.
    void writeAfterAnyNumberOfOtherStatements()
    {
        Connection *c = Connection::defaultConnection();
        QVERIFY(c);
        const QString firstLine = QStringLiteral("SELECT QUANTITY FROM ORDER_LINE ORDER BY ID_ORDER_LINE LIMIT 1");
        // n runs from 0 to 139 prepared statements between the two writes. Closing the connection
        // first makes every round start the same way.
        for (int n = 0; n < 140; ++n) {
            c->close();
            // The first write sets 1000+n and the tested write sets 2000+n, so a lost or partial
            // second write would leave 1000+n in the store.
            postFirstLineQuantity(1000 + n);
            for (int i = 0; i < n; ++i)
                c->preparedQuery(QStringLiteral("SELECT %1").arg(i));
            QString error = errorOf([n] { postFirstLineQuantity(2000 + n); });
            // The message carries n, naming the count at which the write failed.
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(n).arg(error)));
            QCOMPARE(storeRows(firstLine), (QList<QVariantList>{{2000 + n}}));
        }
    }

    void modifiedFlag()
    {
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER] order by ID_ORDER")});
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE where ID_ORDER=:ID_ORDER")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.setMaster(&orders);
        lines.addFieldDef(FieldDef::calculated(QStringLiteral("NOTE"), FieldType::Text));
        orders.open();
        lines.open();
        QVERIFY(!lines.isModified());
        // A new row holding only what it took from its master is untouched,
        // also after a calculated field was set.
        lines.append();
        // The appended line takes ID_ORDER 1 from the master's current order.
        QCOMPARE(lines.asInteger(QStringLiteral("ID_ORDER")), 1);
        // Setting a calculated field does not count as a change.
        lines.setValue(QStringLiteral("NOTE"), QStringLiteral("x"));
        QVERIFY(!lines.isModified());
        lines.setValue(QStringLiteral("QUANTITY"), 3);
        QVERIFY(lines.isModified());
        lines.cancel();
        // cancel, post and a fresh insert each leave the flag cleared.
        QVERIFY(!lines.isModified());
        lines.edit();
        QVERIFY(!lines.isModified());
        lines.setValue(QStringLiteral("QUANTITY"), 4);
        QVERIFY(lines.isModified());
        lines.post();
        QVERIFY(!lines.isModified());
        lines.insert();
        QVERIFY(!lines.isModified());
    }

    // The orders list takes its totals from one grouped read of all lines,
    // found by order through the index, and keeps them current by keyed
    // re-reads after a line changes.
    void orderTotalsFromOneGroupedRead()
    {
        // A third order with no lines; sorted by date descending, the orders come out as 3, 2, 1.
        QVERIFY(storeExec(QStringLiteral("INSERT INTO [ORDER] (DATE) VALUES ('2026-04-01')")));
        DataSet totals(QStringLiteral("aqGetQty"));
        totals.setSql({text(sql::OrderTotalsSelect), text(sql::OrderTotalsFrom), text(sql::OrderTotalsGroupBy)});
        totals.setKeyField(QStringLiteral("ID_ORDER"));
        totals.addFieldDef(FieldDef::data(QStringLiteral("QTY"), FieldType::Float));
        totals.addFieldDef(FieldDef::data(QStringLiteral("SUMM"), FieldType::Currency));
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER]"), QStringLiteral("order by DATE desc")});
        orders.setKeyField(QStringLiteral("ID_ORDER"));
        orders.addFieldDef(FieldDef::calculated(QStringLiteral("QTY"), FieldType::Integer));
        orders.addFieldDef(FieldDef::calculated(QStringLiteral("SUMM"), FieldType::Currency));
        // An order with no lines has no totals row, so findRow gives -1. The values read for it
        // are then invalid, and 0 and an empty Money are set instead.
        orders.setCalcFieldsHandler([&totals](RecordList &ds) {
            const int r = totals.findRow(QStringLiteral("ID_ORDER"), ds.value(QStringLiteral("ID_ORDER")));
            const QVariant qty = totals.valueAt(r, totals.fieldIndex(QStringLiteral("QTY")));
            const QVariant summ = totals.valueAt(r, totals.fieldIndex(QStringLiteral("SUMM")));
            ds.setValue(QStringLiteral("QTY"), qty.isValid() ? qty : QVariant(0));
            ds.setValue(QStringLiteral("SUMM"), summ.isValid() ? summ : QVariant::fromValue(Money()));
        });
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE where ID_ORDER=:ID_ORDER")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.setMaster(&orders);
        totals.open();
        orders.open();
        lines.open();
        // Orders 3, 2, 1: no lines; one bread; ten soaps at 150.50 and two breads.
        QCOMPARE(integerColumn(orders, QStringLiteral("ID_ORDER")), (QList<int>{3, 2, 1}));
        QCOMPARE(integerColumn(orders, QStringLiteral("QTY")), (QList<int>{0, 1, 12}));
        QCOMPARE(orders.valueAt(0, orders.fieldIndex(QStringLiteral("SUMM"))).value<Money>(), Money());
        // Order 1: ten at 150.50 plus two at 25.00 gives 1505 + 50 = 1555.
        QCOMPARE(orders.valueAt(2, orders.fieldIndex(QStringLiteral("SUMM"))).value<Money>(), Money::fromUnits(1555));

        // The totals row is re-read before the order, so that the order's calculation finds the
        // new totals. In the other order it would show the totals as they were.
        const auto afterLineChange = [&] {
            const QVariant id = orders.value(QStringLiteral("ID_ORDER"));
            totals.refreshRecord(id);
            orders.refreshCurrentRecord();
        };
        // The first line of an order without lines.
        lines.append();
        // Order 3, the current one, gets two of good 3 at 151.50: a quantity of 2 and a sum of
        // 303.
        lines.setValue(QStringLiteral("ID_GOOD"), 3);
        lines.setValue(QStringLiteral("QUANTITY"), 2);
        lines.post();
        afterLineChange();
        QCOMPARE(orders.asInteger(QStringLiteral("QTY")), 2);
        QCOMPARE(orders.asMoney(QStringLiteral("SUMM")), Money::fromUnits(303));
        // The last line of an order goes.
        orders.setRow(1);
        lines.remove();
        afterLineChange();
        QCOMPARE(orders.asInteger(QStringLiteral("QTY")), 0);
        QCOMPARE(orders.asMoney(QStringLiteral("SUMM")), Money());
        // A sort re-reads the orders; the totals stay with their orders.
        orders.close();
        orders.setSql({QStringLiteral("Select * from [ORDER]"), QStringLiteral("order by ID_ORDER")});
        orders.open();
        // In key order the orders are 1, 2, 3. Their totals are found again by key: 12, 0, 2.
        QCOMPARE(integerColumn(orders, QStringLiteral("QTY")), (QList<int>{12, 0, 2}));
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestDataSetRows)
#include "tst_dataset_rows.moc"
