#pragma once

// The store's table of refusals, shared by the store in a file
// (tst_store_refusals) and the store on a PostgreSQL server
// (tst_store_server_rules): every statement the rules refuse, through a
// procedure or written directly as any client may, with the message the
// user sees. Both run it on the same rows: distributor 1 with orders,
// distributor 2 without; good 1 (taxed, on lines), good 2 unused; order 1
// with line 1 three months back and order 3 with line 3 two months back,
// both months advanced (advances 1 and 2) and closed; order 2 with line 2
// dated today. Dates are relative to today, so the cases hold in any month.
//
// Where the server differs, a case says so: its column types act before
// any rule does (a bigint column rounds a fraction as it is written, a date
// column reads a date with a time of day as that day, a byte string bound
// for a text arrives as its hexadecimal text), and the driver cannot send a
// text holding a NUL character (the statement is cut there and refused as
// a syntax error, SQLSTATE 42601).

#include "StoreFixture.h"

#include <QDate>
#include <QList>
#include <QTest>
#include <QString>
#include <QStringList>
#include <QVariant>

struct RefusalCase
{
    QString name;
    QString sql;
    QVariantList params;
    // The file's message.
    QString message;
    // The server's message where it differs; empty: the same.
    QString serverMessage;
    // Set where the server refuses by its own types before any rule: its
    // SQLSTATE.
    QString serverCode;
    // False where the server takes the statement (see the case's note).
    bool onServer = true;

    RefusalCase &fileOnly()
    {
        onServer = false;
        return *this;
    }
    RefusalCase &serverSays(const QString &text)
    {
        serverMessage = text;
        return *this;
    }
    RefusalCase &serverRefuses(const char *sqlstate)
    {
        serverCode = QLatin1String(sqlstate);
        return *this;
    }
    QString expectedOnServer() const { return serverMessage.isEmpty() ? message : serverMessage; }
};

inline QList<RefusalCase> refusalCases()
{
    QList<RefusalCase> cases;
    const auto add = [&cases](const char *name, const QString &sql, const QVariantList &params,
                              const QString &message) -> RefusalCase & {
        cases.append(RefusalCase{QString::fromUtf8(name), sql, params, message, {}, {}, true});
        return cases.last();
    };
    const auto procedure = [](const QString &name, int parameters) {
        QStringList marks;
        for (int i = 0; i < parameters; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(',')));
    };
    const QString Closed = QStringLiteral("Период по месяц последнего аванса включительно закрыт: ");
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
    const QString onlyAddAvans = QStringLiteral("Аванс начисляется только процедурой Add_Avans: за очередной "
                                                "месяц и в сумме, которые показывает V_Get_new");

    // Distributors.
    add("FIO too long", distInsert, {fio51, "адрес", "", "1970-01-15"},
        "Поле «ФИО» длиннее 50 символов");
    add("FIO empty", distInsert, {" ", "адрес", "", "1970-01-15"},
        "Не указано ФИО дистрибьютора");
    add("FIO null", distInsert, {null, "адрес", "", "1970-01-15"},
        "Не указано ФИО дистрибьютора");
    add("address too long", distInsert, {"Иванов", QString(251, QLatin1Char('a')), "", "1970-01-15"},
        "Поле «Адрес» длиннее 250 символов");
    add("phone too long", distInsert, {"Иванов", "адрес", QString(51, QLatin1Char('1')), "1970-01-15"},
        "Поле «Телефон» длиннее 50 символов");
    add("birthday no such day", distInsert, {"Иванов", "адрес", "", "2025-02-29"},
        "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("birthday not ISO", distInsert, {"Иванов", "адрес", "", "15.01.1970"},
        "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("update unknown distributor", distUpdate, {"Иванов", "адрес", "", "1970-01-15", 99},
        "Дистрибьютор с таким кодом не найден");
    add("update FIO too long", distUpdate, {fio51, "адрес", "", "1970-01-15", 2},
        "Поле «ФИО» длиннее 50 символов");
    add("delete distributor with orders", procedure(QStringLiteral("Distributor_Delete"), 1), {1},
        "Нельзя удалить дистрибьютора: у него есть заказы");
    add("delete distributor with orders directly", QStringLiteral("DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = ?"), {1},
        "Нельзя удалить дистрибьютора: у него есть заказы");
    add("delete unknown distributor", procedure(QStringLiteral("Distributor_Delete"), 1), {99},
        "Дистрибьютор с таким кодом не найден");

    // Goods.
    add("good name too long", goodInsert, {fio51, 1.0, true},
        "Поле «Наименование товара» длиннее 50 символов");
    add("good name empty", goodInsert, {"", 1.0, true},
        "Не указано наименование товара");
    add("negative price", goodInsert, {"Товар", -0.01, true},
        "Цена товара не может быть отрицательной");
    add("no price", goodInsert, {"Товар", null, true},
        "Не указана цена товара");
    add("price not a number", goodInsert, {"Товар", "abc", true},
        "Цена товара должна быть числом");
    add("price too large", goodInsert, {"Товар", 1e15, true},
        "Цена товара не может превышать 900 000 руб.");
    add("tax flag 2", goodInsert, {"Товар", 1.0, 2},
        "Признак «Облагается НсП» должен быть 0 или 1");
    add("tax flag null", goodInsert, {"Товар", 1.0, null},
        "Признак «Облагается НсП» должен быть 0 или 1");
    add("update unknown good", goodUpdate, {"Товар", 1.0, true, 99},
        "Товар с таким кодом не найден");
    add("update negative price", goodUpdate, {"Товар", -1.0, true, 2},
        "Цена товара не может быть отрицательной");
    add("price written as a fraction", QStringLiteral("UPDATE GOOD SET PRICE = ? WHERE ID_GOOD = 2"), {12.5},
        "Цена товара должна быть целым числом десятитысячных долей рубля")
        .fileOnly(); // the bigint column rounds a fraction as it is written
    add("delete good on lines", procedure(QStringLiteral("Good_Delete"), 1), {1},
        "Нельзя удалить товар: на него ссылаются строки заказов");
    add("delete good on lines directly", QStringLiteral("DELETE FROM GOOD WHERE ID_GOOD = ?"), {1},
        "Нельзя удалить товар: на него ссылаются строки заказов");
    add("good key changed", QStringLiteral("UPDATE GOOD SET ID_GOOD = 7 WHERE ID_GOOD = ?"), {2},
        "Код товара не изменяется");

    // Orders and the closed period (Lock is the first day of two months back).
    add("insert order in closed period", procedure(QStringLiteral("Order_Insert"), 2), {lastClosedDay, 1},
        Closed + "заказ с такой датой добавить нельзя");
    add("insert order unknown distributor", procedure(QStringLiteral("Order_Insert"), 2), {today, 99},
        "Дистрибьютор заказа не найден");
    add("insert order not a date", procedure(QStringLiteral("Order_Insert"), 2), {"31.12.2025", 1},
        "Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("insert order without date", procedure(QStringLiteral("Order_Insert"), 2), {null, 1},
        "Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("change closed order", orderUpdate, {today, 2, 1},
        Closed + "заказ этого периода изменить нельзя");
    add("move order into closed period", orderUpdate, {closedMonth, 1, 2},
        Closed + "заказ нельзя перенести в этот период");
    add("update unknown order", orderUpdate, {today, 1, 99},
        "Заказ с таким номером не найден");
    add("update order unknown distributor", orderUpdate, {today, 99, 2},
        "Дистрибьютор заказа не найден");
    add("delete closed order", procedure(QStringLiteral("Order_Delete"), 1), {1},
        Closed + "заказ этого периода удалить нельзя");
    add("delete closed order directly", QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER = ?"), {1},
        Closed + "заказ этого периода удалить нельзя");
    add("delete unknown order", procedure(QStringLiteral("Order_Delete"), 1), {99},
        "Заказ с таким номером не найден");

    // Order lines, written directly as the orders window writes them.
    add("line into closed order", lineInsert, {1, 2, 1},
        Closed + "строку заказа этого периода добавить нельзя");
    add("line of closed order changed", QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = ? WHERE ID_ORDER_LINE = 1"), {5},
        Closed + "строку заказа этого периода изменить нельзя");
    add("line moved into closed order", QStringLiteral("UPDATE ORDER_LINE SET ID_ORDER = ? WHERE ID_ORDER_LINE = 2"), {1},
        Closed + "строку нельзя перенести в заказ этого периода");
    add("line of closed order deleted", QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = ?"), {1},
        Closed + "строку заказа этого периода удалить нельзя");
    add("line unknown good", lineInsert, {2, 99, 1},
        "Товар строки не найден");
    add("line without good", lineInsert, {2, null, 1},
        "Товар строки не найден");
    add("line unknown order", lineInsert, {99, 1, 1},
        "Заказ строки не найден");
    add("line negative quantity", lineInsert, {2, 1, -1},
        "Количество не может быть отрицательным");
    add("line without quantity", lineInsert, {2, 1, null},
        "Не указано количество");
    add("line fractional quantity", lineInsert, {2, 1, 1.5},
        "Количество должно быть целым числом")
        .fileOnly(); // the bigint column rounds a fraction as it is written
    add("line quantity beyond 32 bits", lineInsert, {2, 1, qint64(1) << 31},
        "Количество не может превышать 100 000");
    add("line changed to unknown good", QStringLiteral("UPDATE ORDER_LINE SET ID_GOOD = ? WHERE ID_ORDER_LINE = 2"), {99},
        "Товар строки не найден");

    // The single setup row.
    add("second setup row", QStringLiteral("INSERT INTO SETUP (NsP) VALUES (?)"), {500},
        "Настройки хранятся в одной строке SETUP: вторую строку добавить нельзя");
    add("setup row deleted", QStringLiteral("DELETE FROM SETUP WHERE NsP = ?"), {500},
        "Строку настроек SETUP удалить нельзя");
    add("negative rate", QStringLiteral("UPDATE SETUP SET NsP = ?"), {-1},
        "Ставка НсП должна быть от 0 до 1");
    add("rate above 1", QStringLiteral("UPDATE SETUP SET NsP = ?"), {10001},
        "Ставка НсП должна быть от 0 до 1");
    add("no rate", QStringLiteral("UPDATE SETUP SET NsP = ?"), {null},
        "Не указана ставка НсП");
    add("rate as a fraction", QStringLiteral("UPDATE SETUP SET NsP = ?"), {0.05},
        "Ставка НсП должна быть целым числом десятитысячных долей")
        .fileOnly(); // the bigint column rounds a fraction as it is written
    add("firm name too long", QStringLiteral("UPDATE SETUP SET OurName = ?"), {fio51},
        "Поле «Наши реквизиты: Наименование» длиннее 50 символов");
    add("inspectorate name too long", QStringLiteral("UPDATE SETUP SET MNSNAME = ?"), {fio51},
        "Поле «Реквизиты МНС: Наименование» длиннее 50 символов");

    // Advances.
    add("nothing due", QStringLiteral("INSERT INTO Add_Avans DEFAULT VALUES"), {},
        "Начислять нечего: нет завершившегося месяца после последнего "
                                    "аванса с заказами облагаемых НсП товаров");
    add("advance amount as a fraction", QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"), {today, 1.5},
        "Сумма аванса должна быть целым числом десятитысячных долей рубля")
        .serverSays(onlyAddAvans);
    add("advance date not a date", QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"), {"2025-13-01", 1},
        "Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД")
        .serverRefuses("22008");

    // Dates the program cannot show, in every date column.
    const QString orderInsert = procedure(QStringLiteral("Order_Insert"), 2);
    const QString dateRange = QStringLiteral("Дата заказа должна быть от 01.01.1900 до 31.12.9999");
    add("order dated year 0000", orderInsert, {"0000-01-01", 1},
        dateRange);
    add("order dated before 1900", orderInsert, {"1899-12-31", 1},
        dateRange);
    add("order moved to year 0000", orderUpdate, {"0000-01-01", 1, 2},
        dateRange);
    add("birthday year 0000", distInsert, {"Иванов", "адрес", "", "0000-01-01"},
        "Дата рождения должна быть от 01.01.1900 до 31.12.9999");

    // One stored form of a date: the program writes no time of day, and
    // the period filters compare text.
    const QString orderForm = QStringLiteral("Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("order date with a time", orderInsert, {today + " 00:00:00", 1},
        orderForm);
    add("order date with T", orderInsert, {today + "T00:00:00", 1},
        orderForm);
    add("order date as a day number", orderInsert, {46000.0, 1},
        orderForm);
    add("order moved to a date with a time", orderUpdate, {today + " 00:00:00", 1, 2},
        orderForm);
    add("birthday with a time", distInsert, {"Иванов", "адрес", "", "1970-01-15 00:00:00"},
        "Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД");
    add("advance date with a time", QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"), {StoreFixture::iso(StoreFixture::monthStart(-1)) + " 00:00:00", 1},
        "Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД")
        .serverSays(onlyAddAvans);

    // The procedures without parameters take none, not even a NULL.
    add("Add_Avans with an argument", QStringLiteral("INSERT INTO Add_Avans VALUES (?)"), {1},
        "Процедура Add_Avans вызывается без параметров");
    add("Add_Avans with NULL", QStringLiteral("INSERT INTO Add_Avans VALUES (?)"), {null},
        "Процедура Add_Avans вызывается без параметров");
    add("DElete_Avans with an argument", QStringLiteral("INSERT INTO DElete_Avans VALUES (?)"), {1},
        "Процедура DElete_Avans вызывается без параметров");
    add("DElete_Avans with NULL", QStringLiteral("INSERT INTO DElete_Avans VALUES (?)"), {null},
        "Процедура DElete_Avans вызывается без параметров");

    // Money limits: a line's amount and its tax product stay exact.
    const QString priceLimit = QStringLiteral("Цена товара не может превышать 900 000 руб.");
    add("price text above the limit", goodInsert, {"Товар", "900000.0001", true},
        priceLimit);
    add("price real above the limit", goodInsert, {"Товар", 900000.5, true},
        priceLimit);
    add("price text of many digits", goodInsert, {"Товар", "100000000000000000000", true},
        priceLimit);
    add("update price above the limit", goodUpdate, {"Товар", 900001, true, 2},
        priceLimit);
    add("price written above the limit", QStringLiteral("UPDATE GOOD SET PRICE = ? WHERE ID_GOOD = 2"), {qint64(9000000001)},
        priceLimit);
    add("price text not a number", goodInsert, {"Товар", "1e3", true},
        "Цена товара должна быть числом");
    add("price text negative", goodInsert, {"Товар", "-1.5", true},
        "Цена товара не может быть отрицательной");
    add("price as a BLOB", goodInsert, {"Товар", QByteArray("12"), true},
        "Цена товара должна быть числом");
    add("quantity above the limit", lineInsert, {2, 1, 100001},
        "Количество не может превышать 100 000");
    add("quantity changed above the limit", QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = ? WHERE ID_ORDER_LINE = 2"), {100001},
        "Количество не может превышать 100 000");

    // More than four decimals are refused, never rounded.
    const QString decimals = QStringLiteral("Цена товара может иметь не более четырёх знаков после запятой");
    add("price text of five decimals", goodInsert, {"Товар", "1.23455", true},
        decimals);
    add("price real of five decimals", goodInsert, {"Товар", 1.23455, true},
        decimals);
    add("price real half of the last place", goodInsert, {"Товар", 0.00015, true},
        decimals);
    add("price real below the last place", goodInsert, {"Товар", 0.00005, true},
        decimals);

    // Advances change only through Add_Avans and DElete_Avans.
    const QString avansInsert = QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)");
    const QString avansUnchanged = QStringLiteral("Начисленный аванс не изменяется: последний аванс можно "
                                                  "только откатить процедурой DElete_Avans");
    add("advance written directly", avansInsert, {StoreFixture::iso(StoreFixture::monthStart(-1)), 1},
        onlyAddAvans);
    add("advance dated 9999-12", avansInsert, {"9999-12-01", 1},
        onlyAddAvans);
    add("advance negative", avansInsert, {StoreFixture::iso(StoreFixture::monthStart(-1)), -1},
        "Сумма аванса не может быть отрицательной");
    add("advance date moved", QStringLiteral("UPDATE AVANS SET Data = ? WHERE ID_AVANS = 2"), {StoreFixture::iso(StoreFixture::monthStart(-1))},
        avansUnchanged);
    add("advance amount changed", QStringLiteral("UPDATE AVANS SET SUMMA = ? WHERE ID_AVANS = 2"), {0},
        avansUnchanged);
    add("middle advance deleted", QStringLiteral("DELETE FROM AVANS WHERE ID_AVANS = ?"), {1},
        "Удалить можно только последний аванс (процедура DElete_Avans)");
    add("every advance deleted", QStringLiteral("DELETE FROM AVANS WHERE SUMMA >= ?"), {0},
        "Удалить можно только последний аванс (процедура DElete_Avans)");

    // Texts: no NUL inside (length() would stop at it), no BLOB.
    const QString nul = QStringLiteral("Ива") + QChar(0) + QStringLiteral("нов");
    const QString fioText = QStringLiteral("Поле «ФИО» должно быть текстом без нулевых символов");
    add("FIO with NUL", distInsert, {nul, "адрес", "", "1970-01-15"},
        fioText)
        .serverRefuses("42601");
    add("FIO as a BLOB", distInsert, {QByteArray("Ivanov"), "адрес", "", "1970-01-15"},
        fioText)
        .fileOnly(); // a byte string arrives as its hexadecimal text
    add("FIO too long behind a NUL", distUpdate, {QStringLiteral("И") + QChar(0) + QString(60, QChar(0x0416)), "адрес", "",
                                      "1970-01-15", 2},
        fioText)
        .serverRefuses("42601");
    add("address as a BLOB", distInsert, {"Иванов", QByteArray(300, 'a'), "", "1970-01-15"},
        "Поле «Адрес» должно быть текстом без нулевых символов")
        .fileOnly(); // a byte string arrives as its hexadecimal text
    add("phone with NUL", distInsert, {"Иванов", "адрес", QStringLiteral("1") + QChar(0), "1970-01-15"},
        "Поле «Телефон» должно быть текстом без нулевых символов")
        .serverRefuses("42601");
    add("good name with NUL", goodInsert, {nul, "1", true},
        "Поле «Наименование товара» должно быть текстом без нулевых символов")
        .serverRefuses("42601");
    add("good name as a BLOB", goodInsert, {QByteArray("Soap"), "1", true},
        "Поле «Наименование товара» должно быть текстом без нулевых символов")
        .fileOnly(); // a byte string arrives as its hexadecimal text
    add("firm name with NUL", QStringLiteral("UPDATE SETUP SET OurName = ?"), {nul},
        "Реквизиты должны быть текстом без нулевых символов")
        .serverRefuses("42601");
    add("inspectorate name as a BLOB", QStringLiteral("UPDATE SETUP SET MNSNAME = ?"), {QByteArray("MNS")},
        "Реквизиты должны быть текстом без нулевых символов")
        .fileOnly(); // a byte string arrives as its hexadecimal text
    return cases;
}

// Writes the rows the cases run on into a store of either engine: through
// the procedures, lines directly, as the program writes them.
template <typename Fixture>
void writeRefusalRows(Fixture &f)
{
    QCOMPARE(f.addDistributor(QStringLiteral("Иванов")), 1);
    QCOMPARE(f.addDistributor(QStringLiteral("Петров")), 2);
    QCOMPARE(f.addGood(QStringLiteral("Шампунь"), 150.50, true), 1);
    QCOMPARE(f.addGood(QStringLiteral("Хлеб"), 32.50, false), 2);
    QCOMPARE(f.addOrder(StoreFixture::monthStart(-3).addDays(4), 1), 1);
    QCOMPARE(f.addLine(1, 1, 2), 1);
    QCOMPARE(f.addOrder(QDate::currentDate(), 1), 2);
    QCOMPARE(f.addLine(2, 1, 1), 2);
    QCOMPARE(f.addOrder(StoreFixture::monthStart(-2).addDays(3), 1), 3);
    QCOMPARE(f.addLine(3, 1, 3), 3);
    QCOMPARE(f.call(QStringLiteral("Add_Avans")), QString());
    QCOMPARE(f.call(QStringLiteral("Add_Avans")), QString());
}
