// The stored procedures and the stored queries that compute: what each
// procedure writes (its refusals are in tst_store_refusals), the closed
// period, the advance cycle, the reporting quarters and the setup texts.
// Dates are relative to today, so the tests pass in any month.

#include "tests/common/TestMain.h"
#include "StoreFixture.h"
#include "StoredValueCases.h"

#include <QTest>

#include <memory>

namespace {

// The fixed start of every refusal that a closed period causes; each test appends the part that
// names the refused write.
const QString Closed = QStringLiteral("Период по месяц последнего аванса включительно закрыт: ");
// The Lock value these tests expect from V_ORDER while the store holds no advance: before the
// first Add_Avans, and again after the last advance is rolled back.
const QString DayZero = QStringLiteral("1899-12-30");

} // namespace

class TestStoreObjects : public QObject
{
    Q_OBJECT

private:
    // A new store for each test function and for each data row, built in init and dropped in
    // cleanup, so no test sees another test's rows.
    std::unique_ptr<StoreFixture> f;

    // Reads the closed-period boundary. DISTINCT folds the rows of V_ORDER to one when they all
    // carry the same Lock, and scalar takes the first value.
    QVariant lock() const { return f->scalar(QStringLiteral("SELECT DISTINCT Lock FROM V_ORDER")); }
    // The month next due an advance, with its amount in ten-thousandths of a rouble (75.25 reads
    // as 752500). When nothing is due, the result has no rows.
    StoreFixture::Result due() const { return f->query(QStringLiteral("select * from V_Get_new")); }

private slots:
    void init()
    {
        f = std::make_unique<StoreFixture>();
        // A fixture that could not build its store reports why here. Stopping at this point keeps
        // the test body from running without a store.
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    void distributorProcedures()
    {
        // The procedure takes the phone before the birthday, while the table stores the birthday
        // before the phone, as the row read back below shows.
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {QStringLiteral("Иванов Иван Иванович"),
                          QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"), QString(),
                          QStringLiteral("1970-01-15")}),
                 QString());
        auto r = f->query(QStringLiteral("SELECT * FROM DISTRIBUTOR"));
        // On an empty store the new row gets ID 1, and the empty phone argument is stored as the
        // placeholder text.
        QCOMPARE(r.rows, (QList<QVariantList>{{1, QStringLiteral("Иванов Иван Иванович"),
                                               QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"),
                                               QStringLiteral("1970-01-15"),
                                               QStringLiteral("<Нет телефона>")}}));

        // Distributor_Update takes the same four fields as the insert, with the ID last. Every
        // field changes, including the phone that was a placeholder.
        QCOMPARE(f->call(QStringLiteral("Distributor_Update"),
                         {QStringLiteral("Иванов И. И."), QStringLiteral("г. Тверь\r\n"),
                          QStringLiteral("(495)123-45-67"), QStringLiteral("1971-02-16"), 1}),
                 QString());
        r = f->query(QStringLiteral("SELECT * FROM DISTRIBUTOR"));
        QCOMPARE(r.rows, (QList<QVariantList>{{1, QStringLiteral("Иванов И. И."),
                                               QStringLiteral("г. Тверь\r\n"),
                                               QStringLiteral("1971-02-16"),
                                               QStringLiteral("(495)123-45-67")}}));

        QCOMPARE(f->call(QStringLiteral("Distributor_Delete"), {1}), QString());
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt(), 0);
    }

    // Texts are kept whole up to their limits.
    void textLimits()
    {
        // Fifty of one Cyrillic letter is the FIO column's declared TEXT(50) width. The address
        // uses 250 for its TEXT(250).
        const QString fio(50, QChar(0x0416));       // "Ж" x 50
        const QString address(250, QChar(0x0416));
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {fio, address, QString(50, QLatin1Char('5')), QStringLiteral("1970-01-15")}),
                 QString());
        // length counts characters, so the 50-digit phone coming back as 50 shows it was not cut.
        auto r = f->query(QStringLiteral("SELECT FIO, ADDRESS, length(PHONE) FROM DISTRIBUTOR"));
        QCOMPARE(r.rows, (QList<QVariantList>{{fio, address, 50}}));
        // The same 50-character text also fits a good's name.
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {fio, 1.0, false}), QString());
        QCOMPARE(f->scalar(QStringLiteral("SELECT GOOD_NAME FROM GOOD")).toString(), fio);
    }

    // P_PRICE in roubles (StoredValueCases.h), stored as an integer.
    void goodPrices_data()
    {
        // The price is a QVariant, so each case hands Good_Insert whatever value type the case
        // holds. stored is the integer PRICE expected back.
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<qint64>("stored");
        for (const PriceCase &c : goodPriceCases())
            QTest::newRow(c.name) << c.price << c.stored;
    }
    void goodPrices()
    {
        QFETCH(QVariant, price);
        QFETCH(qint64, stored);
        // The third argument sets NsP; true reads back as 1.
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {QStringLiteral("Товар"), price, true}), QString());
        auto r = f->query(QStringLiteral("SELECT PRICE, typeof(PRICE), NsP FROM GOOD"));
        QCOMPARE(r.rows, (QList<QVariantList>{{stored, QStringLiteral("integer"), 1}}));

        // Moving the price to 1.5 first makes the next update change PRICE. The final read
        // therefore proves that Good_Update wrote the case's price, rather than the insert's value
        // simply being left in place.
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), QStringLiteral("1.5"), false, 1}),
                 QString());
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), price, false, 1}), QString());
        r = f->query(QStringLiteral("SELECT PRICE, typeof(PRICE), NsP FROM GOOD"));
        // After the update PRICE is still an integer, and NsP false reads back as 0.
        QCOMPARE(r.rows, (QList<QVariantList>{{stored, QStringLiteral("integer"), 0}}));
    }

    // The last whole dates the program shows are stored as they are
    // (StoredValueCases.h).
    void dateLimits_data()
    {
        QTest::addColumn<QString>("date");
        for (const DateCase &c : dateLimitCases())
            QTest::newRow(c.name) << QString::fromLatin1(c.date);
    }
    // Each date goes both into a birthday and into an order date. The cross join of one
    // distributor and one order yields a single row holding both.
    void dateLimits()
    {
        QFETCH(QString, date);
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {QStringLiteral("Иванов"), QStringLiteral("адрес"), QString(), date}),
                 QString());
        // The order refers to distributor 1, which was just inserted into the empty store.
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {date, 1}), QString());
        QCOMPARE(f->query(QStringLiteral("SELECT BIRTHDAY, DATE FROM DISTRIBUTOR, [ORDER]")).rows,
                 (QList<QVariantList>{{date, date}}));
    }

    void goodDelete()
    {
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {QStringLiteral("Товар"), 1.0, true}), QString());
        QCOMPARE(f->call(QStringLiteral("Good_Delete"), {1}), QString());
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM GOOD")).toInt(), 0);
    }

    void orderProcedures()
    {
        const int d1 = f->addDistributor(QStringLiteral("Иванов"));
        const int d2 = f->addDistributor(QStringLiteral("Петров"));
        const int good = f->addGood(QStringLiteral("Товар"), 10.0, true);
        // Order_Insert takes the date first and then the distributor. On an empty store the two
        // orders get IDs 1 and 2, which the lines below use directly.
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {QStringLiteral("2025-05-06"), d1}), QString());
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {QStringLiteral("2025-05-07"), d1}), QString());
        // Two lines, with quantities 3 and 4, belong to order 1; the line with quantity 5 belongs
        // to order 2.
        f->addLine(1, good, 3);
        f->addLine(1, good, 4);
        f->addLine(2, good, 5);

        // Order_Update takes the date, then the distributor, then the order ID. Order 1 changes
        // both its date and its distributor, while order 2 is left untouched.
        QCOMPARE(f->call(QStringLiteral("Order_Update"), {QStringLiteral("2025-06-01"), d2, 1}), QString());
        auto r = f->query(QStringLiteral("SELECT * FROM [ORDER] ORDER BY ID_ORDER"));
        QCOMPARE(r.rows, (QList<QVariantList>{{1, QStringLiteral("2025-06-01"), d2},
                                              {2, QStringLiteral("2025-05-07"), d1}}));

        // The order goes together with its lines; the other order keeps its own.
        QCOMPARE(f->call(QStringLiteral("Order_Delete"), {1}), QString());
        r = f->query(QStringLiteral("SELECT ID_ORDER, QUANTITY FROM ORDER_LINE"));
        QCOMPARE(r.rows, (QList<QVariantList>{{2, 5}}));
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM [ORDER]")).toInt(), 1);
    }

    // Lock: an order dated on the lock day is open, the day before is closed.
    void lockBoundary()
    {
        const int d = f->addDistributor(QStringLiteral("Иванов"));
        const int good = f->addGood(QStringLiteral("Шампунь"), 150.50, true);
        // A single taxed line three months back gives Add_Avans a month to accrue.
        f->addLine(f->addOrder(StoreFixture::monthStart(-3).addDays(20), d), good, 1);
        QCOMPARE(lock().toString(), DayZero);
        // Accruing the month three back moves Lock to the first day of the following month,
        // monthStart(-2).
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        const QDate lockDay = StoreFixture::monthStart(-2);
        QCOMPARE(lock().toString(), StoreFixture::iso(lockDay));

        // addOrder returns the new ID, which is positive when the insert was accepted. An order
        // dated on the lock day itself still goes in.
        const int open = f->addOrder(lockDay, d);
        QVERIFY(open > 0);
        QVERIFY(f->addLine(open, good, 2) > 0);
        // An open order may be moved to a later date.
        QCOMPARE(f->call(QStringLiteral("Order_Update"), {StoreFixture::iso(lockDay.addDays(1)), d, open}),
                 QString());
        // A new order one day before Lock falls inside the closed period and is refused with the
        // closed-period prefix.
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {StoreFixture::iso(lockDay.addDays(-1)), d}),
                 Closed + "заказ с такой датой добавить нельзя");
    }

    // Accrue, Lock moves, roll back, Lock moves back; amounts at current prices.
    void advanceCycle()
    {
        const int d = f->addDistributor(QStringLiteral("Иванов"));
        const int shampoo = f->addGood(QStringLiteral("Шампунь"), 150.50, true);
        const int bread = f->addGood(QStringLiteral("Хлеб"), 32.50, false);
        // At the 5 % rate one pin is taxed 0.00005 and three pins 0.00015, below and above the
        // half step of the fourth decimal. The per-line rounding therefore shows in the sums
        // below.
        const int pin = f->addGood(QStringLiteral("Булавка"), 0.001, true);
        // Three months back: 10 shampoo (tax 75.25) and bread.
        const int m3 = f->addOrder(StoreFixture::monthStart(-3).addDays(9), d);
        f->addLine(m3, shampoo, 10);
        f->addLine(m3, bread, 5);
        // Two months back: untaxed goods only, never due.
        f->addLine(f->addOrder(StoreFixture::monthStart(-2).addDays(1), d), bread, 7);
        // Last month, first and last day: 3 shampoo (22.575) and pins
        // (0.00005 -> 0, 0.00015 -> 0.0002).
        const int m1 = f->addOrder(StoreFixture::monthStart(-1), d);
        f->addLine(m1, shampoo, 3);
        f->addLine(m1, pin, 1);
        f->addLine(f->addOrder(StoreFixture::monthStart(0).addDays(-1), d), pin, 3);
        // This month has not ended: never due yet.
        f->addLine(f->addOrder(QDate::currentDate(), d), shampoo, 1);

        const QString m3Start = StoreFixture::iso(StoreFixture::monthStart(-3));
        const QString m1Start = StoreFixture::iso(StoreFixture::monthStart(-1));
        QCOMPARE(lock().toString(), DayZero);
        // Ten shampoos at 150.50 make 1505.00, and 5 % of that is 75.25, kept as 752500. The bread
        // line adds nothing, because bread is untaxed.
        QCOMPARE(due().rows, (QList<QVariantList>{{m3Start, 752500}}));

        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        // The first advance gets ID 1. Its Data, Month and Year columns all carry the start of the
        // accrued month.
        QCOMPARE(f->query(QStringLiteral("select * from V_AVANS")).rows,
                 (QList<QVariantList>{{1, m3Start, m3Start, m3Start, 752500}}));
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows,
                 (QList<QVariantList>{{m3Start, 752500}}));
        // Lock moves to the day after the accrued month.
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-2)));
        // The month two back holds bread only and is skipped. Last month gives 3 × 150.50 × 5 % =
        // 22.575 → 225750, plus 0 and 2 for the two pin lines, so 225752.
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 225752}}));

        // A new price changes the amount due.
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Шампунь"), 200.0, true, shampoo}),
                 QString());
        // At 200.00 the shampoo tax becomes 3 × 200 × 5 % = 30.00 → 300000. With the pins' 2
        // unchanged, the amount is 300002.
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 300002}}));
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        // The earlier advance keeps the amount it was written with; only the new advance uses the
        // new price.
        QCOMPARE(f->query(QStringLiteral("select SUMMA from V_AVANS")).rows,
                 (QList<QVariantList>{{752500}, {300002}}));
        // Last month is now accrued, so Lock moves to the start of this month. Today's order is
        // not due, because this month has not ended.
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(0)));
        QCOMPARE(due().rows.size(), 0);
        // A plain INSERT that goes around the procedures is held to the same closed period.
        QCOMPARE(f->exec(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                        "VALUES (?, ?, ?)"), {m1, bread, 1}).error,
                 Closed + "строку заказа этого периода добавить нельзя");

        // Roll back: last month opens again and is due again.
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        // Rolling back removes only the latest advance, and Lock returns to the month after the
        // remaining one.
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-2)));
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 300002}}));
        // The second rollback removes the last advance, which brings back the zero Lock and the
        // three-month-old month as due.
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(lock().toString(), DayZero);
        // With no advance left, the old-advance view is empty.
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows.size(), 0);
        // Ten shampoos at the new price of 200.00: tax 100.00.
        QCOMPARE(due().rows, (QList<QVariantList>{{m3Start, 1000000}}));

        // The snapshot is taken while no advance exists, so comparing it afterwards proves that
        // the refused rollback wrote nothing.
        const QString before = f->snapshot();
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QStringLiteral("Откатывать нечего: нет ни одного аванса"));
        QCOMPARE(f->snapshot(), before);
    }

    // Of two advances on the same day (an older store may hold them) the
    // later written is the latest.
    void rollBackLatestOfSameDay()
    {
        // The sum 100 is dated February, and 200 and 300 both fall on 1 March. They are written in
        // that order without the procedure's checks, so they get IDs 1, 2 and 3.
        for (int sum : {100, 200, 300}) {
            const QString date = sum == 100 ? QStringLiteral("2025-02-01") : QStringLiteral("2025-03-01");
            QCOMPARE(f->insertAdvanceUnchecked(date, sum), QString());
        }
        // Of the two March advances, V_Get_Old shows the one written later.
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows,
                 (QList<QVariantList>{{QStringLiteral("2025-03-01"), 300}}));
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        // The rollback removes ID 3, so both earlier advances remain.
        QCOMPARE(f->query(QStringLiteral("SELECT ID_AVANS FROM AVANS ORDER BY ID_AVANS")).rows,
                 (QList<QVariantList>{{1}, {2}}));
    }

    // The reporting quarters (StoredValueCases.h).
    void periods_data()
    {
        QTest::addColumn<QString>("orderDate");     // empty: no order
        QTest::addColumn<QString>("advanceDate");   // empty: no advance
        QTest::addColumn<QDate>("firstStart");      // invalid: the current quarter
        for (const PeriodCase &c : periodCases())
            QTest::newRow(c.name) << QString::fromLatin1(c.orderDate) << QString::fromLatin1(c.advanceDate)
                                  << c.firstStart;
    }
    void periods()
    {
        QFETCH(QString, orderDate);
        QFETCH(QString, advanceDate);
        QFETCH(QDate, firstStart);
        // Each case adds an order, an advance, both or neither. firstStart says where the expected
        // list of quarters begins.
        if (!orderDate.isEmpty())
            f->addOrder(QDate::fromString(orderDate, Qt::ISODate), f->addDistributor(QStringLiteral("Иванов")));
        if (!advanceDate.isEmpty())
            QCOMPARE(f->insertAdvanceUnchecked(advanceDate, 1), QString());

        const QDate today = QDate::currentDate();
        // This is the start of the quarter holding today. For August, (8 - 1) / 3 * 3 + 1 = 7,
        // which gives 1 July.
        const QDate current(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        QList<QVariantList> expected;
        // The expected list has one row per quarter, three months apart, from firstStart up to and
        // including the current quarter.
        for (QDate start = firstStart.isValid() ? firstStart : current; start <= current;
             start = start.addMonths(3)) {
            // The quarter number comes from the start month: July gives (7 + 2) / 3 = 3. The
            // finish is the day before the next quarter starts, so 1 July gives 30 September.
            expected << QVariantList{QStringLiteral("%1 квартал %2 г.").arg((start.month() + 2) / 3).arg(start.year()),
                                     StoreFixture::iso(start),
                                     StoreFixture::iso(start.addMonths(3).addDays(-1))};
        }
        const auto r = f->query(QStringLiteral("select * from V_Periods"));
        // An error in the view is shown as such, rather than only as a mismatch of rows.
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows, expected);
    }

    // The rate in percent in its shortest decimal form (StoredValueCases.h).
    void setupRateText_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("text");
        for (const RateTextCase &c : rateTextCases())
            QTest::newRow(c.name) << c.rate << QString::fromLatin1(c.text);
    }
    void setupRateText()
    {
        QFETCH(qint64, rate);
        QFETCH(QString, text);
        // The case's integer rate is written into the store, and NspVal is the text V_Setup
        // derives from it.
        f->setRate(rate);
        QCOMPARE(f->scalar(QStringLiteral("SELECT NspVal FROM V_Setup")).toString(), text);
    }

    void setupNameOfNewStore()
    {
        // On a new store the first three columns are empty, Name reads as shown, and the rate text
        // is 5.
        QCOMPARE(f->query(QStringLiteral("select * from V_Setup")).rows,
                 (QList<QVariantList>{{QString(), QString(), QString(), QStringLiteral(", ИНН "),
                                       QStringLiteral("5")}}));
    }
};

TARVO_TEST_CORE_MAIN(TestStoreObjects)
#include "tst_store_objects.moc"
