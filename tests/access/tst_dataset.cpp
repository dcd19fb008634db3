/*
 * Tests the data layer against a store holding three goods, two orders and three order lines.
 * DataSet reads typed fields, follows a master set, keeps bookmarks, fills calculated and
 * looked-up fields, and edits, posts and deletes rows; StoredProc and DataSetModel sit on top of
 * it. init and cleanup wrap every test in the fixture's setUp and tearDown, and the tests assume
 * that every test starts from those same rows. Results are checked both through the set and by
 * querying the store with storeRows, so a change that exists only in memory fails the check.
 */
#include "tests/common/TestMain.h"
#include "tests/access/DataSetFixture.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/DMUnit.h"
#include "data/StoredProc.h"

#include <QSqlQuery>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::test;

class TestDataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    // Column names resolve without regard to case: price, PRICE, NsP and nsp all name existing
    // columns. PRICE comes back as Currency with no FieldDef, while DATE and the sums below need
    // an added definition to get their type or format.
    void fieldsTakeTheStoreTypes()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT * FROM Good"), QStringLiteral("ORDER BY ID_GOOD")});
        goods.open();
        QCOMPARE(goods.rowCount(), 3);
        QCOMPARE(goods.fieldDef(goods.fieldIndex(QStringLiteral("price"))).type, FieldType::Currency);
        QCOMPARE(goods.asMoney(QStringLiteral("PRICE")), Money::fromRaw(1505000));
        QCOMPARE(goods.asBoolean(QStringLiteral("NsP")), true);
        goods.next();
        QCOMPARE(goods.asBoolean(QStringLiteral("nsp")), false);

        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER]")});
        // The format string drives displayText, so 1 March 2026 shows as 01.03.2026.
        orders.addFieldDef(FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime, QStringLiteral("dd.mm.yyyy")));
        orders.open();
        QCOMPARE(orders.asDateTime(QStringLiteral("DATE"))->date(), QDate(2026, 3, 1));
        QCOMPARE(orders.displayText(QStringLiteral("DATE")), QStringLiteral("01.03.2026"));
        // A sum has no declared type; a definition makes it money.
        DataSet totals(QStringLiteral("aqGetQty"));
        totals.setSql({QStringLiteral("SELECT Sum(ORDER_LINE.QUANTITY) AS QTY, Sum([QUANTITY]*[PRICE]) AS SUMM"),
                       QStringLiteral("FROM GOOD INNER JOIN ORDER_LINE ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD"),
                       QStringLiteral("WHERE ID_ORDER=:ID_ORDER")});
        // QTY sums the two lines of order 1, whose quantities are 10 and 2, giving 12.
        totals.addFieldDef(FieldDef::data(QStringLiteral("QTY"), FieldType::Float));
        totals.addFieldDef(FieldDef::data(QStringLiteral("SUMM"), FieldType::Currency));
        // The name is given in lower case as id_order and still binds to :ID_ORDER in the
        // statement.
        totals.setParam(QStringLiteral("id_order"), 1);
        totals.open();
        QCOMPARE(totals.asFloat(QStringLiteral("QTY")), 12.0);
        QCOMPARE(totals.asMoney(QStringLiteral("SUMM")), Money::fromUnits(1555));
    }

    void masterLinkFollowsTheCurrentRow()
    {
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER] order by ID_ORDER")});
        DataSet lines(QStringLiteral("aqOrderLine"));
        // The parameter is written in another case than the master's field.
        lines.setSql({QStringLiteral("Select ORDER_LINE.*, SETUP.Nsp as Nsp_Val from ORDER_LINE,SETUP"),
                      QStringLiteral("where id_order=:Id_Order")});
        // After setMaster, lines rereads with :Id_Order taken from the orders' current row each
        // time that row moves. The first order therefore shows 2 lines and the second shows 1.
        lines.setMaster(&orders);
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        orders.open();
        lines.open();
        QCOMPARE(lines.rowCount(), 2);
        orders.next();
        QCOMPARE(lines.rowCount(), 1);
        QCOMPARE(lines.asInteger(QStringLiteral("ID_GOOD")), 2);
        // Going back to the first order rereads its two lines and leaves the set on row 0.
        orders.first();
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.row(), 0);

        // A new line takes the master's ID_ORDER; the posted row reads back the
        // store's columns (its key and the rate of the cross join).
        orders.last();
        lines.append();
        QCOMPARE(lines.asInteger(QStringLiteral("ID_ORDER")), 2);
        lines.setValue(QStringLiteral("ID_GOOD"), 3);
        lines.setValue(QStringLiteral("QUANTITY"), 4);
        lines.post();
        // The store assigns the new key, so the test only requires it to be above the three
        // fixture lines.
        QVERIFY(lines.asInteger(QStringLiteral("ID_ORDER_LINE")) > 3);
        QCOMPARE(lines.asMoney(QStringLiteral("Nsp_Val")), Money::fromRaw(500));
        QCOMPARE(storeRows(QStringLiteral("SELECT ID_ORDER, ID_GOOD, QUANTITY FROM ORDER_LINE WHERE ID_GOOD = 3")),
                 (QList<QVariantList>{{2, 3, 4}}));

        // A pending line is posted before the master moves.
        lines.first();
        lines.edit();
        lines.setValue(QStringLiteral("QUANTITY"), 7);
        orders.first();
        QCOMPARE(storeRows(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER_LINE = 3")),
                 (QList<QVariantList>{{7}}));
    }

    void bookmarkReturnsAfterReopen_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("expectedId");
        // Row 1 holds ID 2 in both orders; by key it is found wherever it stands.
        QTest::newRow("same order by key") << QStringLiteral("ORDER BY ID_GOOD") << true << 2;
        QTest::newRow("reversed by key") << QStringLiteral("ORDER BY ID_GOOD desc") << true << 2;
        // Without a key field the bookmark is the row number 1. After the reverse sort, row 1
        // happens to hold ID 2 as well.
        QTest::newRow("reversed by row number") << QStringLiteral("ORDER BY ID_GOOD desc") << false << 2;
        // Sorted by name, the goods run Мыло, Сахар, Хлеб, so row 1 is now ID 3 rather than the
        // bookmarked ID 2.
        QTest::newRow("by name, row number") << QStringLiteral("ORDER BY GOOD_NAME") << false << 3;
    }
    void bookmarkReturnsAfterReopen()
    {
        QFETCH(QString, order);
        QFETCH(bool, byKey);
        QFETCH(int, expectedId);
        DataSet goods(QStringLiteral("aqGoods"));
        // With a key field set, the bookmark records ID_GOOD, and gotoBookmark searches for that
        // value instead of a position.
        if (byKey)
            goods.setKeyField(QStringLiteral("ID_GOOD"));
        goods.setSql({QStringLiteral("SELECT * FROM Good"), QStringLiteral("ORDER BY ID_GOOD")});
        goods.open();
        goods.setRow(1);
        const DataSet::Bookmark mark = goods.bookmark();
        goods.close();
        goods.setSql({QStringLiteral("SELECT * FROM Good"), order});
        goods.open();
        // Reopening starts on row 0, so landing on the expected ID proves that gotoBookmark did
        // the moving.
        QCOMPARE(goods.row(), 0);
        goods.gotoBookmark(mark);
        QCOMPARE(goods.asInteger(QStringLiteral("ID_GOOD")), expectedId);
    }

    void rowNumberBeyondTheListStaysOnTheFirstRow()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT * FROM Good WHERE ID_GOOD < 3")});
        goods.open();
        // Row numbers count from 0. With two rows, 2 is past the end, so the set stays on row 0,
        // while 1 is accepted.
        goods.gotoRowNumber(2);
        QCOMPARE(goods.row(), 0);
        goods.gotoRowNumber(1);
        QCOMPARE(goods.row(), 1);
    }

    void calculatedAndLookedUpFields()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select * from GOOD"), QStringLiteral("ORDER BY GOOD.GOOD_NAME")});
        goods.open();
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("Select ORDER_LINE.*, SETUP.Nsp as Nsp_Val from ORDER_LINE,SETUP"),
                      QStringLiteral("order by ID_ORDER_LINE")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.addFieldDef(FieldDef::lookup(QStringLiteral("GOOD_NAME"), FieldType::Text, QStringLiteral("ID_GOOD"),
                                           &goods, QStringLiteral("ID_GOOD"), QStringLiteral("GOOD_NAME")));
        // An integer looked up from money is rounded half to even: 150.50 -> 150, 151.50 -> 152.
        lines.addFieldDef(FieldDef::lookup(QStringLiteral("PRICE"), FieldType::Integer, QStringLiteral("ID_GOOD"),
                                           &goods, QStringLiteral("ID_GOOD"), QStringLiteral("PRICE")));
        // SUMMA has no column in the store; only the handler below fills it.
        lines.addFieldDef(FieldDef::calculated(QStringLiteral("SUMMA"), FieldType::Currency));
        int calcRuns = 0;
        // The handler runs once per row on open, three times here. It runs again after each
        // setValue in edit, so SUMMA always equals PRICE × QUANTITY. For the first line that is
        // 150 × 10 = 1500.
        lines.setCalcFieldsHandler([&calcRuns](RecordList &ds) {
            ++calcRuns;
            ds.setValue(QStringLiteral("SUMMA"),
                        QVariant::fromValue(Money::fromUnits(ds.asInteger(QStringLiteral("PRICE")))
                                            * ds.asInteger(QStringLiteral("QUANTITY"))));
        });
        lines.open();
        QCOMPARE(calcRuns, 3);
        QCOMPARE(lines.asString(QStringLiteral("GOOD_NAME")), QStringLiteral("Мыло"));
        QCOMPARE(lines.asInteger(QStringLiteral("PRICE")), 150);
        QCOMPARE(lines.asMoney(QStringLiteral("SUMMA")), Money::fromUnits(1500));

        // Choosing another name sets the key and recalculates at once.
        lines.edit();
        // Setting the looked-up name writes the matching key, 3, back into ID_GOOD. Its price of
        // 151.50 rounds to 152, giving 152 × 10 = 1520; quantity 2 then gives 152 × 2 = 304.
        lines.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Сахар"));
        QCOMPARE(lines.asInteger(QStringLiteral("ID_GOOD")), 3);
        QCOMPARE(lines.asInteger(QStringLiteral("PRICE")), 152);
        QCOMPARE(lines.asMoney(QStringLiteral("SUMMA")), Money::fromUnits(1520));
        lines.setValue(QStringLiteral("QUANTITY"), 2);
        QCOMPARE(lines.asMoney(QStringLiteral("SUMMA")), Money::fromUnits(304));
        lines.cancel();
        QCOMPARE(lines.asInteger(QStringLiteral("ID_GOOD")), 1);
        QCOMPARE(lines.asMoney(QStringLiteral("SUMMA")), Money::fromUnits(1500));
        QCOMPARE(storeRows(QStringLiteral("SELECT ID_GOOD, QUANTITY FROM ORDER_LINE WHERE ID_ORDER_LINE = 1")),
                 (QList<QVariantList>{{1, 10}}));
        // A key that is not in the list gives an empty looked-up value.
        lines.edit();
        // ID 99 matches no good, so both looked-up fields go null. The sum then compares equal to
        // a default Money.
        lines.setValue(QStringLiteral("ID_GOOD"), 99);
        QVERIFY(lines.isNull(QStringLiteral("GOOD_NAME")));
        QCOMPARE(lines.asMoney(QStringLiteral("SUMMA")), Money());
    }

    void refusedPostKeepsTheInput()
    {
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.open();
        lines.append();
        lines.setValue(QStringLiteral("ID_ORDER"), 1);
        lines.setValue(QStringLiteral("ID_GOOD"), 1);
        // The negative quantity is refused at post with the message below.
        lines.setValue(QStringLiteral("QUANTITY"), -1);
        const QString message = errorOf([&] { lines.post(); });
        QCOMPARE(message, QStringLiteral("Количество не может быть отрицательным"));
        // After the refusal the set stays in Insert with the typed -1. The pending row still
        // counts in rowCount (4), while the store keeps 3 lines.
        QCOMPARE(lines.state(), DataSet::State::Insert);
        QCOMPARE(lines.asInteger(QStringLiteral("QUANTITY")), -1);
        QCOMPARE(lines.rowCount(), 4);
        QCOMPARE(storeRows(QStringLiteral("SELECT count(*) FROM ORDER_LINE")), (QList<QVariantList>{{3}}));
        // cancel drops the pending row, which brings rowCount back to 3.
        lines.cancel();
        QCOMPARE(lines.rowCount(), 3);
    }

    void deleteAndDataOutsideEditMode()
    {
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE order by ID_ORDER_LINE")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.open();
        // Outside edit or insert, setValue throws rather than starting an edit on its own.
        QVERIFY(errorOf([&] { lines.setValue(QStringLiteral("QUANTITY"), 5); }).contains(QStringLiteral("редактирования")));
        lines.setRow(1);
        // Removing row 1 (ID 2) deletes it from the store at once and leaves the set on the
        // following row, ID 3.
        lines.remove();
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.asInteger(QStringLiteral("ID_ORDER_LINE")), 3);
        QCOMPARE(storeRows(QStringLiteral("SELECT ID_ORDER_LINE FROM ORDER_LINE ORDER BY 1")),
                 (QList<QVariantList>{{1}, {3}}));
    }

    void rowWithoutKeyIsEditedInPlace()
    {
        DataSet setup(QStringLiteral("aqSetup"));
        setup.setSql({QStringLiteral("select * from setup")});
        // The key name is left empty. SETUP holds a single row, which the post changes in place.
        setup.setUpdateTable(QStringLiteral("SETUP"), QString());
        setup.open();
        setup.edit();
        setup.setValue(QStringLiteral("OurName"), QStringLiteral("ООО «Василёк»"));
        setup.setValue(QStringLiteral("NsP"), QVariant::fromValue(Money::fromRaw(550)));
        setup.post();
        QCOMPARE(storeRows(QStringLiteral("SELECT OurName, NsP FROM SETUP")),
                 (QList<QVariantList>{{QStringLiteral("ООО «Василёк»"), 550}}));

        // On an empty table the first edit starts the row and the post inserts it.
        QSqlQuery(Connection::defaultConnection()->database()).exec(QStringLiteral("DELETE FROM SETUP"));
        setup.close();
        setup.open();
        QVERIFY(setup.isEmpty());
        setup.edit();
        QCOMPARE(setup.state(), DataSet::State::Insert);
        setup.setValue(QStringLiteral("OurName"), QStringLiteral("ИП Петров"));
        setup.setValue(QStringLiteral("NsP"), QVariant::fromValue(Money::fromRaw(500)));
        setup.post();
        QCOMPARE(storeRows(QStringLiteral("SELECT OurName, NsP FROM SETUP")),
                 (QList<QVariantList>{{QStringLiteral("ИП Петров"), 500}}));
    }

    void storedProcedureByPosition()
    {
        // The procedure comes owned by the unique_ptr; the reference only shortens the calls
        // below.
        const std::unique_ptr<StoredProc> procedure = goodInsertProc();
        StoredProc &proc = *procedure;
        // Parameters are set by position: 0 is the name, 1 the price and 2 the NsP flag, which the
        // store keeps as 1.
        proc.setParam(0, QStringLiteral("Соль"));
        proc.setParam(1, QVariant::fromValue(Money::fromRaw(123400)));
        proc.setParam(2, true);
        proc.execute();
        QCOMPARE(storeRows(QStringLiteral("SELECT PRICE, NsP FROM GOOD WHERE GOOD_NAME = 'Соль'")),
                 (QList<QVariantList>{{123400, 1}}));
        // A null name makes execute throw the procedure's message and insert nothing. The goods
        // stay at four: the three fixture rows plus Соль.
        proc.setParam(0, QVariant());
        QCOMPARE(errorOf([&] { proc.execute(); }), QStringLiteral("Не указано наименование товара"));
        QCOMPARE(storeRows(QStringLiteral("SELECT count(*) FROM GOOD")), (QList<QVariantList>{{4}}));
    }

    void modelFollowsTheDataSet()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT * FROM Good ORDER BY ID_GOOD")});
        // The model tracks the set's state: it fills when goods opens and empties when goods
        // closes.
        DataSetModel model(&goods);
        model.setFields({QStringLiteral("GOOD_NAME"), QStringLiteral("NsP")});
        QSignalSpy moved(&model, &CurrentRowModel::currentRowChanged);
        goods.open();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Хлеб"));
        // NsP is boolean, so it is offered as a check state under CheckStateRole.
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The current row moves both ways: the model moves the set, and the set moves the model.
        // Each move reaches currentRowChanged, and the last one reports row 0.
        model.setCurrentRow(2);
        QCOMPARE(goods.row(), 2);
        goods.first();
        QCOMPARE(model.currentRow(), 0);
        QVERIFY(moved.count() >= 3);
        QCOMPARE(moved.last().at(0).toInt(), 0);
        goods.close();
        QCOMPARE(model.rowCount(), 0);
    }

    // A list that is only read shows in a grid like a data set, and its
    // cells take no edit, even in a grid switched to editing.
    void listThatIsOnlyReadTakesNoEdit()
    {
        // This is a RecordList rather than a DataSet. Even with setEditable(true), the model gives
        // no editable flag and refuses setData, insertRows and removeRows, and the store keeps
        // Хлеб.
        RecordList goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT * FROM Good ORDER BY ID_GOOD")});
        goods.setKeyField(QStringLiteral("ID_GOOD"));
        DataSetModel model(&goods);
        model.setFields({QStringLiteral("GOOD_NAME")});
        model.setEditable(true);
        goods.open();
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Хлеб"));
        QVERIFY(!(model.flags(model.index(1, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(1, 0), QStringLiteral("Батон")));
        QVERIFY(!model.insertRows(model.rowCount(), 1));
        QVERIFY(!model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(storeRows(QStringLiteral("SELECT GOOD_NAME FROM GOOD WHERE ID_GOOD = 2")).value(0).value(0).toString(),
                 QStringLiteral("Хлеб"));
    }

    void renewalKeepsTheViewsLayoutWhenTheShapeHolds_data()
    {
        QTest::addColumn<QString>("other");          // the commit made since the lines were read
        QTest::addColumn<bool>("laidOutAnew");       // the model is reset, not only repainted
        QTest::addColumn<QList<int>>("quantities");  // as the model shows them afterwards
        QTest::newRow("a quantity changed: cells repainted")
            << "UPDATE ORDER_LINE SET QUANTITY = 7 WHERE ID_ORDER_LINE = 2" << false << QList<int>{10, 7, 1};
        QTest::newRow("a line added: laid out anew")
            << "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (2, 3, 4)" << true
            << QList<int>{10, 2, 1, 4};
        QTest::newRow("a line deleted: laid out anew")
            << "DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 1" << true << QList<int>{2, 1};
        QTest::newRow("one deleted, one added: repainted, every row")
            << "DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 1; "
               "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (2, 3, 4)"
            << false << QList<int>{2, 1, 4};
    }

    // A renewal that finds as many rows with the same fields repaints the
    // cells (every one of them) without laying the view out anew; any other
    // resets the model. Either way the view shows what the store holds and
    // the current line stays current.
    void renewalKeepsTheViewsLayoutWhenTheShapeHolds()
    {
        QFETCH(QString, other);
        QFETCH(bool, laidOutAnew);
        QFETCH(QList<int>, quantities);
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("SELECT * FROM ORDER_LINE ORDER BY ID_ORDER_LINE")});
        lines.setKeyField(QStringLiteral("ID_ORDER_LINE"));
        DataSetModel model(&lines);
        model.setFields({QStringLiteral("ID_ORDER_LINE"), QStringLiteral("QUANTITY")});
        lines.open();
        lines.setRow(1);
        // The spies start after open, so only the signals from the renewal are counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Each statement runs directly on the store, apart from the set, as a commit from
        // elsewhere would.
        for (const QString &statement : other.split(QStringLiteral("; ")))
            QVERIFY(storeExec(statement));
        // The key field lets renew keep line ID 2 current. In the delete cases that line moves to
        // row 0.
        QVERIFY(lines.renew());
        QCOMPARE(resets.count(), laidOutAnew ? 1 : 0);
        if (!laidOutAnew) {
            // When the shape holds, one dataChanged spans (0,0) to the last row's column 1, which
            // covers every cell.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
            QCOMPARE(changed.first().at(1).toModelIndex(), model.index(model.rowCount() - 1, 1));
        }
        QList<int> shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown << model.index(r, 1).data().toInt();
        QCOMPARE(shown, quantities);
        QCOMPARE(lines.asInteger(QStringLiteral("ID_ORDER_LINE")), 2);
        QCOMPARE(model.currentRow(), lines.row());
    }

    void failingCalculationLeavesTheSetClosed()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT * FROM Good")});
        goods.addFieldDef(FieldDef::calculated(QStringLiteral("X"), FieldType::Integer));
        // A throwing calculation aborts open, so the set stays inactive and the model shows no
        // rows.
        goods.setCalcFieldsHandler([](RecordList &) { throw DataError(QStringLiteral("нет связи")); });
        DataSetModel model(&goods);
        QCOMPARE(errorOf([&] { goods.open(); }), QStringLiteral("нет связи"));
        QVERIFY(!goods.isActive());
        QCOMPARE(model.rowCount(), 0);
        // The next open works once the calculation does.
        goods.setCalcFieldsHandler([](RecordList &ds) { ds.setValue(QStringLiteral("X"), 1); });
        goods.open();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(goods.asInteger(QStringLiteral("X")), 1);
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestDataSet)
#include "tst_dataset.moc"
