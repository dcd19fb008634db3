// The stored procedures and the stored queries that compute: what each
// procedure writes, every refusal (which must leave the data as it was), the
// closed period, the advance cycle, the reporting quarters and the setup
// texts. Dates are relative to today, so the tests pass in any month.

#include "StoreFixture.h"

#include <QTest>

#include <memory>

namespace {

const QString Closed = QStringLiteral("Период по месяц последнего аванса включительно закрыт: ");
const QString DayZero = QStringLiteral("1899-12-30");

QString procedure(const QString &name, int parameters)
{
    QStringList marks;
    for (int i = 0; i < parameters; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(',')));
}

} // namespace

class TestStoreObjects : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> f;

    QVariant lock() const { return f->scalar(QStringLiteral("SELECT DISTINCT Lock FROM V_ORDER")); }
    StoreFixture::Result due() const { return f->query(QStringLiteral("select * from V_Get_new")); }

private slots:
    void init()
    {
        f = std::make_unique<StoreFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    void distributorProcedures()
    {
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {QStringLiteral("Иванов Иван Иванович"),
                          QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"), QString(),
                          QStringLiteral("1970-01-15")}),
                 QString());
        auto r = f->query(QStringLiteral("SELECT * FROM DISTRIBUTOR"));
        QCOMPARE(r.rows, (QList<QVariantList>{{1, QStringLiteral("Иванов Иван Иванович"),
                                               QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"),
                                               QStringLiteral("1970-01-15"),
                                               QStringLiteral("<Нет телефона>")}}));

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
        const QString fio(50, QChar(0x0416));       // "Ж" x 50
        const QString address(250, QChar(0x0416));
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {fio, address, QString(50, QLatin1Char('5')), QStringLiteral("1970-01-15")}),
                 QString());
        auto r = f->query(QStringLiteral("SELECT FIO, ADDRESS, length(PHONE) FROM DISTRIBUTOR"));
        QCOMPARE(r.rows, (QList<QVariantList>{{fio, address, 50}}));
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {fio, 1.0, false}), QString());
        QCOMPARE(f->scalar(QStringLiteral("SELECT GOOD_NAME FROM GOOD")).toString(), fio);
    }

    // P_PRICE in roubles: exact decimal text as the program binds it, or a
    // number as the stock shell passes a literal; stored as ten-thousandths
    // exactly, up to the limit of 900 000 roubles.
    void goodPrices_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("text 150.5") << QVariant("150.5") << qint64(1505000);
        QTest::newRow("text 12.50000") << QVariant("12.50000") << qint64(125000);
        QTest::newRow("text .5") << QVariant(".5") << qint64(5000);
        QTest::newRow("text 0.0001") << QVariant("0.0001") << qint64(1);
        QTest::newRow("text at the limit") << QVariant("900000") << qint64(9000000000);
        QTest::newRow("text below the limit") << QVariant("899999.9999") << qint64(8999999999);
        QTest::newRow("text 007.25") << QVariant("007.25") << qint64(72500);
        QTest::newRow("real 150.5") << QVariant(150.5) << qint64(1505000);
        QTest::newRow("real 0.1") << QVariant(0.1) << qint64(1000);
        QTest::newRow("real 89.99") << QVariant(89.99) << qint64(899900);
        QTest::newRow("real 0.0001") << QVariant(0.0001) << qint64(1);
        QTest::newRow("real 123456.7891") << QVariant(123456.7891) << qint64(1234567891);
        QTest::newRow("real below the limit") << QVariant(899999.9999) << qint64(8999999999);
        QTest::newRow("integer 150") << QVariant(150) << qint64(1500000);
        QTest::newRow("integer at the limit") << QVariant(900000) << qint64(9000000000);
        QTest::newRow("zero") << QVariant(0.0) << qint64(0);
    }
    void goodPrices()
    {
        QFETCH(QVariant, price);
        QFETCH(qint64, stored);
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {QStringLiteral("Товар"), price, true}), QString());
        auto r = f->query(QStringLiteral("SELECT PRICE, typeof(PRICE), NsP FROM GOOD"));
        QCOMPARE(r.rows, (QList<QVariantList>{{stored, QStringLiteral("integer"), 1}}));

        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), QStringLiteral("1.5"), false, 1}),
                 QString());
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), price, false, 1}), QString());
        r = f->query(QStringLiteral("SELECT PRICE, typeof(PRICE), NsP FROM GOOD"));
        QCOMPARE(r.rows, (QList<QVariantList>{{stored, QStringLiteral("integer"), 0}}));
    }

    // The last whole dates the program shows are stored as they are.
    void dateLimits_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("first") << "1900-01-01";
        QTest::newRow("last") << "9999-12-31";
        QTest::newRow("leap day") << "2024-02-29";
    }
    void dateLimits()
    {
        QFETCH(QString, date);
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {QStringLiteral("Иванов"), QStringLiteral("адрес"), QString(), date}),
                 QString());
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
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {QStringLiteral("2025-05-06"), d1}), QString());
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {QStringLiteral("2025-05-07"), d1}), QString());
        f->addLine(1, good, 3);
        f->addLine(1, good, 4);
        f->addLine(2, good, 5);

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

    // Every refusal names its cause and leaves the store file byte for byte
    // as it was. The fixture: distributor 1 with orders, distributor 2
    // without; good 1 (taxed, on lines), good 2 unused; order 1 with line 1
    // three months back and order 3 with line 3 two months back, both months
    // advanced (advances 1 and 2) and closed; order 2 with line 2 dated today.
    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("message");

        const QString today = StoreFixture::iso(QDate::currentDate());
        const QString lastClosedDay = StoreFixture::iso(StoreFixture::monthStart(-2).addDays(-1));
        const QString closedMonth = StoreFixture::iso(StoreFixture::monthStart(-3));
        const QString fio51(51, QChar(0x042F));
        const QString distInsert = procedure(QStringLiteral("Distributor_Insert"), 4);
        const QString distUpdate = procedure(QStringLiteral("Distributor_Update"), 5);
        const QString goodInsert = procedure(QStringLiteral("Good_Insert"), 3);
        const QString goodUpdate = procedure(QStringLiteral("Good_Update"), 4);
        const QString orderUpdate = procedure(QStringLiteral("Order_Update"), 3);
        const QString lineInsert = QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                                  "VALUES (?, ?, ?)");
        const QVariant null;

        // Distributors.
        QTest::newRow("FIO too long") << distInsert << QVariantList{fio51, "адрес", "", "1970-01-15"}
                                      << "Поле «ФИО» длиннее 50 символов";
        QTest::newRow("FIO empty") << distInsert << QVariantList{" ", "адрес", "", "1970-01-15"}
                                   << "Не указано ФИО дистрибьютора";
        QTest::newRow("FIO null") << distInsert << QVariantList{null, "адрес", "", "1970-01-15"}
                                  << "Не указано ФИО дистрибьютора";
        QTest::newRow("address too long")
            << distInsert << QVariantList{"Иванов", QString(251, QLatin1Char('a')), "", "1970-01-15"}
            << "Поле «Адрес» длиннее 250 символов";
        QTest::newRow("phone too long")
            << distInsert << QVariantList{"Иванов", "адрес", QString(51, QLatin1Char('1')), "1970-01-15"}
            << "Поле «Телефон» длиннее 50 символов";
        QTest::newRow("birthday no such day") << distInsert << QVariantList{"Иванов", "адрес", "", "2025-02-29"}
                                              << "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД";
        QTest::newRow("birthday not ISO") << distInsert << QVariantList{"Иванов", "адрес", "", "15.01.1970"}
                                          << "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД";
        QTest::newRow("update unknown distributor")
            << distUpdate << QVariantList{"Иванов", "адрес", "", "1970-01-15", 99}
            << "Дистрибьютор с таким кодом не найден";
        QTest::newRow("update FIO too long")
            << distUpdate << QVariantList{fio51, "адрес", "", "1970-01-15", 2}
            << "Поле «ФИО» длиннее 50 символов";
        QTest::newRow("delete distributor with orders")
            << procedure(QStringLiteral("Distributor_Delete"), 1) << QVariantList{1}
            << "Нельзя удалить дистрибьютора: у него есть заказы";
        QTest::newRow("delete distributor with orders directly")
            << QStringLiteral("DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = ?") << QVariantList{1}
            << "Нельзя удалить дистрибьютора: у него есть заказы";
        QTest::newRow("delete unknown distributor")
            << procedure(QStringLiteral("Distributor_Delete"), 1) << QVariantList{99}
            << "Дистрибьютор с таким кодом не найден";

        // Goods.
        QTest::newRow("good name too long") << goodInsert << QVariantList{fio51, 1.0, true}
                                            << "Поле «Наименование товара» длиннее 50 символов";
        QTest::newRow("good name empty") << goodInsert << QVariantList{"", 1.0, true}
                                         << "Не указано наименование товара";
        QTest::newRow("negative price") << goodInsert << QVariantList{"Товар", -0.01, true}
                                        << "Цена товара не может быть отрицательной";
        QTest::newRow("no price") << goodInsert << QVariantList{"Товар", null, true}
                                  << "Не указана цена товара";
        QTest::newRow("price not a number") << goodInsert << QVariantList{"Товар", "abc", true}
                                            << "Цена товара должна быть числом";
        QTest::newRow("price too large") << goodInsert << QVariantList{"Товар", 1e15, true}
                                         << "Цена товара не может превышать 900 000 руб.";
        QTest::newRow("tax flag 2") << goodInsert << QVariantList{"Товар", 1.0, 2}
                                    << "Признак «Облагается НсП» должен быть 0 или 1";
        QTest::newRow("tax flag null") << goodInsert << QVariantList{"Товар", 1.0, null}
                                       << "Признак «Облагается НсП» должен быть 0 или 1";
        QTest::newRow("update unknown good") << goodUpdate << QVariantList{"Товар", 1.0, true, 99}
                                             << "Товар с таким кодом не найден";
        QTest::newRow("update negative price") << goodUpdate << QVariantList{"Товар", -1.0, true, 2}
                                               << "Цена товара не может быть отрицательной";
        QTest::newRow("price written as a fraction")
            << QStringLiteral("UPDATE GOOD SET PRICE = ? WHERE ID_GOOD = 2") << QVariantList{12.5}
            << "Цена товара должна быть целым числом десятитысячных долей рубля";
        QTest::newRow("delete good on lines") << procedure(QStringLiteral("Good_Delete"), 1)
                                              << QVariantList{1}
                                              << "Нельзя удалить товар: на него ссылаются строки заказов";
        QTest::newRow("delete good on lines directly")
            << QStringLiteral("DELETE FROM GOOD WHERE ID_GOOD = ?") << QVariantList{1}
            << "Нельзя удалить товар: на него ссылаются строки заказов";
        QTest::newRow("good key changed") << QStringLiteral("UPDATE GOOD SET ID_GOOD = 7 WHERE ID_GOOD = ?")
                                          << QVariantList{2} << "Код товара не изменяется";

        // Orders and the closed period (Lock is the first day of two months back).
        QTest::newRow("insert order in closed period")
            << procedure(QStringLiteral("Order_Insert"), 2) << QVariantList{lastClosedDay, 1}
            << Closed + "заказ с такой датой добавить нельзя";
        QTest::newRow("insert order unknown distributor")
            << procedure(QStringLiteral("Order_Insert"), 2) << QVariantList{today, 99}
            << "Дистрибьютор заказа не найден";
        QTest::newRow("insert order not a date")
            << procedure(QStringLiteral("Order_Insert"), 2) << QVariantList{"31.12.2025", 1}
            << "Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД";
        QTest::newRow("insert order without date")
            << procedure(QStringLiteral("Order_Insert"), 2) << QVariantList{null, 1}
            << "Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД";
        QTest::newRow("change closed order") << orderUpdate << QVariantList{today, 2, 1}
                                             << Closed + "заказ этого периода изменить нельзя";
        QTest::newRow("move order into closed period") << orderUpdate << QVariantList{closedMonth, 1, 2}
                                                       << Closed + "заказ нельзя перенести в этот период";
        QTest::newRow("update unknown order") << orderUpdate << QVariantList{today, 1, 99}
                                              << "Заказ с таким номером не найден";
        QTest::newRow("update order unknown distributor") << orderUpdate << QVariantList{today, 99, 2}
                                                          << "Дистрибьютор заказа не найден";
        QTest::newRow("delete closed order") << procedure(QStringLiteral("Order_Delete"), 1)
                                             << QVariantList{1}
                                             << Closed + "заказ этого периода удалить нельзя";
        QTest::newRow("delete closed order directly")
            << QStringLiteral("DELETE FROM [ORDER] WHERE ID_ORDER = ?") << QVariantList{1}
            << Closed + "заказ этого периода удалить нельзя";
        QTest::newRow("delete unknown order") << procedure(QStringLiteral("Order_Delete"), 1)
                                              << QVariantList{99} << "Заказ с таким номером не найден";

        // Order lines, written directly as the orders window writes them.
        QTest::newRow("line into closed order") << lineInsert << QVariantList{1, 2, 1}
                                                << Closed + "строку заказа этого периода добавить нельзя";
        QTest::newRow("line of closed order changed")
            << QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = ? WHERE ID_ORDER_LINE = 1")
            << QVariantList{5} << Closed + "строку заказа этого периода изменить нельзя";
        QTest::newRow("line moved into closed order")
            << QStringLiteral("UPDATE ORDER_LINE SET ID_ORDER = ? WHERE ID_ORDER_LINE = 2")
            << QVariantList{1} << Closed + "строку нельзя перенести в заказ этого периода";
        QTest::newRow("line of closed order deleted")
            << QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = ?") << QVariantList{1}
            << Closed + "строку заказа этого периода удалить нельзя";
        QTest::newRow("line unknown good") << lineInsert << QVariantList{2, 99, 1} << "Товар строки не найден";
        QTest::newRow("line without good") << lineInsert << QVariantList{2, null, 1} << "Товар строки не найден";
        QTest::newRow("line unknown order") << lineInsert << QVariantList{99, 1, 1} << "Заказ строки не найден";
        QTest::newRow("line negative quantity") << lineInsert << QVariantList{2, 1, -1}
                                                << "Количество не может быть отрицательным";
        QTest::newRow("line without quantity") << lineInsert << QVariantList{2, 1, null}
                                               << "Не указано количество";
        QTest::newRow("line fractional quantity") << lineInsert << QVariantList{2, 1, 1.5}
                                                  << "Количество должно быть целым числом";
        QTest::newRow("line quantity beyond 32 bits") << lineInsert << QVariantList{2, 1, qint64(1) << 31}
                                                      << "Количество не может превышать 100 000";
        QTest::newRow("line changed to unknown good")
            << QStringLiteral("UPDATE ORDER_LINE SET ID_GOOD = ? WHERE ID_ORDER_LINE = 2")
            << QVariantList{99} << "Товар строки не найден";

        // The single setup row.
        QTest::newRow("second setup row") << QStringLiteral("INSERT INTO SETUP (NsP) VALUES (?)")
                                          << QVariantList{500}
                                          << "Настройки хранятся в одной строке SETUP: вторую строку добавить нельзя";
        QTest::newRow("setup row deleted") << QStringLiteral("DELETE FROM SETUP WHERE NsP = ?")
                                           << QVariantList{500} << "Строку настроек SETUP удалить нельзя";
        QTest::newRow("negative rate") << QStringLiteral("UPDATE SETUP SET NsP = ?") << QVariantList{-1}
                                       << "Ставка НсП должна быть от 0 до 1";
        QTest::newRow("rate above 1") << QStringLiteral("UPDATE SETUP SET NsP = ?") << QVariantList{10001}
                                      << "Ставка НсП должна быть от 0 до 1";
        QTest::newRow("no rate") << QStringLiteral("UPDATE SETUP SET NsP = ?") << QVariantList{null}
                                 << "Не указана ставка НсП";
        QTest::newRow("rate as a fraction") << QStringLiteral("UPDATE SETUP SET NsP = ?") << QVariantList{0.05}
                                            << "Ставка НсП должна быть целым числом десятитысячных долей";
        QTest::newRow("firm name too long") << QStringLiteral("UPDATE SETUP SET OurName = ?")
                                            << QVariantList{fio51}
                                            << "Поле «Наши реквизиты: Наименование» длиннее 50 символов";
        QTest::newRow("inspectorate name too long") << QStringLiteral("UPDATE SETUP SET MNSNAME = ?")
                                                    << QVariantList{fio51}
                                                    << "Поле «Реквизиты МНС: Наименование» длиннее 50 символов";

        // Advances.
        QTest::newRow("nothing due") << QStringLiteral("INSERT INTO Add_Avans DEFAULT VALUES")
                                     << QVariantList{}
                                     << "Начислять нечего: нет завершившегося месяца после последнего "
                                        "аванса с заказами облагаемых НсП товаров";
        QTest::newRow("advance amount as a fraction")
            << QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)") << QVariantList{today, 1.5}
            << "Сумма аванса должна быть целым числом десятитысячных долей рубля";
        QTest::newRow("advance date not a date")
            << QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)") << QVariantList{"2025-13-01", 1}
            << "Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД";

        // Dates the program cannot show, in every date column.
        const QString orderInsert = procedure(QStringLiteral("Order_Insert"), 2);
        const QString dateRange = QStringLiteral("Дата заказа должна быть от 01.01.1900 до 31.12.9999");
        QTest::newRow("order dated year 0000") << orderInsert << QVariantList{"0000-01-01", 1} << dateRange;
        QTest::newRow("order dated before 1900") << orderInsert << QVariantList{"1899-12-31", 1} << dateRange;
        QTest::newRow("order moved to year 0000") << orderUpdate << QVariantList{"0000-01-01", 1, 2} << dateRange;
        QTest::newRow("birthday year 0000") << distInsert << QVariantList{"Иванов", "адрес", "", "0000-01-01"}
                                            << "Дата рождения должна быть от 01.01.1900 до 31.12.9999";

        // One stored form of a date: the program writes no time of day, and
        // the period filters compare text.
        const QString orderForm = QStringLiteral("Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД");
        QTest::newRow("order date with a time") << orderInsert << QVariantList{today + " 00:00:00", 1} << orderForm;
        QTest::newRow("order date with T") << orderInsert << QVariantList{today + "T00:00:00", 1} << orderForm;
        QTest::newRow("order date as a day number") << orderInsert << QVariantList{46000.0, 1} << orderForm;
        QTest::newRow("order moved to a date with a time") << orderUpdate
                                                           << QVariantList{today + " 00:00:00", 1, 2} << orderForm;
        QTest::newRow("birthday with a time")
            << distInsert << QVariantList{"Иванов", "адрес", "", "1970-01-15 00:00:00"}
            << "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД";
        QTest::newRow("advance date with a time")
            << QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)")
            << QVariantList{StoreFixture::iso(StoreFixture::monthStart(-1)) + " 00:00:00", 1}
            << "Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД";

        // The procedures without parameters take none, not even a NULL.
        QTest::newRow("Add_Avans with an argument") << QStringLiteral("INSERT INTO Add_Avans VALUES (?)")
                                                    << QVariantList{1}
                                                    << "Процедура Add_Avans вызывается без параметров";
        QTest::newRow("Add_Avans with NULL") << QStringLiteral("INSERT INTO Add_Avans VALUES (?)")
                                             << QVariantList{null}
                                             << "Процедура Add_Avans вызывается без параметров";
        QTest::newRow("DElete_Avans with an argument") << QStringLiteral("INSERT INTO DElete_Avans VALUES (?)")
                                                       << QVariantList{1}
                                                       << "Процедура DElete_Avans вызывается без параметров";
        QTest::newRow("DElete_Avans with NULL") << QStringLiteral("INSERT INTO DElete_Avans VALUES (?)")
                                                << QVariantList{null}
                                                << "Процедура DElete_Avans вызывается без параметров";

        // Money limits: a line's amount and its tax product stay exact.
        const QString priceLimit = QStringLiteral("Цена товара не может превышать 900 000 руб.");
        QTest::newRow("price text above the limit") << goodInsert << QVariantList{"Товар", "900000.0001", true}
                                                    << priceLimit;
        QTest::newRow("price real above the limit") << goodInsert << QVariantList{"Товар", 900000.5, true}
                                                    << priceLimit;
        QTest::newRow("price text of many digits") << goodInsert
                                                   << QVariantList{"Товар", "100000000000000000000", true}
                                                   << priceLimit;
        QTest::newRow("update price above the limit") << goodUpdate << QVariantList{"Товар", 900001, true, 2}
                                                      << priceLimit;
        QTest::newRow("price written above the limit")
            << QStringLiteral("UPDATE GOOD SET PRICE = ? WHERE ID_GOOD = 2") << QVariantList{qint64(9000000001)}
            << priceLimit;
        QTest::newRow("price text not a number") << goodInsert << QVariantList{"Товар", "1e3", true}
                                                 << "Цена товара должна быть числом";
        QTest::newRow("price text negative") << goodInsert << QVariantList{"Товар", "-1.5", true}
                                             << "Цена товара не может быть отрицательной";
        QTest::newRow("price as a BLOB") << goodInsert << QVariantList{"Товар", QByteArray("12"), true}
                                         << "Цена товара должна быть числом";
        QTest::newRow("quantity above the limit") << lineInsert << QVariantList{2, 1, 100001}
                                                  << "Количество не может превышать 100 000";
        QTest::newRow("quantity changed above the limit")
            << QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = ? WHERE ID_ORDER_LINE = 2") << QVariantList{100001}
            << "Количество не может превышать 100 000";

        // More than four decimals are refused, never rounded.
        const QString decimals = QStringLiteral("Цена товара может иметь не более четырёх знаков после запятой");
        QTest::newRow("price text of five decimals") << goodInsert << QVariantList{"Товар", "1.23455", true}
                                                     << decimals;
        QTest::newRow("price real of five decimals") << goodInsert << QVariantList{"Товар", 1.23455, true}
                                                     << decimals;
        QTest::newRow("price real half of the last place") << goodInsert << QVariantList{"Товар", 0.00015, true}
                                                           << decimals;
        QTest::newRow("price real below the last place") << goodInsert << QVariantList{"Товар", 0.00005, true}
                                                         << decimals;

        // Advances change only through Add_Avans and DElete_Avans.
        const QString avansInsert = QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)");
        const QString onlyAddAvans = QStringLiteral("Аванс начисляется только процедурой Add_Avans: за очередной "
                                                    "месяц и в сумме, которые показывает V_Get_new");
        const QString avansUnchanged = QStringLiteral("Начисленный аванс не изменяется: последний аванс можно "
                                                      "только откатить процедурой DElete_Avans");
        QTest::newRow("advance written directly") << avansInsert
                                                  << QVariantList{StoreFixture::iso(StoreFixture::monthStart(-1)), 1}
                                                  << onlyAddAvans;
        QTest::newRow("advance dated 9999-12") << avansInsert << QVariantList{"9999-12-01", 1} << onlyAddAvans;
        QTest::newRow("advance negative") << avansInsert
                                          << QVariantList{StoreFixture::iso(StoreFixture::monthStart(-1)), -1}
                                          << "Сумма аванса не может быть отрицательной";
        QTest::newRow("advance date moved") << QStringLiteral("UPDATE AVANS SET Data = ? WHERE ID_AVANS = 2")
                                            << QVariantList{StoreFixture::iso(StoreFixture::monthStart(-1))}
                                            << avansUnchanged;
        QTest::newRow("advance amount changed") << QStringLiteral("UPDATE AVANS SET SUMMA = ? WHERE ID_AVANS = 2")
                                                << QVariantList{0} << avansUnchanged;
        QTest::newRow("middle advance deleted") << QStringLiteral("DELETE FROM AVANS WHERE ID_AVANS = ?")
                                                << QVariantList{1}
                                                << "Удалить можно только последний аванс (процедура DElete_Avans)";
        QTest::newRow("every advance deleted") << QStringLiteral("DELETE FROM AVANS WHERE SUMMA >= ?")
                                               << QVariantList{0}
                                               << "Удалить можно только последний аванс (процедура DElete_Avans)";

        // Texts: no NUL inside (length() would stop at it), no BLOB.
        const QString nul = QStringLiteral("Ива") + QChar(0) + QStringLiteral("нов");
        const QString fioText = QStringLiteral("Поле «ФИО» должно быть текстом без нулевых символов");
        QTest::newRow("FIO with NUL") << distInsert << QVariantList{nul, "адрес", "", "1970-01-15"} << fioText;
        QTest::newRow("FIO as a BLOB") << distInsert << QVariantList{QByteArray("Ivanov"), "адрес", "", "1970-01-15"}
                                       << fioText;
        QTest::newRow("FIO too long behind a NUL")
            << distUpdate << QVariantList{QStringLiteral("И") + QChar(0) + QString(60, QChar(0x0416)), "адрес", "",
                                          "1970-01-15", 2}
            << fioText;
        QTest::newRow("address as a BLOB") << distInsert
                                           << QVariantList{"Иванов", QByteArray(300, 'a'), "", "1970-01-15"}
                                           << "Поле «Адрес» должно быть текстом без нулевых символов";
        QTest::newRow("phone with NUL") << distInsert
                                        << QVariantList{"Иванов", "адрес", QStringLiteral("1") + QChar(0), "1970-01-15"}
                                        << "Поле «Телефон» должно быть текстом без нулевых символов";
        QTest::newRow("good name with NUL") << goodInsert << QVariantList{nul, "1", true}
                                            << "Поле «Наименование товара» должно быть текстом без нулевых символов";
        QTest::newRow("good name as a BLOB") << goodInsert << QVariantList{QByteArray("Soap"), "1", true}
                                             << "Поле «Наименование товара» должно быть текстом без нулевых символов";
        QTest::newRow("firm name with NUL") << QStringLiteral("UPDATE SETUP SET OurName = ?") << QVariantList{nul}
                                            << "Реквизиты должны быть текстом без нулевых символов";
        QTest::newRow("inspectorate name as a BLOB") << QStringLiteral("UPDATE SETUP SET MNSNAME = ?")
                                                     << QVariantList{QByteArray("MNS")}
                                                     << "Реквизиты должны быть текстом без нулевых символов";
    }
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, message);

        QCOMPARE(f->addDistributor(QStringLiteral("Иванов")), 1);
        QCOMPARE(f->addDistributor(QStringLiteral("Петров")), 2);
        QCOMPARE(f->addGood(QStringLiteral("Шампунь"), 150.50, true), 1);
        QCOMPARE(f->addGood(QStringLiteral("Хлеб"), 32.50, false), 2);
        QCOMPARE(f->addOrder(StoreFixture::monthStart(-3).addDays(4), 1), 1);
        QCOMPARE(f->addLine(1, 1, 2), 1);
        QCOMPARE(f->addOrder(QDate::currentDate(), 1), 2);
        QCOMPARE(f->addLine(2, 1, 1), 2);
        QCOMPARE(f->addOrder(StoreFixture::monthStart(-2).addDays(3), 1), 3);
        QCOMPARE(f->addLine(3, 1, 3), 3);
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-1)));

        const QString before = f->snapshot();
        const QByteArray bytes = f->fileBytes();
        QVERIFY(!bytes.isEmpty());
        const auto r = f->exec(sql, params);
        QCOMPARE(r.error, message);
        QCOMPARE(f->snapshot(), before);
        QVERIFY(f->fileBytes() == bytes);
    }

    // Lock: an order dated on the lock day is open, the day before is closed.
    void lockBoundary()
    {
        const int d = f->addDistributor(QStringLiteral("Иванов"));
        const int good = f->addGood(QStringLiteral("Шампунь"), 150.50, true);
        f->addLine(f->addOrder(StoreFixture::monthStart(-3).addDays(20), d), good, 1);
        QCOMPARE(lock().toString(), DayZero);
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        const QDate lockDay = StoreFixture::monthStart(-2);
        QCOMPARE(lock().toString(), StoreFixture::iso(lockDay));

        const int open = f->addOrder(lockDay, d);
        QVERIFY(open > 0);
        QVERIFY(f->addLine(open, good, 2) > 0);
        QCOMPARE(f->call(QStringLiteral("Order_Update"), {StoreFixture::iso(lockDay.addDays(1)), d, open}),
                 QString());
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {StoreFixture::iso(lockDay.addDays(-1)), d}),
                 Closed + "заказ с такой датой добавить нельзя");
    }

    // Accrue, Lock moves, roll back, Lock moves back; amounts at current prices.
    void advanceCycle()
    {
        const int d = f->addDistributor(QStringLiteral("Иванов"));
        const int shampoo = f->addGood(QStringLiteral("Шампунь"), 150.50, true);
        const int bread = f->addGood(QStringLiteral("Хлеб"), 32.50, false);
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
        QCOMPARE(due().rows, (QList<QVariantList>{{m3Start, 752500}}));

        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        QCOMPARE(f->query(QStringLiteral("select * from V_AVANS")).rows,
                 (QList<QVariantList>{{1, m3Start, m3Start, m3Start, 752500}}));
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows,
                 (QList<QVariantList>{{m3Start, 752500}}));
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-2)));
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 225752}}));

        // A new price changes the amount due.
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Шампунь"), 200.0, true, shampoo}),
                 QString());
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 300002}}));
        QCOMPARE(f->call(QStringLiteral("Add_Avans")), QString());
        QCOMPARE(f->query(QStringLiteral("select SUMMA from V_AVANS")).rows,
                 (QList<QVariantList>{{752500}, {300002}}));
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(0)));
        QCOMPARE(due().rows.size(), 0);
        QCOMPARE(f->exec(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                        "VALUES (?, ?, ?)"), {m1, bread, 1}).error,
                 Closed + "строку заказа этого периода добавить нельзя");

        // Roll back: last month opens again and is due again.
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-2)));
        QCOMPARE(due().rows, (QList<QVariantList>{{m1Start, 300002}}));
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(lock().toString(), DayZero);
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows.size(), 0);
        // Ten shampoos at the new price of 200.00: tax 100.00.
        QCOMPARE(due().rows, (QList<QVariantList>{{m3Start, 1000000}}));

        const QString before = f->snapshot();
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QStringLiteral("Откатывать нечего: нет ни одного аванса"));
        QCOMPARE(f->snapshot(), before);
    }

    // Of two advances on the same day (an older store may hold them) the
    // later written is the latest.
    void rollBackLatestOfSameDay()
    {
        for (int sum : {100, 200, 300}) {
            const QString date = sum == 100 ? QStringLiteral("2025-02-01") : QStringLiteral("2025-03-01");
            QCOMPARE(f->insertAdvanceUnchecked(date, sum), QString());
        }
        QCOMPARE(f->query(QStringLiteral("select * from V_Get_Old")).rows,
                 (QList<QVariantList>{{QStringLiteral("2025-03-01"), 300}}));
        QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(f->query(QStringLiteral("SELECT ID_AVANS FROM AVANS ORDER BY ID_AVANS")).rows,
                 (QList<QVariantList>{{1}, {2}}));
    }

    // Quarters from the earliest order or advance through the current quarter
    // (advances without orders as an older store may hold them).
    void periods_data()
    {
        QTest::addColumn<QString>("orderDate");     // empty: no order
        QTest::addColumn<QString>("advanceDate");   // empty: no advance
        QTest::addColumn<QDate>("firstStart");      // invalid: the current quarter
        QTest::newRow("empty store") << QString() << QString() << QDate();
        QTest::newRow("order on a quarter's last day") << "2024-03-31" << QString() << QDate(2024, 1, 1);
        QTest::newRow("order on a quarter's first day") << "2024-04-01" << QString() << QDate(2024, 4, 1);
        QTest::newRow("advance before the orders") << "2024-11-30" << "2023-05-10" << QDate(2023, 4, 1);
        QTest::newRow("advance only") << QString() << "2024-12-01" << QDate(2024, 10, 1);
    }
    void periods()
    {
        QFETCH(QString, orderDate);
        QFETCH(QString, advanceDate);
        QFETCH(QDate, firstStart);
        if (!orderDate.isEmpty())
            f->addOrder(QDate::fromString(orderDate, Qt::ISODate), f->addDistributor(QStringLiteral("Иванов")));
        if (!advanceDate.isEmpty())
            QCOMPARE(f->insertAdvanceUnchecked(advanceDate, 1), QString());

        const QDate today = QDate::currentDate();
        const QDate current(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        QList<QVariantList> expected;
        for (QDate start = firstStart.isValid() ? firstStart : current; start <= current;
             start = start.addMonths(3)) {
            expected << QVariantList{QStringLiteral("%1 квартал %2 г.").arg((start.month() + 2) / 3).arg(start.year()),
                                     StoreFixture::iso(start),
                                     StoreFixture::iso(start.addMonths(3).addDays(-1))};
        }
        const auto r = f->query(QStringLiteral("select * from V_Periods"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.rows, expected);
    }

    // The rate in percent in its shortest decimal form, from ten-thousandths.
    void setupRateText_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 %") << qint64(500) << "5";
        QTest::newRow("5.5 %") << qint64(550) << "5.5";
        QTest::newRow("5.05 %") << qint64(505) << "5.05";
        QTest::newRow("12.34 %") << qint64(1234) << "12.34";
        QTest::newRow("0.1 %") << qint64(10) << "0.1";
        QTest::newRow("0.01 %") << qint64(1) << "0.01";
        QTest::newRow("0 %") << qint64(0) << "0";
        QTest::newRow("100 %") << qint64(10000) << "100";
    }
    void setupRateText()
    {
        QFETCH(qint64, rate);
        QFETCH(QString, text);
        f->setRate(rate);
        QCOMPARE(f->scalar(QStringLiteral("SELECT NspVal FROM V_Setup")).toString(), text);
    }

    void setupNameOfNewStore()
    {
        QCOMPARE(f->query(QStringLiteral("select * from V_Setup")).rows,
                 (QList<QVariantList>{{QString(), QString(), QString(), QStringLiteral(", ИНН "),
                                       QStringLiteral("5")}}));
    }
};

QTEST_GUILESS_MAIN(TestStoreObjects)
#include "tst_store_objects.moc"
