// Stored values no field of the program can hold, written around the
// store's rules (by another client, or by a damaged store): reading them is
// a clear error naming the row and the field, never a nonsense date, a blank
// price or undefined behaviour.
#include "tests/common/TestMain.h"
#include "DataSetFixture.h"

#include "data/DataSet.h"
#include "data/DateTime.h"
#include "data/Money.h"

using namespace tarvo;
using namespace tarvo::test;

// Qt Test runs each private slot as a test, and init and cleanup wrap every one of them, so each
// test starts on a store freshly set up by the fixture.
class TestStoredValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    // Each row holds three things: an UPDATE that writes the bad value straight into the store,
    // the SELECT that reads it back, and a piece of text that the error from opening must contain.
    void unreadableValues_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("message");
        QTest::newRow("a day count beyond any calendar")
            << "UPDATE [ORDER] SET DATE = 1e300 WHERE ID_ORDER = 2" << "SELECT * FROM [ORDER] ORDER BY ID_ORDER"
            << "Значение поля «DATE» не читается (строка 2 (ID_ORDER = 2)): в базе данных записано «1e+300», а это "
               "не дата от 01.01.0100 до 31.12.9999.";
        // -2147483649 is one below the smallest 32-bit int, so this day count cannot be narrowed
        // to an int; the message must still quote the stored text as written.
        QTest::newRow("a day count beyond 2^31")
            << "UPDATE [ORDER] SET DATE = -2147483649 WHERE ID_ORDER = 1" << "SELECT * FROM [ORDER] ORDER BY ID_ORDER"
            << "(строка 1 (ID_ORDER = 1)): в базе данных записано «-2147483649»";
        // As the row's name says, this count falls just past 31.12.9999, the last day the message
        // gives as the range.
        QTest::newRow("the first day of the year 10000")
            << "UPDATE [ORDER] SET DATE = 2958466 WHERE ID_ORDER = 1" << "SELECT * FROM [ORDER] ORDER BY ID_ORDER"
            << "в базе данных записано «2958466», а это не дата";
        QTest::newRow("a text that is no date")
            << "UPDATE [ORDER] SET DATE = '2026-02-30' WHERE ID_ORDER = 2" << "SELECT * FROM [ORDER] ORDER BY ID_ORDER"
            << "в базе данных записано «2026-02-30», а это не дата";
        QTest::newRow("a price that is no number")
            << "UPDATE GOOD SET PRICE = 'сто рублей' WHERE ID_GOOD = 3" << "SELECT * FROM GOOD ORDER BY ID_GOOD"
            << "Значение поля «PRICE» не читается (строка 3 (ID_GOOD = 3)): в базе данных записано «сто рублей», а "
               "это не сумма.";
        // The message names the row by the first column of this join, ID_ORDER_LINE, not by GOOD's
        // key; X'00FF' is a two-byte blob, and the message reports its size instead of showing its
        // bytes.
        QTest::newRow("a price in a line's sum")
            << "UPDATE GOOD SET PRICE = X'00FF' WHERE ID_GOOD = 1"
            << "SELECT l.ID_ORDER_LINE, g.PRICE FROM ORDER_LINE l JOIN GOOD g USING (ID_GOOD) ORDER BY 1"
            << "Значение поля «PRICE» не читается (строка 1 (ID_ORDER_LINE = 1)): в базе данных записано "
               "«двоичные данные, 2 байт»";
    }
    void unreadableValues()
    {
        QFETCH(QString, update);
        QFETCH(QString, select);
        QFETCH(QString, message);
        // storeExec writes to the store directly, so the bad value skips every check the program
        // makes when it writes.
        QVERIFY(storeExec(update));
        DataSet ds(QStringLiteral("aqValues"));
        ds.setSql({select});
        // errorOf returns the failure of open as text; the check after it also requires the data
        // set to stay closed, so a failed read does not leave a half-open data set.
        const QString error = errorOf([&] { ds.open(); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!ds.isActive());
    }

    // Dates at both ends of the program's range read and write unchanged.
    void datesAtTheEnds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("first day") << "0100-01-01";
        QTest::newRow("last day") << "9999-12-31";
    }
    // toIso must give back exactly the stored text, so neither end of the range moves by a day
    // when read.
    void datesAtTheEnds()
    {
        QFETCH(QString, stored);
        QVERIFY(storeExec(QStringLiteral("UPDATE [ORDER] SET DATE = '%1' WHERE ID_ORDER = 1").arg(stored)));
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM [ORDER] WHERE ID_ORDER = 1")});
        ds.open();
        const DateTime d = ds.value(QStringLiteral("DATE")).value<DateTime>();
        QVERIFY(d.isValid());
        QCOMPARE(d.toIso(), stored);
    }

    // A date beyond the range is never written: no empty text, no wrapped year.
    void outOfRangeDateIsNotWritten()
    {
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM [ORDER] WHERE ID_ORDER = 1")});
        ds.setUpdateTable(QStringLiteral("ORDER"), QStringLiteral("ID_ORDER"));
        ds.open();
        ds.edit();
        const QString error = errorOf([&] {
            // MaxDays + 1 is one day past the top of the range; setValue and post both run inside
            // errorOf, so the refusal may come from either step.
            ds.setValue(QStringLiteral("DATE"), QVariant::fromValue(DateTime(double(DateTime::MaxDays) + 1)));
            ds.post();
        });
        QVERIFY2(error.contains(QStringLiteral("Дата вне диапазона")), qPrintable(error));
        // cancel drops the pending edit; the stored row must still hold the fixture's 2026-03-01,
        // so nothing was written.
        ds.cancel();
        QCOMPARE(storeRows(QStringLiteral("SELECT DATE FROM [ORDER] WHERE ID_ORDER = 1")),
                 (QList<QVariantList>{{QStringLiteral("2026-03-01")}}));
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestStoredValues)
#include "tst_stored_values.moc"
