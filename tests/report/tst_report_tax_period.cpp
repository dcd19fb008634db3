// The tax return opened for a period value: the sums and the advances of
// exactly its days, its name printed, whatever period list there is; the
// period of a list's current row; a second period read afresh.
#include "tests/common/TestMain.h"
#include "DocStore.h"

#include "data/DataSet.h"
#include "tax/NspReport.h"
#include "tax/TaxFields.h"

#include <QGuiApplication>
#include <QtTest>

using namespace tarvo;
using namespace reporttest;

using namespace tarvo::fields::tax;

namespace {

// A sum of an open query as ten-thousandths; invalid for null.
QVariant raw(const DataSet *ds, const QString &field)
{
    // An empty result set or a null sum both give an invalid QVariant, so a period with no rows
    // compares equal to a default-constructed QVariant.
    if (ds->isEmpty() || ds->isNull(field))
        return QVariant();
    // Money's raw value in ten-thousandths: 650.00 comes back as 6500000.
    return ds->asMoney(field).raw();
}

QString printedName(const report::PreparedDocument &doc)
{
    const report::Primitive *p = doc.find(QStringLiteral("QRDBText5"));
    return p ? p->text() : QStringLiteral("<none>");
}

} // namespace

class TestReportTaxPeriod : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run; no slot resets it.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // Orders with one line each (price 100.00 taxed, 50.00 untaxed, rate
    // 5 %) and advances on the days around the first quarter of 2025.
    void init()
    {
        // Each test function gets a fresh store, so rows added by one never reach the next.
        m_doc = std::make_unique<DocStore>();
        QVERIFY2(m_doc->error().isEmpty(), qPrintable(m_doc->error()));
        StoreFixture &s = m_doc->store();
        // Rate in hundredths of a per cent: 500 is the 5 % the expected taxes below are computed
        // with.
        s.setRate(500);
        const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
        const int taxed = s.addGood(QStringLiteral("Крем"), 100.00, true);
        const int untaxed = s.addGood(QStringLiteral("Хлеб"), 50.00, false);
        // December 31 and April 1 lie one day outside the first quarter on either side; January 1
        // and March 31 sit exactly on its bounds.
        s.addLine(s.addOrder(QDate(2024, 12, 31), d), taxed, 1);
        s.addLine(s.addOrder(QDate(2025, 1, 1), d), taxed, 2);
        s.addLine(s.addOrder(QDate(2025, 2, 15), d), untaxed, 1);
        s.addLine(s.addOrder(QDate(2025, 3, 31), d), taxed, 4);
        s.addLine(s.addOrder(QDate(2025, 4, 1), d), taxed, 8);
        for (const auto &[day, sum] : QList<std::pair<QString, qint64>>{
                 {"2025-01-01", 10000}, {"2025-03-31", 20000}, {"2025-04-01", 40000}}) {
            // A non-empty string is the store's error; it fails the setup instead of leaving the
            // advances missing.
            const QString error = s.insertAdvanceUnchecked(day, sum);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }
    void cleanup()
    {
        // The report is closed first, then the store it reads is destroyed.
        m_report.close();
        m_doc.reset();
    }

    void sumsOfItsDays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<QVariant>("untaxed");
        QTest::addColumn<QVariant>("tax");
        QTest::addColumn<QVariant>("advances");
        const QVariant none;
        // Expected sums as raw money in ten-thousandths; none stands for a null sum.
        auto m = [](qint64 v) { return QVariant(v); };
        // Q1 holds 2 × 100.00 + 50.00 + 4 × 100.00 = 650.00 in total, 50.00 untaxed, 5 % of 600.00
        // = 30.00 of tax, and the advances 10000 + 20000 of January 1 and March 31.
        QTest::newRow("a quarter, both bounds counted")
            << "1 квартал 2025 г." << QDate(2025, 1, 1) << QDate(2025, 3, 31) << m(6500000) << m(500000)
            << m(300000) << m(30000);
        // Only March 31: 4 × 100.00 = 400.00, tax 20.00, and that day's advance alone.
        QTest::newRow("one day") << "31 марта" << QDate(2025, 3, 31) << QDate(2025, 3, 31) << m(4000000)
                                 << m(0) << m(200000) << m(20000);
        // December 31 and January 1 give 100.00 + 200.00 = 300.00 and tax 15.00; only January's
        // advance exists, and the name, found in no period list, still prints.
        QTest::newRow("across the year, no list has it")
            << "Рубеж года" << QDate(2024, 12, 31) << QDate(2025, 1, 1) << m(3000000) << m(0) << m(150000)
            << m(10000);
        // No order or advance falls in these days, so every sum is null, not zero.
        QTest::newRow("nothing in it") << "1 квартал 2026 г." << QDate(2026, 1, 1) << QDate(2026, 3, 31) << none
                                       << none << none << none;
    }
    void sumsOfItsDays()
    {
        QFETCH(QString, name);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QVariant, total);
        QFETCH(QVariant, untaxed);
        QFETCH(QVariant, tax);
        QFETCH(QVariant, advances);
        // Opened straight from a Period value, without any period list.
        m_report.open(Period{name, first, last});
        QCOMPARE(raw(m_report.aqNsp(), SumTotal), total);
        QCOMPARE(raw(m_report.aqNsp(), SumNoNsp), untaxed);
        QCOMPARE(raw(m_report.aqNsp(), SumNsp), tax);
        QCOMPARE(raw(m_report.aqAvans(), Avans), advances);
        // prepare() prints the name the period was opened with.
        QCOMPARE(printedName(m_report.prepare()), name);
    }

    // The return opened again for another period reads that one.
    void anotherPeriodReadAfresh()
    {
        // Q1 is opened and closed first, so the checks below show that nothing of it carries over.
        m_report.open(Period{QStringLiteral("1 квартал 2025 г."), QDate(2025, 1, 1), QDate(2025, 3, 31)});
        m_report.close();
        const Period april{QStringLiteral("2 квартал 2025 г."), QDate(2025, 4, 1), QDate(2025, 6, 30)};
        m_report.open(april);
        QCOMPARE(m_report.period(), april);
        // April 1 only: 8 × 100.00 = 800.00.
        QCOMPARE(raw(m_report.aqNsp(), SumTotal), QVariant(qint64(8000000)));
        // The April 1 advance alone; the March 31 one falls outside.
        QCOMPARE(raw(m_report.aqAvans(), Avans), QVariant(qint64(40000)));
        QCOMPARE(printedName(m_report.prepare()), april.name);
    }

    // The period list's current row as a value: its name and days.
    void periodOfTheListRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("the first quarter listed") << "4 квартал 2024 г." << QDate(2024, 10, 1) << QDate(2024, 12, 31);
        QTest::newRow("a later one") << "1 квартал 2025 г." << QDate(2025, 1, 1) << QDate(2025, 3, 31);
    }
    void periodOfTheListRow()
    {
        QFETCH(QString, name);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        DataSet periods(QStringLiteral("aqPeriods"));
        NspReport::setUpPeriodList(&periods);
        // No current period while the list is still closed.
        QVERIFY(!NspReport::currentPeriod(periods));
        periods.open();
        // The list must contain a row of this name; locate makes it the current row.
        QVERIFY(periods.locate(PeriodName, name));
        // Parentheses keep the braced Period's commas out of the QCOMPARE macro arguments.
        QCOMPARE(NspReport::currentPeriod(periods), (Period{name, first, last}));
        periods.close();
        // Closing the list clears the current period again.
        QVERIFY(!NspReport::currentPeriod(periods));
    }

private:
    std::unique_ptr<DocStore> m_doc;
    NspReport m_report;
};

// The GUI application is built before the test object, and argc and argv reach qExec so functions
// can still be selected on the command line.
TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportTaxPeriod test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_tax_period.moc"
