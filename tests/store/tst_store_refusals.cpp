// The store's table of refusals: every statement the rules refuse, through a
// procedure or written directly as any SQLite client may, with the message
// the user sees; each leaves the store file byte for byte as it was. Dates
// are relative to today, so the tests pass in any month.

#include "tests/common/TestMain.h"
#include "StoreFixture.h"

#include <QTest>

#include <memory>

namespace {

const QString Closed = QStringLiteral("Период по месяц последнего аванса включительно закрыт: ");

QString procedure(const QString &name, int parameters)
{
    QStringList marks;
    for (int i = 0; i < parameters; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(',')));
}

} // namespace

class TestStoreRefusals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> f;

    QVariant lock() const { return f->scalar(QStringLiteral("SELECT DISTINCT Lock FROM V_ORDER")); }

private slots:
    void init()
    {
        f = std::make_unique<StoreFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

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
};

TARVO_TEST_CORE_MAIN(TestStoreRefusals)
#include "tst_store_refusals.moc"
