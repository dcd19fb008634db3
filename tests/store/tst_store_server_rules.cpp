// The store on a PostgreSQL server (tests/pg-cluster.sh starts one for the
// tests): its definition loads, holds the file's version, refuses what the
// file refuses with the same messages (the shared table RefusalCases.h),
// stores and shows values as the file does (StoredValueCases.h), its stored
// queries give the file's rows, and its lists sort in the program's Russian
// order.

#include "tests/common/TestMain.h"
#include "RefusalCases.h"
#include "ServerFixture.h"
#include "StoreFixture.h"
#include "StoredValueCases.h"

#include "data/Collation.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreServer.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A value as both engines' rows are compared: a date as its ISO text, a
// number as its shortest decimal text.
QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

template <typename Result>
QStringList rowsOf(const Result &r)
{
    QStringList out;
    QStringList names;
    for (const QString &c : r.columns)
        names << c.toLower();
    out << names.join(QLatin1Char('|'));
    for (const QVariantList &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cell(v);
        out << cells.join(QLatin1Char('|'));
    }
    if (!r.error.isEmpty())
        out << QStringLiteral("error: ") + r.error;
    return out;
}

} // namespace

class TestStoreServerRules : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> f;

private slots:
    void init()
    {
        f = std::make_unique<ServerFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    // The definition's version is the file's: a store of either engine with
    // the same tables and rules says the same number.
    void versionIsTheFiles() { QCOMPARE(tarvo::store::server::version(f->db()), tarvo::store::schemaVersion()); }

    // The definition is laid in one transaction: laid again over a store it
    // fails on the first object that exists, and the store keeps its rows.
    void definitionLaidOnceAndWhole()
    {
        QCOMPARE(f->addDistributor(QStringLiteral("Иванов")), 1);
        const QString before = f->snapshot();
        const QString failure = StoreFixture::failureOf([this] { tarvo::store::server::create(f->db()); });
        QVERIFY2(failure.contains(QLatin1String("already exists")) || failure.contains(QLatin1String("уже существует")),
                 qPrintable(failure));
        QCOMPARE(f->snapshot(), before);
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"), {QStringLiteral("Петров"), QString(), QString(),
                                                                 QString()}),
                 QString());
    }

    // The server holds the file's tables, stored queries and procedures
    // under the same names with the same columns in the same order, the
    // tables' columns of the matching types. Not on the server: GOOD_Write
    // and GOOD_Write_Decimal, the file's inner steps of Good_Insert and
    // Good_Update (a function there); only on the server: STORE_VERSION, the
    // file's PRAGMA user_version.
    void objectsAsInTheFile()
    {
        StoreFixture file;
        QVERIFY2(file.error().isEmpty(), qPrintable(file.error()));
        const QHash<QString, QString> serverType{{QStringLiteral("INTEGER"), QStringLiteral("bigint")},
                                                 {QStringLiteral("CURRENCY"), QStringLiteral("bigint")},
                                                 {QStringLiteral("BOOLEAN"), QStringLiteral("smallint")},
                                                 {QStringLiteral("DATETIME"), QStringLiteral("date")}};
        QStringList expected;
        const auto objects = file.query(QStringLiteral("SELECT name, type FROM sqlite_schema WHERE type IN "
                                                       "('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                                       "AND name NOT IN ('GOOD_Write', 'GOOD_Write_Decimal')"));
        QCOMPARE(objects.error, QString());
        for (const QVariantList &object : objects.rows) {
            const QString name = object.at(0).toString();
            const bool table = object.at(1).toString() == QLatin1String("table")
                               && !name.endsWith(QLatin1String("_Avans"), Qt::CaseInsensitive);
            const auto columns = file.query(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(name));
            QStringList cells;
            for (const QVariantList &column : columns.rows) {
                const QString type = column.at(1).toString();
                cells << column.at(0).toString().toLower()
                             + (table ? QLatin1Char(' ') + serverType.value(type, type.startsWith(QLatin1String("TEXT"))
                                                                                     ? QStringLiteral("text")
                                                                                     : type)
                                      : QString());
            }
            expected << name.toLower() + QStringLiteral(": ") + cells.join(QStringLiteral(", "));
        }
        expected.sort();
        QVERIFY(expected.size() >= 20);

        QStringList actual;
        const auto relations = f->exec(QStringLiteral(
            "SELECT c.relname, c.relkind = 'r' FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v') AND c.relname <> 'store_version'"));
        QCOMPARE(relations.error, QString());
        for (const QVariantList &relation : relations.rows) {
            const QString name = relation.at(0).toString();
            const bool table = relation.at(1).toBool();
            const auto columns = f->exec(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                                        "WHERE table_schema = 'public' AND table_name = ? "
                                                        "ORDER BY ordinal_position"),
                                         {name});
            QStringList cells;
            for (const QVariantList &column : columns.rows)
                cells << column.at(0).toString() + (table ? QLatin1Char(' ') + column.at(1).toString() : QString());
            actual << name.toLower() + QStringLiteral(": ") + cells.join(QStringLiteral(", "));
        }
        actual.sort();
        QCOMPARE(actual, expected);
    }

    // Laid on an empty database, the definition is all or nothing: a late
    // script that fails (a table already holds the name of a stored query)
    // takes the tables and the collation of the first script with it; once
    // the name is free the whole definition is laid.
    // The number of orders follows every order added or deleted, one row
    // that cannot be added to or deleted.
    void orderCountFollowsTheOrders()
    {
        const auto count = [&] { return f->scalar(QStringLiteral("SELECT ORDERS FROM ORDER_COUNT")).toLongLong(); };
        QCOMPARE(count(), 0);
        const int distributor = f->addDistributor(QStringLiteral("Иванов Иван"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f->exec(QStringLiteral("INSERT INTO \"ORDER\" (DATE, ID_DISTRIBUTOR) VALUES ('2030-03-01', ?)"),
                             {distributor})
                         .error,
                     QString());
        }
        QCOMPARE(count(), 3);
        QCOMPARE(f->exec(QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER = (SELECT min(ID_ORDER) FROM \"ORDER\")"))
                     .error,
                 QString());
        QCOMPARE(count(), 2);
        QCOMPARE(f->exec(QStringLiteral("INSERT INTO ORDER_COUNT (ORDERS) VALUES (5)")).error,
                 QStringLiteral("Число заказов хранится в одной строке ORDER_COUNT: вторую строку добавить нельзя"));
        QCOMPARE(f->exec(QStringLiteral("DELETE FROM ORDER_COUNT")).error,
                 QStringLiteral("Строку числа заказов ORDER_COUNT удалить нельзя"));
        QCOMPARE(count(), 2);
    }

    // Each statement that writes a table moves that table's change count,
    // and no other table's.
    void changeCountsFollowTheirTables()
    {
        const auto changes = [&](const char *table) {
            return f->scalar(QStringLiteral("SELECT CHANGES FROM TABLE_CHANGES WHERE TABLE_NAME = '%1'")
                                 .arg(QLatin1String(table)))
                .toLongLong();
        };
        QCOMPARE(changes("GOOD"), 0);
        f->addGood(QStringLiteral("Хлеб"), 25.0, false);
        QVERIFY(changes("GOOD") > 0);
        QCOMPARE(changes("DISTRIBUTOR"), 0);
        QCOMPARE(changes("ORDER"), 0);
        const qint64 goods = changes("GOOD");
        const int distributor = f->addDistributor(QStringLiteral("Иванов Иван"));
        f->addOrder(QDate(2030, 3, 1), distributor);
        QCOMPARE(changes("GOOD"), goods);
        QVERIFY(changes("DISTRIBUTOR") > 0);
        QVERIFY(changes("ORDER") > 0);
        QVERIFY(changes("ORDER_COUNT") > 0);
    }

    void definitionAllOrNothing()
    {
        for (const char *sql : {"DROP SCHEMA public CASCADE", "CREATE SCHEMA public",
                                "CREATE TABLE V_Setup (TAKEN integer)"})
            QCOMPARE(f->exec(QLatin1String(sql)).error, QString());
        const QString failure = StoreFixture::failureOf([this] { tarvo::store::server::create(f->db()); });
        QVERIFY2(failure.contains(QLatin1String("v_setup")), qPrintable(failure));
        QCOMPARE(f->scalar(QStringLiteral("SELECT to_regclass('distributor') IS NULL")).toBool(), true);
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM pg_collation WHERE collname = 'nocase'")).toInt(), 0);
        QCOMPARE(tarvo::store::server::version(f->db()), 0);

        QCOMPARE(f->exec(QStringLiteral("DROP TABLE V_Setup")).error, QString());
        QCOMPARE(StoreFixture::failureOf([this] { tarvo::store::server::create(f->db()); }), QString());
        QCOMPARE(tarvo::store::server::version(f->db()), tarvo::store::schemaVersion());
        QCOMPARE(f->addDistributor(QStringLiteral("Иванов")), 1);
    }

    // Every refusal of the file's table, with the file's message (or where
    // the server's own types act first, as the case says), and nothing
    // written.
    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        for (const RefusalCase &c : refusalCases()) {
            if (c.onServer)
                QTest::newRow(qPrintable(c.name)) << c.sql << c.params << c.expectedOnServer() << c.serverCode;
        }
    }
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, message);
        QFETCH(QString, code);

        writeRefusalRows(*f);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f->scalar(QStringLiteral("SELECT DISTINCT Lock FROM V_ORDER")).toDate(), StoreFixture::monthStart(-1));

        const QString before = f->snapshot();
        const auto r = f->exec(sql, params);
        if (code.isEmpty()) {
            QCOMPARE(r.error, message);
        } else {
            QVERIFY2(!r.error.isEmpty(), "the server took the statement");
            QCOMPARE(r.code, code);
        }
        QCOMPARE(f->snapshot(), before);
    }

    void goodPrices_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<qint64>("stored");
        for (const PriceCase &c : goodPriceCases())
            QTest::newRow(c.name) << c.price << c.stored;
    }
    void goodPrices()
    {
        QFETCH(QVariant, price);
        QFETCH(qint64, stored);
        const QString stock = QStringLiteral("SELECT PRICE, NsP FROM GOOD");
        QCOMPARE(f->call(QStringLiteral("Good_Insert"), {QStringLiteral("Товар"), price, true}), QString());
        QCOMPARE(rowsOf(f->exec(stock)), (QStringList{QStringLiteral("price|nsp"), QStringLiteral("%1|1").arg(stored)}));

        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), QStringLiteral("1.5"), false, 1}),
                 QString());
        QCOMPARE(f->call(QStringLiteral("Good_Update"), {QStringLiteral("Товар"), price, false, 1}), QString());
        QCOMPARE(rowsOf(f->exec(stock)), (QStringList{QStringLiteral("price|nsp"), QStringLiteral("%1|0").arg(stored)}));
    }

    void dateLimits_data()
    {
        QTest::addColumn<QString>("date");
        for (const DateCase &c : dateLimitCases())
            QTest::newRow(c.name) << QString::fromLatin1(c.date);
    }
    void dateLimits()
    {
        QFETCH(QString, date);
        QCOMPARE(f->call(QStringLiteral("Distributor_Insert"),
                         {QStringLiteral("Иванов"), QStringLiteral("адрес"), QString(), date}),
                 QString());
        QCOMPARE(f->call(QStringLiteral("Order_Insert"), {date, 1}), QString());
        QCOMPARE(rowsOf(f->exec(QStringLiteral("SELECT BIRTHDAY, DATE FROM DISTRIBUTOR, \"ORDER\""))),
                 (QStringList{QStringLiteral("birthday|date"), date + QLatin1Char('|') + date}));
    }

    void periods_data()
    {
        QTest::addColumn<QString>("orderDate");
        QTest::addColumn<QString>("advanceDate");
        QTest::addColumn<QDate>("firstStart");
        for (const PeriodCase &c : periodCases())
            QTest::newRow(c.name) << QString::fromLatin1(c.orderDate) << QString::fromLatin1(c.advanceDate)
                                  << c.firstStart;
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
        QStringList expected{QStringLiteral("period|start|finish")};
        for (QDate start = firstStart.isValid() ? firstStart : current; start <= current;
             start = start.addMonths(3)) {
            expected << QStringLiteral("%1 квартал %2 г.|%3|%4")
                            .arg((start.month() + 2) / 3)
                            .arg(start.year())
                            .arg(StoreFixture::iso(start), StoreFixture::iso(start.addMonths(3).addDays(-1)));
        }
        QCOMPARE(rowsOf(f->exec(QStringLiteral("select * from V_Periods"))), expected);
    }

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
        f->setRate(rate);
        QCOMPARE(f->scalar(QStringLiteral("SELECT NspVal FROM V_Setup")).toString(), text);
    }

    // The stored queries give the file's rows from the same writes: the
    // same columns (the server's names in lower case) and values.
    void queriesAsInTheFile_data()
    {
        QTest::addColumn<QString>("sql");
        for (const char *name : {"V_ORDER", "V_AVANS", "V_Get_Old", "V_Periods", "V_Setup", "V_Distributor_Check"})
            QTest::newRow(name) << QStringLiteral("SELECT * FROM %1").arg(QLatin1String(name));
        // Nothing is due while both closed months are advanced; one rolled
        // back is due again.
        QTest::newRow("V_Get_new after DElete_Avans") << QStringLiteral("SELECT * FROM V_Get_new");
    }
    void queriesAsInTheFile()
    {
        QFETCH(QString, sql);
        StoreFixture file;
        QVERIFY2(file.error().isEmpty(), qPrintable(file.error()));
        writeRefusalRows(file);
        writeRefusalRows(*f);
        if (QTest::currentTestFailed())
            return;
        // An odd rate, a good now taxed, a distributor and an order changed
        // through the procedures.
        const QString today = StoreFixture::iso(QDate::currentDate());
        for (const QString &sqlWrite :
             {QStringLiteral("UPDATE SETUP SET NsP = 555, OurName = 'ООО «Тарво»'"),
              QStringLiteral("INSERT INTO Good_Update VALUES ('Хлеб ржаной', '32.5', 1, 2)"),
              QStringLiteral("INSERT INTO Distributor_Update VALUES ('Петров П.', 'Тверь', '', '1980-02-29', 2)"),
              QStringLiteral("INSERT INTO Order_Update VALUES ('%1', 2, 2)").arg(today)}) {
            QCOMPARE(file.query(sqlWrite).error, QString());
            QCOMPARE(f->exec(sqlWrite).error, QString());
        }
        QCOMPARE(file.addLine(2, 2, 3), 4);
        QCOMPARE(f->addLine(2, 2, 3), 4);
        if (QTest::currentDataTag() == QLatin1String("V_Get_new after DElete_Avans")) {
            QCOMPARE(file.call(QStringLiteral("DElete_Avans")), QString());
            QCOMPARE(f->call(QStringLiteral("DElete_Avans")), QString());
        }
        const QStringList expected = rowsOf(file.query(sql));
        QVERIFY(expected.size() > 1);
        QCOMPARE(rowsOf(f->exec(sql)), expected);
    }

    // A list sorted by name with "collate NOCASE" comes out of the server in
    // the program's Russian order: case does not count, Ё beside Е,
    // Cyrillic before Latin.
    void namesInRussianOrder()
    {
        const QStringList names{QStringLiteral("Яблоко"), QStringLiteral("ель"),   QStringLiteral("Ёлка"),
                                QStringLiteral("zeta"),   QStringLiteral("елка"),  QStringLiteral("Еж"),
                                QStringLiteral("Alpha"),  QStringLiteral("абрикос"), QStringLiteral("Жук"),
                                QStringLiteral("10"),     QStringLiteral("9"),     QStringLiteral("ёж"),
                                QStringLiteral("еж"),     QStringLiteral("Иванов-Петров"), QStringLiteral("Иванов Петр"),
                                QStringLiteral("Иванова"), QStringLiteral("О'Нил"), QStringLiteral("№ 5"),
                                QStringLiteral("ООО «Ромашка»"), QStringLiteral("Ромашка"), QStringLiteral("Über")};
        for (const QString &name : names)
            QCOMPARE(f->addDistributor(name) > 0, true);
        const auto r = f->exec(QStringLiteral("SELECT FIO FROM DISTRIBUTOR ORDER BY FIO collate NOCASE"));
        QCOMPARE(r.error, QString());
        QStringList sorted;
        for (const QVariantList &row : r.rows)
            sorted << row.first().toString();
        QCOMPARE(sorted.size(), names.size());
        QStringList expected = names;
        std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return tarvo::collation::compare(a, b) < 0;
        });
        QCOMPARE(sorted, expected);
    }
};

TARVO_TEST_CORE_MAIN(TestStoreServerRules)
#include "tst_store_server_rules.moc"
