// The data set's order: the order line it writes (a name the store could
// misread quoted, text in the alphabetical order, descending), the rows the
// store then returns, and the names it refuses without touching its text.

#include "tests/common/TestMain.h"
#include "tests/access/DataSetFixture.h"

#include "data/DataSet.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::test;

class TestDataSetOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    void orderLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("number") << "PRICE" << false << false << "order by PRICE";
        QTest::newRow("number, descending") << "PRICE" << true << false << "order by PRICE desc";
        QTest::newRow("text") << "FIO" << false << true << "order by FIO collate NOCASE";
        QTest::newRow("text, descending") << "FIO" << true << true << "order by FIO collate NOCASE desc";
        QTest::newRow("a word of the store") << "Order" << true << false << "order by \"Order\" desc";
        QTest::newRow("another, in lower case") << "select" << false << true << "order by \"select\" collate NOCASE";
        QTest::newRow("a blank in the name") << "GOOD NAME" << false << false << "order by \"GOOD NAME\"";
        QTest::newRow("SQL after the name") << "PRICE; drop table GOOD" << false << false
                                            << "order by \"PRICE; drop table GOOD\"";
        QTest::newRow("a quote in the name") << "A\"B" << false << false << "order by \"A\"\"B\"";
        QTest::newRow("a digit first") << "1C" << false << false << "order by \"1C\"";
        QTest::newRow("Cyrillic") << "Цена" << false << false << "order by \"Цена\"";
    }
    void orderLine()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(bool, text);
        QFETCH(QString, line);
        QCOMPARE(DataSet::orderByLine(field, descending, text), line);
    }

    // Goods: 1 Мыло 150.50, 2 Хлеб 25.00, 3 Сахар 151.50. The order line
    // replaces whatever followed the select line; the name is the store's.
    void sortsInTheStore_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("ids");
        const QString select = QStringLiteral("select * from GOOD");
        QTest::newRow("price, descending, appended")
            << QStringList{select} << "PRICE" << true << "order by PRICE desc" << QList<int>{3, 1, 2};
        QTest::newRow("name, asked in lower case, replaces the code order")
            << QStringList{select, QStringLiteral("ORDER BY ID_GOOD")} << "good_name" << false
            << "order by GOOD_NAME collate NOCASE" << QList<int>{1, 3, 2};
        QTest::newRow("code, descending, replaces two lines")
            << QStringList{select, QStringLiteral("where PRICE > 0"), QStringLiteral("order by PRICE")} << "ID_GOOD"
            << true << "order by ID_GOOD desc" << QList<int>{3, 2, 1};
    }
    void sortsInTheStore()
    {
        QFETCH(QStringList, text);
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, line);
        QFETCH(QList<int>, ids);
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql(text);
        goods.open();
        goods.setOrderBy(field, descending);
        QCOMPARE(goods.sql(), (QStringList{text.first(), line}));
        goods.close();
        goods.open();
        QCOMPARE(integerColumn(goods, QStringLiteral("ID_GOOD")), ids);
    }

    // A column named like a word of the store sorts (its name unquoted
    // would be a syntax error).
    void keywordNamedColumnSorts()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select ID_GOOD as \"Order\", GOOD_NAME from GOOD")});
        goods.open();
        goods.setOrderBy(QStringLiteral("Order"), true);
        goods.close();
        goods.open();
        QCOMPARE(integerColumn(goods, QStringLiteral("Order")), (QList<int>{3, 2, 1}));
    }

    // A persistent definition is enough before the first read; its type
    // decides the text order.
    void definedFieldBeforeTheFirstRead()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select * from GOOD")});
        goods.setFieldDefs({FieldDef::data(QStringLiteral("GOOD_NAME"), FieldType::Text)});
        goods.setOrderBy(QStringLiteral("GOOD_NAME"), true);
        QCOMPARE(goods.sql().value(1), QStringLiteral("order by GOOD_NAME collate NOCASE desc"));
        goods.open();
        QCOMPARE(integerColumn(goods, QStringLiteral("ID_GOOD")), (QList<int>{2, 3, 1}));
    }

    // A name the data set has no data field of is refused: the text, the
    // rows and the store stay as they were.
    void refusesOtherNames_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("unknown") << "PRICE2";
        QTest::newRow("SQL after a name") << "PRICE; drop table GOOD";
        QTest::newRow("calculated") << "TWICE";
        QTest::newRow("empty") << "";
    }
    void refusesOtherNames()
    {
        QFETCH(QString, field);
        DataSet goods(QStringLiteral("aqGoods"));
        const QStringList text{QStringLiteral("select * from GOOD"), QStringLiteral("ORDER BY ID_GOOD")};
        goods.setSql(text);
        goods.addFieldDef(FieldDef::calculated(QStringLiteral("TWICE"), FieldType::Integer));
        goods.setCalcFieldsHandler([](RecordList &ds) {
            ds.setValue(QStringLiteral("TWICE"), 2 * ds.asInteger(QStringLiteral("ID_GOOD")));
        });
        goods.open();
        goods.next();
        const QString error = errorOf([&] { goods.setOrderBy(field, false); });
        QCOMPARE(error, QStringLiteral("Набор данных «aqGoods» не может быть упорядочен по полю «%1».").arg(field));
        QCOMPARE(goods.sql(), text);
        QVERIFY(goods.isActive());
        QCOMPARE(goods.row(), 1);
        QCOMPARE(storeRows(QStringLiteral("select count(*) from GOOD")).value(0).value(0).toInt(), 3);
    }

    // Before the first read a data set knows no fields: every name is refused.
    void refusesBeforeTheFirstRead()
    {
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("select * from GOOD")});
        QVERIFY(!errorOf([&] { goods.setOrderBy(QStringLiteral("ID_GOOD"), false); }).isEmpty());
        QCOMPARE(goods.sql(), QStringList{QStringLiteral("select * from GOOD")});
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestDataSetOrder)
#include "tst_dataset_order.moc"
