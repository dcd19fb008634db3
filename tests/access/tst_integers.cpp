// Integers cross between the store and memory as 64-bit numbers, as SQLite
// keeps them: values above 2^31 read back, convert and are written exactly.
#include "tests/common/TestMain.h"
#include "tests/access/DataSetFixture.h"

#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "data/StoreValue.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::test;

class TestIntegers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    // A result without a declared type (an expression, a stored query's
    // column read without a field definition) takes the integer type of its
    // value, and keeps all of it.
    void untypedIntegerReadsBackExactly_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("2^31") << "2147483647 + 1" << 2147483648LL;
        QTest::newRow("above 32 bits") << "3000000000 * 3" << 9000000000LL;
        QTest::newRow("below -2^31") << "-2147483648 - 1" << -2147483649LL;
        QTest::newRow("largest") << "9223372036854775807" << 9223372036854775807LL;
        QTest::newRow("sum of quantities")
            << "(SELECT sum(QUANTITY) * 1000000000 FROM ORDER_LINE)" << 13000000000LL;
    }
    void untypedIntegerReadsBackExactly()
    {
        QFETCH(QString, expression);
        QFETCH(qlonglong, expected);
        DataSet ds(QStringLiteral("aqGetNew"));
        ds.setSql({QStringLiteral("SELECT ") + expression + QStringLiteral(" AS N")});
        ds.open();
        QCOMPARE(ds.fieldDef(ds.fieldIndex(QStringLiteral("N"))).type, FieldType::Integer);
        QCOMPARE(ds.value(QStringLiteral("N")).toLongLong(), expected);
        QCOMPARE(ds.displayText(QStringLiteral("N")), QString::number(expected));
    }

    // What a user or the program hands an integer field is taken whole.
    void convertKeepsSixtyFourBits_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("typed text") << QVariant(QStringLiteral(" 5000000000 ")) << 5000000000LL;
        QTest::newRow("64-bit number") << QVariant(qlonglong(-7000000000LL)) << -7000000000LL;
        QTest::newRow("floating point") << QVariant(5000000000.4) << 5000000000LL;
        QTest::newRow("money, half to even") << QVariant::fromValue(Money::fromRaw(50000000005000LL))
                                             << 5000000000LL;
    }
    void convertKeepsSixtyFourBits()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, expected);
        const QVariant converted = storevalue::convert(value, FieldType::Integer);
        QCOMPARE(converted.toLongLong(), expected);
        QCOMPARE(storevalue::toStore(value, FieldType::Integer).toLongLong(), expected);
    }

    // A floating-point result beyond 64 bits is refused, never wrapped.
    void integerBeyondSixtyFourBitsIsRefused()
    {
        DataSet ds(QStringLiteral("aqGetNew"));
        ds.setSql({QStringLiteral("SELECT 1e19 AS N")});
        ds.addFieldDef(FieldDef::data(QStringLiteral("N"), FieldType::Integer));
        const QString message = errorOf([&] { ds.open(); });
        QVERIFY2(message.contains(QStringLiteral("не помещается")), qPrintable(message));
        QVERIFY_THROWS_EXCEPTION(DataError, storevalue::convert(QVariant(-1e19), FieldType::Integer));
    }

    // A quantity above 2^31 is written to the store and read back as it was.
    void largeQuantityIsWrittenExactly()
    {
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("SELECT * FROM ORDER_LINE ORDER BY ID_ORDER_LINE")});
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.open();
        lines.edit();
        lines.setValue(QStringLiteral("QUANTITY"), QStringLiteral("5000000001"));
        lines.post();
        QCOMPARE(storeRows(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER_LINE = 1")),
                 (QList<QVariantList>{{QVariant(5000000001LL)}}));
        lines.close();
        lines.open();
        QCOMPARE(lines.value(QStringLiteral("QUANTITY")).toLongLong(), 5000000001LL);
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestIntegers)
#include "tst_integers.moc"
