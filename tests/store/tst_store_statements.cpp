// Every SQL statement the windows send, taken from their SQL headers and run
// against a small store with hand-computed answers. Money is in
// ten-thousandths: 150.50 is 1505000.

#include "tests/common/TestMain.h"
#include "StoreFixture.h"

#include "data/DataSet.h"
#include "directories/DirectoriesSql.h"
#include "orders/OrdersSql.h"
#include "setup/SetupSql.h"
#include "tax/TaxSql.h"

#include <QTest>

#include <memory>

using namespace tarvo;

namespace {

// Rates and prices of the fixture.
constexpr qint64 ShampooPrice = 1505000;   // 150.50, taxed
constexpr qint64 BreadPrice = 325000;      // 32.50, untaxed
constexpr qint64 CreamPrice = 2890000;     // 289.00, taxed

// Collects one column from every row. QList::value gives an invalid QVariant when a row is shorter
// than index, so a missing column fails the QCOMPARE instead of reading out of range.
QVariantList column(const StoreFixture::Result &r, int index)
{
    QVariantList values;
    for (const QVariantList &row : r.rows)
        values << row.value(index);
    return values;
}

} // namespace

// Every slot runs against a fresh StoreFixture built by init and dropped by cleanup. Writes made
// by one test, such as setRate, Good_Update or inserted advances, never reach the next test.
class TestStoreStatements : public QObject
{
    Q_OBJECT

private:
    // Owned here; reset in cleanup so each test starts from an empty store holding only what init
    // writes.
    std::unique_ptr<StoreFixture> f;
    // Keys returned by addDistributor, kept to compare against key columns. They stay 0 until init
    // runs.
    int ivanov = 0, petrova = 0, alekseev = 0;
    // Keys returned by addGood, in the order the goods are written.
    int shampoo = 0, bread = 0, cream = 0;
    // O1 on the first day of the first quarter of 2025, O2 on its last day,
    // O3 the day before it, O4 the day after it, O5 inside it without lines.
    int o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;

private slots:
    // Writes come in a fixed order so that key order differs from both name order and date order.
    // Alekseev is written last but sorts first by name, and o3 is dated earliest but has key 3.
    // The sorting tests depend on that difference.
    void init()
    {
        f = std::make_unique<StoreFixture>();
        // If the fixture reports an error, init fails here and the test function that follows is
        // not run.
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        // The address keeps its CR LF line breaks; distributorList reads it back unchanged.
        ivanov = f->addDistributor(QStringLiteral("Иванов Иван Иванович"),
                                   QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"),
                                   QStringLiteral("(495)123-45-67"), QDate(1970, 1, 15));
        // Petrova is written without a phone, so the lists show the placeholder text instead of an
        // empty value.
        petrova = f->addDistributor(QStringLiteral("Петрова Мария Сергеевна"),
                                    QStringLiteral("117292, г. Москва\r\nул. Вавилова, д. 57\r\n"),
                                    QString(), QDate(1980, 6, 30));
        alekseev = f->addDistributor(QStringLiteral("Алексеев Борис Олегович"),
                                     QStringLiteral("101000, г. Москва\r\nул. Мясницкая, д. 1\r\n"),
                                     QStringLiteral("(499)000-00-01"), QDate(1991, 2, 3));
        // Prices are bound as roubles in doubles; the store keeps them as ten-thousandths, so
        // 150.50 reads back as ShampooPrice.
        shampoo = f->addGood(QStringLiteral("Шампунь"), 150.50, true);
        bread = f->addGood(QStringLiteral("Хлеб"), 32.50, false);
        cream = f->addGood(QStringLiteral("Крем"), 289.00, true);

        // O1 holds 10 shampoo and 4 bread: 10 x 1505000 + 4 x 325000 = 16350000, of which 15050000
        // is taxed.
        o1 = f->addOrder(QDate(2025, 1, 1), ivanov);
        f->addLine(o1, shampoo, 10);
        f->addLine(o1, bread, 4);
        o2 = f->addOrder(QDate(2025, 3, 31), petrova);
        f->addLine(o2, cream, 2);
        // O3 falls one day before the first quarter of 2025; its 100 shampoo must never enter that
        // quarter's sums.
        o3 = f->addOrder(QDate(2024, 12, 31), ivanov);
        f->addLine(o3, shampoo, 100);
        // O4 falls one day after the quarter and holds only untaxed bread, which the second
        // quarter of 2025 sums on its own.
        o4 = f->addOrder(QDate(2025, 4, 1), alekseev);
        f->addLine(o4, bread, 100);
        // O5 has no lines, so totals, receipt and lines queries for it must come back without
        // rows.
        o5 = f->addOrder(QDate(2025, 2, 10), alekseev);
    }

    void cleanup() { f.reset(); }

    // 1. The distributors list, in key order and sorted by a clicked column.
    void distributorList()
    {
        // StoreFixture::lines joins the header's pieces into one statement, here the select plus
        // its order-by-key clause.
        auto r = f->query(StoreFixture::lines({sql::DistributorListSelect,
                                               sql::DistributorListOrderById}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_DISTRIBUTOR", "FIO", "ADDRESS", "BIRTHDAY", "PHONE"}));
        // Key order is write order: Ivanov, Petrova, Alekseev.
        QCOMPARE(column(r, 0), (QVariantList{ivanov, petrova, alekseev}));
        QCOMPARE(r.rows.at(0).at(2).toString(),
                 QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"));
        // The birthday comes back as ISO date text.
        QCOMPARE(r.rows.at(0).at(3).toString(), QStringLiteral("1970-01-15"));
        // A distributor without a phone.
        QCOMPARE(r.rows.at(1).at(4).toString(), QStringLiteral("<Нет телефона>"));

        // The line built for a descending FIO sort. Petrova, Ivanov, Alekseev is reverse
        // alphabetical order and differs from key order.
        const QString byFioDesc = DataSet::orderByLine(QStringLiteral("FIO"), true, false);
        // qPrintable turns the built QString into a char pointer that stays valid until this full
        // expression ends, so it can sit beside the header's constants.
        r = f->query(StoreFixture::lines({sql::DistributorListSelect, qPrintable(byFioDesc)}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(column(r, 0), (QVariantList{petrova, ivanov, alekseev}));
    }

    // 2. The goods list; sorting by price compares exact amounts.
    void goodList()
    {
        auto r = f->query(StoreFixture::lines({sql::GoodListSelect, sql::GoodListOrderById}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_GOOD", "GOOD_NAME", "PRICE", "NsP"}));
        QCOMPARE(r.rows.size(), 3);
        // PRICE is the exact integer in ten-thousandths. NsP holds 1 for a taxed good and 0 for an
        // untaxed one.
        QCOMPARE(r.rows.at(0), (QVariantList{shampoo, QStringLiteral("Шампунь"), ShampooPrice, 1}));
        QCOMPARE(r.rows.at(1), (QVariantList{bread, QStringLiteral("Хлеб"), BreadPrice, 0}));

        // Descending by price: 2890000 > 1505000 > 325000 gives cream, shampoo, bread. An integer
        // comparison cannot reorder these through rounding.
        const QString byPriceDesc = DataSet::orderByLine(QStringLiteral("PRICE"), true, false);
        r = f->query(StoreFixture::lines({sql::GoodListSelect, qPrintable(byPriceDesc)}));
        QCOMPARE(column(r, 0), (QVariantList{cream, shampoo, bread}));
    }

    // 3. The distributors of the order header dialog, by name.
    void orderEditDistributors()
    {
        const auto r = f->query(StoreFixture::lines({sql::OrderEditDistributorsSelect,
                                                     sql::OrderEditDistributorsOrder}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Sorted by name, Alekseev comes first, although he was written last.
        QCOMPARE(column(r, 1), (QVariantList{QStringLiteral("Алексеев Борис Олегович"),
                                             QStringLiteral("Иванов Иван Иванович"),
                                             QStringLiteral("Петрова Мария Сергеевна")}));
    }

    // 4. The orders list with the distributor and the lock date.
    void orderList()
    {
        // No order clause is added here, so rows.at(1) being O2 relies on the rows coming back in
        // key order.
        auto r = f->query(QString::fromUtf8(sql::OrderListSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"FIO", "ADDRESS", "PHONE", "DATE", "Lock", "ID_ORDER",
                                         "ID_DISTRIBUTOR"}));
        // All five orders are listed, O5 included, even though it has no lines.
        QCOMPARE(r.rows.size(), 5);
        QCOMPARE(r.rows.at(1), (QVariantList{QStringLiteral("Петрова Мария Сергеевна"),
                                             QStringLiteral("117292, г. Москва\r\nул. Вавилова, д. 57\r\n"),
                                             QStringLiteral("<Нет телефона>"),
                                             QStringLiteral("2025-03-31"),
                                             QStringLiteral("1899-12-30"), o2, petrova}));

        const QString byDateDesc = DataSet::orderByLine(QStringLiteral("DATE"), true, false);
        r = f->query(StoreFixture::lines({sql::OrderListSelect, qPrintable(byDateDesc)}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Descending by date: O4 2025-04-01, O2 03-31, O5 02-10, O1 01-01, O3 2024-12-31.
        QCOMPARE(column(r, 5), (QVariantList{o4, o2, o5, o1, o3}));
    }

    // 5. The lines of one order with the rate; the rate keeps its money type.
    void orderLines()
    {
        const QString sql = StoreFixture::lines({sql::OrderLineSelect, sql::OrderLineWhere});
        // The order key is bound by the name the header uses, :ID_ORDER.
        auto r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o1}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_ORDER_LINE", "ID_ORDER", "ID_GOOD", "QUANTITY", "Nsp_Val"}));
        QCOMPARE(r.rows.size(), 2);
        // mid(1) skips the line keys. 500 is the new store's rate in ten-thousandths, the 0.05 the
        // receipt multiplies by.
        QCOMPARE(r.rows.at(0).mid(1), (QVariantList{o1, shampoo, 10, 500}));
        QCOMPARE(r.rows.at(1).mid(1), (QVariantList{o1, bread, 4, 500}));
        // Only the declared type shows that the computed rate column is money; the value alone
        // reads as a plain integer.
        QCOMPARE(f->declaredColumns(sql).last(),
                 QStringLiteral("Nsp_Val:CURRENCY"));

        r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o5}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows.size(), 0);
    }

    // 6. The goods of the orders window, by name.
    void orderGoods()
    {
        // Cyrillic name order К < Х < Ш: cream, bread, shampoo.
        const auto r = f->query(StoreFixture::lines({sql::OrderGoodsSelect, sql::OrderGoodsOrder}));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Крем, Хлеб, Шампунь
        QCOMPARE(column(r, 0), (QVariantList{cream, bread, shampoo}));
    }

    // 7. An order's totals at the goods' current prices.
    void orderTotals()
    {
        const QString sql = StoreFixture::lines({sql::OrderTotalsSelect, sql::OrderTotalsFrom,
                                                 sql::OrderTotalsWhere, sql::OrderTotalsGroupBy});
        auto r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o1}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"QTY", "SUMM", "ID_ORDER"}));
        // QTY 10 + 4 = 14. SUMM 15050000 + 1300000 = 16350000.
        QCOMPARE(r.rows, (QList<QVariantList>{{14, 10 * ShampooPrice + 4 * BreadPrice, o1}}));

        // An order without lines gives no row.
        r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o5}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows.size(), 0);

        // A new price changes the total of the existing order.
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Хлеб"), 40.0, false, bread}),
                 QString());
        r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o1}});
        // The total is computed from the good's current price, not from a price kept with the
        // order: 15050000 + 4 x 400000 = 16650000. value(0) yields an invalid variant if no row
        // came back, so a missing row fails the comparison instead of crashing.
        QCOMPARE(r.rows.value(0).value(1), QVariant(10 * ShampooPrice + 4 * 400000));
    }

    // 8. The receipt's rows: line amount exact, line tax in roubles.
    void distributorCheck()
    {
        const QString sql = StoreFixture::lines({sql::CheckSelect, sql::CheckWhere});
        const auto r = f->query(sql, {{QStringLiteral(":ID_ORDER"), o1}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_ORDER", "DATE", "FIO", "ID_ORDER_LINE", "ID_GOOD",
                                         "GOOD_NAME", "QUANTITY", "PRICE", "SUMMA", "NsP_Sum",
                                         "ID_DISTRIBUTOR", "ADDRESS", "PHONE"}));
        QCOMPARE(r.rows.size(), 2);
        // The taxed shampoo line comes first and the untaxed bread line second.
        const QVariantList taxed = r.rows.at(0);
        QCOMPARE(taxed.at(0), QVariant(o1));
        QCOMPARE(taxed.at(1).toString(), QStringLiteral("2025-01-01"));
        QCOMPARE(taxed.at(2).toString(), QStringLiteral("Иванов Иван Иванович"));
        // Columns 4 to 8 are ID_GOOD, GOOD_NAME, QUANTITY, PRICE and SUMMA. SUMMA stays the exact
        // integer 10 x 1505000 = 15050000.
        QCOMPARE(taxed.mid(4, 5), (QVariantList{shampoo, QStringLiteral("Шампунь"), 10, ShampooPrice,
                                                10 * ShampooPrice}));
        // The line tax alone is a double in roubles, unlike the integer money columns beside it.
        QCOMPARE(taxed.at(9).typeId(), QMetaType::Double);
        QCOMPARE(taxed.at(9).toDouble(), 75.25);           // 1505.00 x 0.05
        QCOMPARE(taxed.at(10), QVariant(ivanov));
        QCOMPARE(taxed.at(12).toString(), QStringLiteral("(495)123-45-67"));
        const QVariantList untaxed = r.rows.at(1);
        // Bread's line amount is 4 x 325000 = 1300000.
        QCOMPARE(untaxed.at(8), QVariant(4 * BreadPrice));
        QCOMPARE(untaxed.at(9).typeId(), QMetaType::Double);
        // An untaxed line gives a tax of 0.0 of the same double type, not null.
        QCOMPARE(untaxed.at(9).toDouble(), 0.0);

        const auto none = f->query(sql, {{QStringLiteral(":ID_ORDER"), o5}});
        QCOMPARE(none.rows.size(), 0);
    }

    // 9 and 14. The setup row as a new store holds it.
    void setupRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("setup window") << QString::fromUtf8(sql::SetupSelect);
        // The payment order's statement is built from two pieces but must give the same columns
        // and row as the setup window.
        QTest::newRow("payment order") << StoreFixture::lines({sql::PaymentOrderSetupSelect,
                                                              sql::PaymentOrderSetupSecondLine});
    }
    void setupRow()
    {
        QFETCH(QString, sql);
        const auto r = f->query(sql);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"OurName", "OurINN", "OurBank", "OurBIK", "OurKorrSch",
                                         "OurRs", "OurFIO", "OurTel", "OurIMNS", "MNSINN", "MNSBank",
                                         "MNSBIK", "MNSKorrSch", "MNSRs", "MNSNAME", "NsP"}));
        QCOMPARE(r.rows.size(), 1);
        QVariantList expected;
        // Fifteen text fields that a new store leaves empty, followed by the default rate of 500.
        for (int i = 0; i < 15; ++i)
            expected << QString();
        expected << 500;
        QCOMPARE(r.rows.first(), expected);
    }

    // 10, 12 and 13. Advances oldest first, the latest one, one by key.
    void advanceQueries()
    {
        // Written out of date order; two on the same day (as an older store
        // may hold them).
        for (const auto &[date, sum] : QList<std::pair<QString, int>>{{"2025-02-01", 200000},
                                                                      {"2025-01-01", 100000},
                                                                      {"2025-02-01", 300000}}) {
            // Each advance is written straight with the given date and sum. Keys follow write
            // order: 1 for 2025-02-01 200000, 2 for 2025-01-01, 3 for the second 2025-02-01.
            const QString error = f->insertAdvanceUnchecked(date, sum);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        auto r = f->query(QString::fromUtf8(sql::AvansListSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_AVANS", "Data", "Month", "Year", "SUMMA"}));
        // Rows are ordered by date, then by key within a day: 2, 1, 3. Data, Month and Year each
        // carry the same date text.
        QCOMPARE(r.rows, (QList<QVariantList>{{2, "2025-01-01", "2025-01-01", "2025-01-01", 100000},
                                              {1, "2025-02-01", "2025-02-01", "2025-02-01", 200000},
                                              {3, "2025-02-01", "2025-02-01", "2025-02-01", 300000}}));

        r = f->query(QString::fromUtf8(sql::LatestAvansSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"Data", "SUMMA"}));
        // Of the two advances on 2025-02-01, the one with key 3 and 300000 is the latest.
        QCOMPARE(r.rows, (QList<QVariantList>{{"2025-02-01", 300000}}));

        // :ID_Avans 2 picks the advance written second, dated 2025-01-01.
        r = f->query(StoreFixture::lines({sql::PaymentOrderAvansSelect, sql::PaymentOrderAvansWhere}),
                     {{QStringLiteral(":ID_Avans"), 2}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"ID_AVANS", "Data", "SUMMA"}));
        QCOMPARE(r.rows, (QList<QVariantList>{{2, "2025-01-01", 100000}}));
    }

    // 12 without advances: no row.
    void latestAdvanceWithoutAdvances()
    {
        const auto r = f->query(QString::fromUtf8(sql::LatestAvansSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Without advances the statement yields no row at all, rather than a row of nulls.
        QCOMPARE(r.rows.size(), 0);
    }

    // 15. Quarters from the earliest order through the current quarter.
    void periods()
    {
        const auto r = f->query(QString::fromUtf8(sql::PeriodsSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"Period", "Start", "Finish"}));
        QVERIFY(!r.rows.isEmpty());
        // The earliest order is O3 on 2024-12-31, so the list starts at the fourth quarter of 2024
        // even though most orders fall in 2025.
        QCOMPARE(r.rows.first(), (QVariantList{QStringLiteral("4 квартал 2024 г."),
                                               QStringLiteral("2024-10-01"),
                                               QStringLiteral("2024-12-31")}));
        QCOMPARE(r.rows.at(1), (QVariantList{QStringLiteral("1 квартал 2025 г."),
                                             QStringLiteral("2025-01-01"),
                                             QStringLiteral("2025-03-31")}));
        const QDate today = QDate::currentDate();
        // Start of the current quarter: in May, (5 - 1) / 3 x 3 + 1 = 4 gives April 1. In December
        // it gives October 1.
        const QDate currentStart(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        QCOMPARE(r.rows.last().at(1).toString(), StoreFixture::iso(currentStart));
    }

    // 16. The firm's name with its INN and the rate in percent.
    void setupForReturn()
    {
        // exec binds positional ? parameters, while query binds the headers' named ones. NsP 550
        // is a rate of 5.5 %.
        auto e = f->exec(QStringLiteral("UPDATE SETUP SET OurName = ?, OurINN = ?, OurFIO = ?, "
                                        "OurTel = ?, OurIMNS = ?, NsP = ?"),
                         {QStringLiteral("ООО «Ромашка»"), QStringLiteral("7701234567"),
                          QStringLiteral("Соколова Н. В."), QStringLiteral("(495)987-65-43"),
                          QStringLiteral("7701"), 550});
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        const auto r = f->query(QString::fromUtf8(sql::ReturnSetupSelect));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // NspVal is the rate as percent text (550 shows as "5.5"). Name joins OurName and OurINN
        // with ", ИНН ".
        QCOMPARE(r.columns, (QStringList{"OurIMNS", "OURFIO", "OurTel", "Name", "NspVal"}));
        QCOMPARE(r.rows, (QList<QVariantList>{{QStringLiteral("7701"), QStringLiteral("Соколова Н. В."),
                                               QStringLiteral("(495)987-65-43"),
                                               QStringLiteral("ООО «Ромашка», ИНН 7701234567"),
                                               QStringLiteral("5.5")}}));
    }

    // 17. The advances of a period, both ends included; null without any.
    void periodAdvances_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QVariant>("avans");
        // 100000 on 2025-01-01 plus 250000 on 2025-03-31 gives 350000. The 999 and 777 written a
        // day outside each end would show in the sum if an end were dropped or widened.
        QTest::newRow("both ends included") << "2025-01-01" << "2025-03-31" << QVariant(350000);
        // Start equal to finish still takes that day's 250000.
        QTest::newRow("one day") << "2025-03-31" << "2025-03-31" << QVariant(250000);
        // A period without advances gives one row whose Avans is null, not 0.
        QTest::newRow("no advance") << "2023-01-01" << "2023-03-31" << QVariant();
    }
    void periodAdvances()
    {
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QVariant, avans);
        // Key fields first written here: 999 on 2024-12-31 and 777 on 2025-04-01 sit just outside
        // the first quarter of 2025.
        for (const auto &[date, sum] : QList<std::pair<QString, int>>{{"2024-12-31", 999},
                                                                      {"2025-01-01", 100000},
                                                                      {"2025-03-31", 250000},
                                                                      {"2025-04-01", 777}}) {
            const QString error = f->insertAdvanceUnchecked(date, sum);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const auto r = f->query(StoreFixture::lines({sql::ReturnAvansSelect, sql::ReturnAvansWhere}),
                                {{QStringLiteral(":start"), start}, {QStringLiteral(":Finish"), finish}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, QStringList{"Avans"});
        // The sum always yields exactly one row, whether or not any advance matches.
        QCOMPARE(r.rows.size(), 1);
        // Nullness is compared first; the value is compared only when a sum is expected.
        QCOMPARE(r.rows.first().first().isNull(), avans.isNull());
        if (!avans.isNull())
            QCOMPARE(r.rows.first().first(), avans);
    }

    // 18. The period's turnover split by the tax flag and the tax.
    void periodSums_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QVariantList>("sums");   // SumTotal, SumNoNsp, SumNspNsp, SumNsp
        // O1 (first day: 10 shampoo, 4 bread) and O2 (last day: 2 cream).
        const qint64 taxed = 10 * ShampooPrice + 2 * CreamPrice;
        QTest::newRow("both ends included")
            << "2025-01-01" << "2025-03-31"
            << QVariantList{taxed + 4 * BreadPrice, 4 * BreadPrice, taxed, taxed / 20};
        QTest::newRow("first day only")
            << "2025-01-01" << "2025-01-01"
            << QVariantList{10 * ShampooPrice + 4 * BreadPrice, 4 * BreadPrice, 10 * ShampooPrice,
                            10 * ShampooPrice / 20};
        QTest::newRow("untaxed only")
            << "2025-04-01" << "2025-06-30"
            << QVariantList{100 * BreadPrice, 100 * BreadPrice, 0, 0};
        QTest::newRow("no order") << "2023-01-01" << "2023-03-31"
                                  << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
    }
    void periodSums()
    {
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QVariantList, sums);
        const auto r = f->query(StoreFixture::lines({sql::ReturnNspSelect, sql::ReturnNspFrom,
                                                     sql::ReturnNspWhere}),
                                {{QStringLiteral(":Start"), start}, {QStringLiteral(":Finish"), finish}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, (QStringList{"SumTotal", "SumNoNsp", "SumNspNsp", "SumNsp"}));
        QCOMPARE(r.rows.size(), 1);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.rows.first().at(i).isNull(), sums.at(i).isNull());
            if (!sums.at(i).isNull()) {
                // Every sum, tax included, comes back as a 64-bit integer in ten-thousandths.
                QCOMPARE(r.rows.first().at(i).typeId(), QMetaType::LongLong);
                QCOMPARE(r.rows.first().at(i).toLongLong(), sums.at(i).toLongLong());
            }
        }
    }

    // 18 after a price change: past periods follow the current prices.
    void periodSumsFollowCurrentPrices()
    {
        // Cream goes from 289.00 to 300.00, stored as 3000000, after O2 was written.
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Крем"), 300.0, true, cream}),
                 QString());
        const auto r = f->query(StoreFixture::lines({sql::ReturnNspSelect, sql::ReturnNspFrom,
                                                     sql::ReturnNspWhere}),
                                {{QStringLiteral(":Start"), QStringLiteral("2025-01-01")},
                                 {QStringLiteral(":Finish"), QStringLiteral("2025-03-31")}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // 15050000 + 2 x 3000000 = 21050000, so the tax becomes 21050000 / 20 = 1052500.
        const qint64 taxed = 10 * ShampooPrice + 2 * 3000000;
        QCOMPARE(r.rows.value(0), (QVariantList{taxed + 4 * BreadPrice, 4 * BreadPrice, taxed,
                                                taxed / 20}));
    }

    // A line at both limits (100 000 units at 900 000 roubles, rate 100 %)
    // keeps every figure exact; a sum of enough such lines is the store's
    // error, never a wrong figure.
    void moneyLimits()
    {
        // 10000 ten-thousandths is a rate of 100 %, so the tax equals the taxed amount.
        f->setRate(10000);
        // 900000 roubles is stored as 9000000000.
        const int dear = f->addGood(QStringLiteral("Станок"), 900000.0, true);
        const int order = f->addOrder(QDate(2023, 5, 5), ivanov);
        // 100000 x 9000000000 = 900000000000000, which still fits a 64-bit integer.
        f->addLine(order, dear, 100000);
        const qint64 amount = 900000000000000LL;   // 9e10 roubles
        const QString totals = StoreFixture::lines({sql::OrderTotalsSelect, sql::OrderTotalsFrom,
                                                    sql::OrderTotalsWhere, sql::OrderTotalsGroupBy});
        const QString sums = StoreFixture::lines({sql::ReturnNspSelect, sql::ReturnNspFrom, sql::ReturnNspWhere});
        const QList<std::pair<QString, QVariant>> quarter{{QStringLiteral(":Start"), QStringLiteral("2023-04-01")},
                                                          {QStringLiteral(":Finish"), QStringLiteral("2023-06-30")}};

        auto r = f->query(totals, {{QStringLiteral(":ID_ORDER"), order}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows, (QList<QVariantList>{{100000, amount, order}}));
        r = f->query(sums, quarter);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows, (QList<QVariantList>{{amount, 0, amount, amount}}));
        r = f->query(QStringLiteral("SELECT SUMMA, typeof(SUMMA), NsP_Sum FROM V_Distributor_Check "
                                    "WHERE ID_ORDER = :ID_ORDER"), {{QStringLiteral(":ID_ORDER"), order}});
        // SUMMA stays an SQLite integer at this size. The tax comes back in roubles as the double
        // 9e10.
        QCOMPARE(r.rows, (QList<QVariantList>{{amount, QStringLiteral("integer"), 90000000000.0}}));

        // Adds 10250 more such lines. With 10251 lines of 9e14 each, the sum reaches about
        // 9.2259e18, past the 64-bit limit of 9223372036854775807. 10248 lines would still fit.
        QCOMPARE(f->exec(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 10250) SELECT ?, ?, 100000 FROM n"), {order, dear}).error,
                 QString());
        r = f->query(totals, {{QStringLiteral(":ID_ORDER"), order}});
        // SQLite's sum() stops with this error on an integer overflow, so no wrapped figure comes
        // back.
        QCOMPARE(r.error, QStringLiteral("integer overflow"));
        // The failed query gives no rows, only the error.
        QCOMPARE(r.rows, QList<QVariantList>());
        r = f->query(sums, quarter);
        QCOMPARE(r.error, QStringLiteral("integer overflow"));
        QCOMPARE(r.rows, QList<QVariantList>());
    }

    // 18's tax: per line, rounded half to even to four decimals, then summed.
    void periodTaxRounding_data()
    {
        QTest::addColumn<qint64>("rate");          // ten-thousandths
        QTest::addColumn<double>("price");         // roubles, as the goods dialog binds it
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<qint64>("tax");           // ten-thousandths
        // 10 x 150.50 = 1505.00 roubles, and 1505.00 x 0.05 = 75.25, stored as 752500.
        QTest::newRow("exact") << qint64(500) << 150.50 << QList<int>{10} << qint64(752500);
        // 3 x 150.50 = 451.50 roubles, and 451.50 x 0.055 = 24.8325, stored as 248325 with no
        // rounding needed.
        QTest::newRow("rate 5.5 %") << qint64(550) << 150.50 << QList<int>{3} << qint64(248325);
        // 0.001 x 0.05 = 0.00005: half, to the even 0.0000.
        QTest::newRow("half down to even") << qint64(500) << 0.001 << QList<int>{1} << qint64(0);
        // 3 x 0.001 x 0.05 = 0.00015: half, to the even 0.0002.
        QTest::newRow("half up to even") << qint64(500) << 0.001 << QList<int>{3} << qint64(2);
        // Two lines of 0.00005 each: 0 + 0, not a rounded 0.0001.
        QTest::newRow("rounded per line") << qint64(500) << 0.001 << QList<int>{1, 1} << qint64(0);
        // 10 x 0.0001 x 0.055 = 0.000055: above half.
        QTest::newRow("above half") << qint64(550) << 0.0001 << QList<int>{10} << qint64(1);
        // 0.0001 x 0.0001 = 0.00000001: below half.
        QTest::newRow("below half") << qint64(1) << 0.0001 << QList<int>{1} << qint64(0);
    }
    void periodTaxRounding()
    {
        QFETCH(qint64, rate);
        QFETCH(double, price);
        QFETCH(QList<int>, quantities);
        QFETCH(qint64, tax);
        // The rate is set before the good and its order are written. The 2022 quarter holds no
        // fixture order, so SumNsp comes only from these lines.
        f->setRate(rate);
        const int good = f->addGood(QStringLiteral("Мелочь"), price, true);
        const int order = f->addOrder(QDate(2022, 5, 5), ivanov);
        for (int q : quantities)
            f->addLine(order, good, q);
        const auto r = f->query(StoreFixture::lines({sql::ReturnNspSelect, sql::ReturnNspFrom,
                                                     sql::ReturnNspWhere}),
                                {{QStringLiteral(":Start"), QStringLiteral("2022-04-01")},
                                 {QStringLiteral(":Finish"), QStringLiteral("2022-06-30")}});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Column 3 is SumNsp, the period's tax in ten-thousandths.
        QCOMPARE(r.rows.value(0).value(3).toLongLong(), tax);
    }
};

TARVO_TEST_CORE_MAIN(TestStoreStatements)
#include "tst_store_statements.moc"
