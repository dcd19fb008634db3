// The store's definition as the program's data layer sees it: the columns
// and declared types of every table and stored query, the parameters of every
// procedure, the version marks, and the library's create and check.

#include "tests/common/TestMain.h"
#include "StoreFixture.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Runs statements on a file through a private connection (foreign keys off,
// as any SQLite client may have them).
QString spoil(const QString &path, const QStringList &statements)
{
    // One fixed connection name is used. Removing it at the end lets the next call add it again.
    const QString name = QStringLiteral("spoil");
    QString error;
    {
        // The database handle lives only inside this block, so no copy of it is left when
        // removeDatabase runs; Qt warns of a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed open returns the driver's error text and runs no statement.
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            for (const QString &s : statements) {
                // Execution stops at the first failing statement and prefixes the error with that
                // statement's text, so callers can tell with startsWith which one failed. Later
                // statements are not run.
                if (!q.exec(s)) {
                    error = s + QStringLiteral(": ") + q.lastError().text();
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The rows of a statement on a file, read through a private connection.
QList<QVariantList> read(const QString &path, const QString &sql)
{
    // This function has its own connection name, so it never clashes with a spoil connection.
    const QString name = QStringLiteral("read");
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A file that cannot be opened gives an empty list.
        if (db.open()) {
            QSqlQuery q(db);
            // A failing statement yields a single row holding the error text, which makes any
            // comparison of rows fail visibly. next() then gives nothing more.
            if (!q.exec(sql))
                rows << QVariantList{QStringLiteral("error: ") + q.lastError().text()};
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Opens Tarvo.mdb in `folder` as the program does, upgrade included; returns
// the open's error, empty when the store opened.
QString openAsTheProgram(const QString &folder)
{
    // The current directory points at folder while the connection exists, and it is restored
    // afterwards.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder);
    QString openError;
    {
        // The connection is scoped so that it closes before the directory is restored.
        tarvo::Connection connection(tarvo::Connection::workingFolderStore());
        // With the expected identity and the upgrade function set, the open runs the same version
        // check and upgrade that the program's open runs.
        connection.setExpectedIdentity(tarvo::store::applicationId(), tarvo::store::schemaVersion());
        connection.setUpgrade(&tarvo::store::upgrade);
        try {
            // database() performs the open. A failure arrives as a DataError, and its message
            // becomes the return value.
            connection.database();
        } catch (const tarvo::DataError &e) {
            openError = e.message();
        }
    }
    QDir::setCurrent(saved);
    return openError;
}

} // namespace

class TestStoreSchema : public QObject
{
    Q_OBJECT

private slots:
    void marks()
    {
        StoreFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        // The library's version, the file's user_version and the application_id must all agree on
        // a new store.
        QCOMPARE(tarvo::store::schemaVersion(), 4);
        QCOMPARE(f.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
        QCOMPARE(f.scalar(QStringLiteral("PRAGMA application_id")).toInt(),
                 tarvo::store::applicationId());
        QVERIFY(tarvo::store::applicationId() != 0);
        // check finds nothing to report on a new store.
        QCOMPARE(tarvo::store::check(f.path()).problems, QStringList());
    }

    // "select * from <name>": the columns and what sqlite3_column_decltype
    // reports for each. Computed columns of the stored queries have none.
    void declaredTypes_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("columns");
        // The declared width shared by every SETUP text column.
        const QString t50 = QStringLiteral("TEXT(50)");
        QTest::newRow("DISTRIBUTOR") << "DISTRIBUTOR"
            << QStringList{"ID_DISTRIBUTOR:INTEGER", "FIO:TEXT(50)", "ADDRESS:TEXT(250)",
                           "BIRTHDAY:DATETIME", "PHONE:TEXT(50)"};
        QTest::newRow("GOOD") << "GOOD"
            << QStringList{"ID_GOOD:INTEGER", "GOOD_NAME:TEXT(50)", "PRICE:CURRENCY", "NsP:BOOLEAN"};
        // ORDER is bracketed because it is an SQL keyword.
        QTest::newRow("ORDER") << "[ORDER]"
            << QStringList{"ID_ORDER:INTEGER", "DATE:DATETIME", "ID_DISTRIBUTOR:INTEGER"};
        QTest::newRow("ORDER_LINE") << "ORDER_LINE"
            << QStringList{"ID_ORDER_LINE:INTEGER", "ID_ORDER:INTEGER", "ID_GOOD:INTEGER",
                           "QUANTITY:INTEGER"};
        // SETUP has fifteen TEXT(50) columns in this order, followed by NsP as CURRENCY.
        QStringList setup;
        for (const char *c : {"OurName", "OurINN", "OurBank", "OurBIK", "OurKorrSch", "OurRs", "OurFIO",
                              "OurTel", "OurIMNS", "MNSINN", "MNSBank", "MNSBIK", "MNSKorrSch", "MNSRs",
                              "MNSNAME"})
            setup << QLatin1String(c) + QLatin1Char(':') + t50;
        setup << QStringLiteral("NsP:CURRENCY");
        QTest::newRow("SETUP") << "SETUP" << setup;
        QTest::newRow("AVANS") << "AVANS"
            << QStringList{"ID_AVANS:INTEGER", "Data:DATETIME", "SUMMA:CURRENCY"};

        // A name followed by a bare colon, such as Lock here, is a computed column with no
        // declared type.
        QTest::newRow("V_ORDER") << "V_ORDER"
            << QStringList{"FIO:TEXT(50)", "ADDRESS:TEXT(250)", "PHONE:TEXT(50)", "DATE:DATETIME",
                           "Lock:", "ID_ORDER:INTEGER", "ID_DISTRIBUTOR:INTEGER"};
        QTest::newRow("V_AVANS") << "V_AVANS"
            << QStringList{"ID_AVANS:INTEGER", "Data:DATETIME", "Month:DATETIME", "Year:DATETIME",
                           "SUMMA:CURRENCY"};
        QTest::newRow("V_Get_new") << "V_Get_new" << QStringList{"NewDate:", "SUMM:"};
        QTest::newRow("V_Get_Old") << "V_Get_Old" << QStringList{"Data:DATETIME", "SUMMA:CURRENCY"};
        QTest::newRow("V_Periods") << "V_Periods" << QStringList{"Period:", "Start:", "Finish:"};
        QTest::newRow("V_Setup") << "V_Setup"
            << QStringList{"OurIMNS:TEXT(50)", "OURFIO:TEXT(50)", "OurTel:TEXT(50)", "Name:", "NspVal:"};
        QTest::newRow("V_Distributor_Check") << "V_Distributor_Check"
            << QStringList{"ID_ORDER:INTEGER", "DATE:DATETIME", "FIO:TEXT(50)", "ID_ORDER_LINE:INTEGER",
                           "ID_GOOD:INTEGER", "GOOD_NAME:TEXT(50)", "QUANTITY:INTEGER", "PRICE:CURRENCY",
                           "SUMMA:", "NsP_Sum:", "ID_DISTRIBUTOR:INTEGER", "ADDRESS:TEXT(250)",
                           "PHONE:TEXT(50)"};
    }
    void declaredTypes()
    {
        QFETCH(QString, object);
        QFETCH(QStringList, columns);
        StoreFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        // declaredColumns gives one "name:type" entry per column, in the form the rows above spell
        // out.
        QCOMPARE(f.declaredColumns(QStringLiteral("select * from ") + object), columns);
    }

    // A procedure's view lists its parameters in calling order.
    void procedureParameters_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("Distributor_Insert") << "Distributor_Insert"
            << QStringList{"P_FIO", "P_ADDRESS", "P_PHONE", "P_BIRTHDAY"};
        QTest::newRow("Distributor_Update") << "Distributor_Update"
            << QStringList{"P_FIO", "P_ADDRESS", "P_PHONE", "P_BIRTHDAY", "P_ID_DISTRIBUTOR"};
        QTest::newRow("Distributor_Delete") << "Distributor_Delete" << QStringList{"P_ID_DISTRIBUTOR"};
        // Good_Insert spells its flag P_NsP and Good_Update spells it P_NSP. The comparison is
        // exact, so each spelling is held as it is.
        QTest::newRow("Good_Insert") << "Good_Insert" << QStringList{"P_GOOD_NAME", "P_PRICE", "P_NsP"};
        QTest::newRow("Good_Update") << "Good_Update"
            << QStringList{"P_GOOD_NAME", "P_PRICE", "P_NSP", "P_ID_GOOD"};
        QTest::newRow("Good_Delete") << "Good_Delete" << QStringList{"P_ID_GOOD"};
        QTest::newRow("Order_Insert") << "Order_Insert" << QStringList{"P_DATE", "P_ID_DISTRIBUTOR"};
        QTest::newRow("Order_Update") << "Order_Update"
            << QStringList{"P_DATE", "P_ID_DISTRIBUTOR", "P_ID_ORDER"};
        QTest::newRow("Order_Delete") << "Order_Delete" << QStringList{"P_ID_ORDER"};
    }
    void procedureParameters()
    {
        QFETCH(QString, procedure);
        QFETCH(QStringList, parameters);
        StoreFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        // Reading a procedure's view gives its parameter names as the column names.
        const auto r = f.query(QStringLiteral("select * from ") + procedure);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columns, parameters);
        // A procedure's view never keeps a row.
        QCOMPARE(r.rows.size(), 0);
    }

    // An existing file is replaced only when asked, and kept beside the new
    // store under a name no file has, never overwritten.
    void createKeepsAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        // Plain text at the store's path stands for any existing file that is not a store.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a store");
        file.close();

        // Without the replace flag, create refuses and the file is left byte for byte as it was.
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }),
                 QStringLiteral("Файл «%1» уже существует").arg(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a store"));
        file.close();

        QStringList notes;
        // With replace set, the old file is moved to path + ".bak" and the notes tell the user so.
        // The new store then passes check.
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path, true, &notes); }), QString());
        QCOMPARE(tarvo::store::check(path).problems, QStringList());
        QVERIFY2(notes.contains(QStringLiteral("Прежнее хранилище сохранено как «%1.bak»").arg(path)),
                 qPrintable(notes.join(QLatin1Char('\n'))));
        QFile backup(path + QStringLiteral(".bak"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("not a store"));
        backup.close();

        // A second and a third replacement keep the earlier copies.
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::demo(path, true); }), QString());
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path, true); }), QString());
        // .bak is already taken, so each later replacement takes the next free suffix, .bak.2 and
        // then .bak.3. entryList sorts the names.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Tarvo.mdb", "Tarvo.mdb.bak", "Tarvo.mdb.bak.2", "Tarvo.mdb.bak.3"}));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("not a store"));
        QCOMPARE(tarvo::store::check(path + QStringLiteral(".bak.2")).problems, QStringList());   // the empty store
        QCOMPARE(tarvo::store::check(path + QStringLiteral(".bak.3")).problems, QStringList());   // the demo
    }

    // A store of version 1, opened by the program, is brought up to date in
    // place: its rows are kept, dates written there with a time of day (which
    // no period matched) keep their date, and the rules of this version hold.
    void versionOneStoreIsUpgradedOnOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        // The fixture writes a store file of schema version 1.
        QCOMPARE(StoreFixture::writeVersion1Store(path), QString());
        // Dates with a time of day are written through the version 1 procedures, which accept
        // them. The AVANS row gives the store one accrued month before the upgrade.
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15T00:00:00')",
                              "INSERT INTO Good_Insert VALUES ('Шампунь', 150.5, 1)",
                              "INSERT INTO Order_Insert VALUES ('2025-03-31 00:00:00', 1)",
                              "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 10)",
                              "INSERT INTO AVANS (Data, SUMMA) VALUES ('2025-01-01', 1)"}),
                 QString());
        // On the old store, check flags each of the two dates with a time of day and reports
        // version 1.
        const tarvo::store::CheckReport before = tarvo::store::check(path);
        QCOMPARE(before.problems,
                 QStringList({QStringLiteral("Нарушают правила хранилища (строк: 1): заказы с датой не в виде "
                                             "ГГГГ-ММ-ДД от 01.01.1900 до 31.12.9999"),
                              QStringLiteral("Нарушают правила хранилища (строк: 1): дистрибьюторы с датой "
                                             "рождения не в виде ГГГГ-ММ-ДД от 01.01.1900 до 31.12.9999")}));
        QCOMPARE(before.notes, QStringList());
        QCOMPARE(before.version, 1);
        // The file's bytes before the open, for comparison with the backup that the open leaves.
        QByteArray original;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            original = file.readAll();
        }

        QCOMPARE(openAsTheProgram(dir.path()), QString());
        // The store as it was is kept beside it, byte for byte.
        {
            QFile backup(path + QStringLiteral(".bak"));
            QVERIFY(backup.open(QIODevice::ReadOnly));
            QVERIFY(backup.readAll() == original);
        }
        // The backup is still a version 1 store.
        QCOMPARE(read(path + QStringLiteral(".bak"), QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{1}}));

        QCOMPARE(read(path, QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{4}}));
        // Both dates lose their time of day during the upgrade, and the other rows keep their
        // values.
        QCOMPARE(read(path, QStringLiteral("SELECT BIRTHDAY FROM DISTRIBUTOR")), (QList<QVariantList>{{"1970-01-15"}}));
        QCOMPARE(read(path, QStringLiteral("SELECT ID_ORDER, DATE FROM [ORDER]")),
                 (QList<QVariantList>{{1, "2025-03-31"}}));
        QCOMPARE(read(path, QStringLiteral("SELECT * FROM AVANS")), (QList<QVariantList>{{1, "2025-01-01", 1}}));
        // The price 150.5 reads back as 1505000, in ten-thousandths.
        QCOMPARE(read(path, QStringLiteral("SELECT QUANTITY, PRICE FROM ORDER_LINE JOIN GOOD USING (ID_GOOD)")),
                 (QList<QVariantList>{{10, 1505000}}));
        // The first quarter of 2025 now holds the order.
        QCOMPARE(read(path, QStringLiteral("SELECT count(*) FROM [ORDER] "
                                           "WHERE DATE >= '2025-01-01' AND DATE <= '2025-03-31'")),
                 (QList<QVariantList>{{1}}));
        // After the upgrade, the ORDER_LINE_ORDER index covers these three columns in this order.
        QCOMPARE(read(path, QStringLiteral("SELECT group_concat(name) FROM pragma_index_info('ORDER_LINE_ORDER')")),
                 (QList<QVariantList>{{"ID_ORDER,ID_GOOD,QUANTITY"}}));
        // The upgrade counts the one existing order into ORDER_COUNT.
        QCOMPARE(read(path, QStringLiteral("SELECT ORDERS FROM ORDER_COUNT")), (QList<QVariantList>{{1}}));
        // The upgraded Add_Avans refuses a call that passes a value.
        const QString refused = spoil(path, {"INSERT INTO Add_Avans VALUES (1)"});
        QVERIFY2(refused.contains(QStringLiteral("Процедура Add_Avans вызывается без параметров")), qPrintable(refused));
        const tarvo::store::CheckReport after = tarvo::store::check(path);
        QCOMPARE(after.problems, QStringList());
        QCOMPARE(after.notes, QStringList());
        QCOMPARE(after.version, 4);
    }

    // A store of version 2 gains the number of orders, counted once on open
    // and kept by the store from then on.
    void versionTwoStoreGainsTheOrderCount()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::writeVersion2Store(path), QString());
        // Three orders are inserted and the second is deleted, so two remain for the open to
        // count.
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15')",
                              "INSERT INTO Order_Insert VALUES ('2025-03-31', 1)",
                              "INSERT INTO Order_Insert VALUES ('2025-04-01', 1)",
                              "INSERT INTO Order_Insert VALUES ('2025-04-02', 1)",
                              "INSERT INTO Order_Delete VALUES (2)"}),
                 QString());
        QCOMPARE(tarvo::store::check(path).version, 2);

        QCOMPARE(openAsTheProgram(dir.path()), QString());
        QCOMPARE(read(path + QStringLiteral(".bak"), QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{2}}));
        QCOMPARE(read(path, QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{4}}));
        // The count made on open is 2.
        QCOMPARE(read(path, QStringLiteral("SELECT ORDERS FROM ORDER_COUNT")), (QList<QVariantList>{{2}}));
        // Two more orders and one deletion give 2 + 2 - 1 = 3, which the store now keeps by
        // itself, without another open.
        QCOMPARE(spoil(path, {"INSERT INTO Order_Insert VALUES ('2025-04-03', 1)",
                              "INSERT INTO Order_Insert VALUES ('2025-04-04', 1)",
                              "INSERT INTO Order_Delete VALUES (1)"}),
                 QString());
        QCOMPARE(read(path, QStringLiteral("SELECT ORDERS FROM ORDER_COUNT")), (QList<QVariantList>{{3}}));
        const tarvo::store::CheckReport after = tarvo::store::check(path);
        QCOMPARE(after.problems, QStringList());
        QCOMPARE(after.version, 4);
    }

    // A store of version 3 gains the tables' change counts on open; from
    // then on a write moves the count of each table it writes, its
    // triggers' writes included, and no other.
    void versionThreeStoreGainsTheChangeCounts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::writeVersion3Store(path), QString());
        QCOMPARE(tarvo::store::check(path).version, 3);
        QCOMPARE(openAsTheProgram(dir.path()), QString());
        QCOMPARE(read(path, QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{4}}));
        // One distributor and one order are written after the upgrade.
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15')",
                              "INSERT INTO Order_Insert VALUES ('2025-04-03', 1)"}),
                 QString());
        // Only tables with a nonzero count are listed. The order insert moves ORDER and, through
        // its trigger, ORDER_COUNT; GOOD and ORDER_LINE stay at 0.
        QCOMPARE(read(path, QStringLiteral("SELECT TABLE_NAME, CHANGES FROM TABLE_CHANGES WHERE CHANGES > 0 "
                                           "ORDER BY TABLE_NAME")),
                 (QList<QVariantList>{{"DISTRIBUTOR", 1}, {"ORDER", 1}, {"ORDER_COUNT", 1}}));
        QCOMPARE(tarvo::store::check(path).problems, QStringList());
    }

    void stampOfTablesMovesWithOthersChangesToThem_data()
    {
        QTest::addColumn<QString>("other");          // what another program commits
        QTest::addColumn<QStringList>("tables");     // the stamp names
        QTest::addColumn<bool>("moved");
        // The distributor insert writes DISTRIBUTOR alone. The order insert writes ORDER and,
        // through its trigger, ORDER_COUNT.
        const QString distributor = QStringLiteral("INSERT INTO Distributor_Insert VALUES ('Петрова', 'адрес', '', '1980-02-01')");
        const QString order = QStringLiteral("INSERT INTO Order_Insert VALUES ('2025-04-03', 1)");
        QTest::newRow("a distributor; the goods") << distributor << QStringList{"GOOD"} << false;
        QTest::newRow("a distributor; the distributors") << distributor << QStringList{"DISTRIBUTOR"} << true;
        QTest::newRow("a distributor; no table named") << distributor << QStringList{} << true;
        QTest::newRow("an order; the number of orders (its trigger's)") << order << QStringList{"ORDER_COUNT"} << true;
        QTest::newRow("an order; the lines and the goods") << order << QStringList{"ORDER_LINE", "GOOD"} << false;
        // V_ORDER is a stored query with no change count. A stamp naming it therefore moves with
        // any commit, including a write to DISTRIBUTOR.
        QTest::newRow("a distributor; a table not counted among those named")
            << distributor << QStringList{"GOOD", "V_ORDER"} << true;
    }

    // A stamp naming tables moves with another program's commit to one of
    // them only, when the store counts every one of them; otherwise with any.
    void stampOfTablesMovesWithOthersChangesToThem()
    {
        QFETCH(QString, other);
        QFETCH(QStringList, tables);
        QFETCH(bool, moved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }), QString());
        // Distributor 1 exists, so an order row that refers to it is accepted.
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15')"}), QString());
        tarvo::Connection connection(path);
        const tarvo::Connection::ChangeStamp before = connection.changeStamp(tables);
        // Taking the stamp again with nothing changed gives the same stamp. Any later difference
        // therefore comes from the other commit alone.
        QCOMPARE(connection.changeStamp(tables), before);
        // The write goes through spoil's own connection, the way another program's write would.
        QCOMPARE(spoil(path, {other}), QString());
        QCOMPARE(connection.changeStamp(tables) != before, moved);
    }

    // The number of orders in ORDER_COUNT follows every write that adds or
    // deletes orders, by procedure or plain SQL, a row or many at once;
    // a refused or rolled back write leaves it as it was.
    void orderCountFollowsTheOrders_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("refusal");   // of the last statement
        QTest::addColumn<int>("orders");
        const QString insert = QStringLiteral("INSERT INTO Order_Insert VALUES ('2025-04-01', 1)");
        // Three inserts and one deletion leave 2 orders.
        QTest::newRow("procedures")
            << QStringList{insert, insert, insert, "INSERT INTO Order_Delete VALUES (2)"} << QString() << 2;
        // Five orders inserted in one statement and two deleted in another leave 3.
        QTest::newRow("many rows at once")
            << QStringList{"INSERT INTO [ORDER] (DATE, ID_DISTRIBUTOR) VALUES ('2025-04-01', 1), ('2025-04-02', 1), "
                           "('2025-04-03', 1), ('2025-04-04', 1), ('2025-04-05', 1)",
                           "DELETE FROM [ORDER] WHERE ID_ORDER IN (2, 4)"}
            << QString() << 3;
        QTest::newRow("every order deleted") << QStringList{insert, insert, "DELETE FROM [ORDER]"} << QString() << 0;
        // Replacing order 1 by its ID is refused, so the count stays at the 1 from the first
        // insert.
        QTest::newRow("an order replaced in place")
            << QStringList{insert,
                           "INSERT OR REPLACE INTO [ORDER] (ID_ORDER, DATE, ID_DISTRIBUTOR) VALUES (1, '2025-05-01', 1)"}
            << QStringLiteral("Заказ с таким номером уже есть") << 1;
        // The rollback undoes both inserts inside the transaction, so only the first order stays.
        QTest::newRow("rolled back") << QStringList{insert, "BEGIN", insert, insert, "ROLLBACK"} << QString() << 1;
    }
    void orderCountFollowsTheOrders()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, refusal);
        QFETCH(int, orders);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }), QString());
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15')"}),
                 QString());
        // spoil stops at the first error. For a refusal row, the error must start with the last
        // statement, which shows that every earlier statement ran.
        const QString error = spoil(path, statements);
        if (refusal.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.startsWith(statements.last()) && error.contains(refusal), qPrintable(error));
        // The kept count and a fresh count of the table must both equal the expected number, so
        // the kept count cannot drift from the table.
        QCOMPARE(read(path, QStringLiteral("SELECT (SELECT ORDERS FROM ORDER_COUNT), (SELECT count(*) FROM [ORDER])")),
                 (QList<QVariantList>{{orders, orders}}));
        QCOMPARE(tarvo::store::check(path).problems, QStringList());
    }

    // Add_Avans trusts its own reading of V_Get_new only for the length of
    // its call: once it returns, an advance written directly is held to
    // V_Get_new again, and the call has left no row behind.
    void addAvansTrustsItsReadingOnlyDuringTheCall()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }), QString());
        const QString twoMonthsAgo = StoreFixture::iso(StoreFixture::monthStart(-2));
        const QString lastMonth = StoreFixture::iso(StoreFixture::monthStart(-1));
        // Two months back holds 10 shampoos and last month holds 3. Add_Avans is then called
        // through its view with no values.
        QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', 'адрес', '', '1970-01-15')",
                              "INSERT INTO Good_Insert VALUES ('Шампунь', 150.5, 1)",
                              QStringLiteral("INSERT INTO Order_Insert VALUES ('%1', 1)").arg(twoMonthsAgo),
                              "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 10)",
                              QStringLiteral("INSERT INTO Order_Insert VALUES ('%1', 1)").arg(lastMonth),
                              "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (2, 1, 3)",
                              "INSERT INTO Add_Avans DEFAULT VALUES"}),
                 QString());
        // Only the earlier month is accrued: 10 × 150.5 × 5 % = 75.25, kept as 752500.
        QCOMPARE(read(path, QStringLiteral("SELECT Data, SUMMA FROM AVANS")),
                 (QList<QVariantList>{{twoMonthsAgo, 752500}}));
        // The call leaves no row in its own view.
        QCOMPARE(read(path, QStringLiteral("SELECT count(*) FROM Add_Avans")), (QList<QVariantList>{{0}}));
        // Last month's tax is 3 x 150.5 x 5 % = 22.575.
        const QString refused = spoil(path, {QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES ('%1', 1)")
                                                 .arg(lastMonth)});
        QVERIFY2(refused.contains(QStringLiteral("Аванс начисляется только процедурой Add_Avans")), qPrintable(refused));
        // The same direct insert with the exact due amount, 225750, is accepted.
        QCOMPARE(spoil(path, {QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES ('%1', 225750)").arg(lastMonth)}),
                 QString());
        // Once last month is accrued as well, nothing is left due and Add_Avans refuses.
        const QString nothingDue = spoil(path, {"INSERT INTO Add_Avans DEFAULT VALUES"});
        QVERIFY2(nothingDue.contains(QStringLiteral("Начислять нечего")), qPrintable(nothingDue));
        // The refused insert and the refused call added no advance; the two accepted advances
        // remain.
        QCOMPARE(read(path, QStringLiteral("SELECT count(*) FROM AVANS")), (QList<QVariantList>{{2}}));
    }

    // An upgrade the store refuses throws StoreError; the program's open
    // tells it as the reason the store cannot be opened, and the store keeps
    // its version and its rows.
    void refusedUpgradeIsTheOpenError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(StoreFixture::writeVersion1Store(path), QString());
        // A table in the place of a stored query this version lays.
        QCOMPARE(spoil(path, {"CREATE TABLE GOOD_Write (a)",
                              "INSERT INTO Good_Insert VALUES ('Шампунь', 150.5, 1)"}),
                 QString());

        // The open runs the upgrade, which meets the table standing where it lays a stored query.
        const QString openError = openAsTheProgram(dir.path());
        QVERIFY2(openError.startsWith(QStringLiteral("Не удалось обновить базу данных «"))
                     && openError.contains(QStringLiteral("Tarvo.mdb» с версии схемы 1 до 4: ")),
                 qPrintable(openError));
        QVERIFY2(openError.contains(QLatin1String("GOOD_Write")), qPrintable(openError));
        // The refused upgrade leaves the version at 1, keeps the good, and leaves GOOD_Write as a
        // table.
        QCOMPARE(read(path, QStringLiteral("PRAGMA user_version")), (QList<QVariantList>{{1}}));
        QCOMPARE(read(path, QStringLiteral("SELECT GOOD_NAME FROM GOOD")), (QList<QVariantList>{{"Шампунь"}}));
        QCOMPARE(read(path, QStringLiteral("SELECT type FROM sqlite_schema WHERE name = 'GOOD_Write'")),
                 (QList<QVariantList>{{"table"}}));
    }

    // upgrade() knows no version below 1.
    void upgradeRefusesAnUnknownVersion()
    {
        StoreFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        // Version 0 is below every version upgrade knows. The fixture's store keeps version 4.
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::upgrade(f.db(), 0); }),
                 QStringLiteral("Версия схемы 0 неизвестна"));
        QCOMPARE(f.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    }

    void createIntoMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/such/Tarvo.mdb"));
        // The message names the missing folder, not the file.
        QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }),
                 QStringLiteral("Папка «%1» не существует").arg(dir.filePath(QStringLiteral("no/such"))));
        // The refused create leaves no file behind.
        QVERIFY(!QFile::exists(path));
    }

    // check() names every problem and writes nothing.
    void checkFindsProblems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The test fills %1 with the folder for a missing file and with the file's path otherwise.
        QTest::newRow("missing file") << "missing" << "Файл базы данных «Tarvo.mdb» не найден в папке «%1».";
        QTest::newRow("not SQLite") << "text"
            << "Файл «%1» не является базой данных программы: это не файл базы данных SQLite.";
        // The two-argument arg puts "%1" back in the place of %1 and the id in the place of %2,
        // which leaves %1 for the test to fill.
        QTest::newRow("another program's SQLite file") << "foreign"
            << QStringLiteral("Файл «%1» не является базой данных программы: в нём нет метки программы "
                              "(application_id 0, ожидается %2).")
                   .arg(QStringLiteral("%1"), QString::number(tarvo::store::applicationId()));
        // Another program's file that carries the program's mark is still no store of it.
        QTest::newRow("another program's file with our mark") << "marked"
            << "Файл «%1» не является базой данных программы: в нём нет таблиц DISTRIBUTOR, GOOD, ORDER, "
               "ORDER_LINE, SETUP, AVANS.";
        QTest::newRow("a store of version 0") << "version0"
            << "Файл «%1» не является базой данных программы: версия схемы 0.";
        QTest::newRow("newer schema version") << "version" << "Версия схемы 5, ожидается 4";
        // All three problems appear, one per line, in this order.
        QTest::newRow("rows beyond the rules") << "rules"
            << "Нарушают правила хранилища (строк: 1): строки заказов с количеством не от 0 до 100 000\n"
               "Нарушают правила хранилища (строк: 2): заказы с датой не в виде ГГГГ-ММ-ДД от 01.01.1900 до "
               "31.12.9999\n"
               "В таблице SETUP должна быть одна строка, а их 2";
        QTest::newRow("broken reference") << "reference"
            << "Нарушена ссылка: таблица ORDER_LINE, строка 1 ссылается на отсутствующую запись таблицы GOOD";
    }
    void checkFindsProblems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        if (kind == QLatin1String("text")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 'x' bytes, which SQLite does not read as one of its files.
            file.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("foreign")) {
            // Creating any table makes an SQLite file whose application_id is still 0.
            QCOMPARE(spoil(path, {QStringLiteral("CREATE TABLE t (a)")}), QString());
        } else if (kind == QLatin1String("marked")) {
            // The file carries the program's mark and version 4, but none of the store's tables.
            QCOMPARE(spoil(path, {QStringLiteral("CREATE TABLE t (a)"),
                                  QStringLiteral("PRAGMA application_id = %1").arg(tarvo::store::applicationId()),
                                  QStringLiteral("PRAGMA user_version = 4")}),
                     QString());
        } else if (kind != QLatin1String("missing")) {
            // The remaining kinds start from a real new store and then spoil it.
            QCOMPARE(StoreFixture::failureOf([&] { tarvo::store::create(path); }), QString());
            if (kind == QLatin1String("version"))
                QCOMPARE(spoil(path, {QStringLiteral("PRAGMA user_version = 5")}), QString());
            if (kind == QLatin1String("version0"))
                QCOMPARE(spoil(path, {QStringLiteral("PRAGMA user_version = 0")}), QString());
            // With the check triggers dropped, rows against the rules can be written: two orders
            // with bad dates, a quantity above 100 000 on the valid order 3, and a second SETUP
            // row.
            if (kind == QLatin1String("rules"))
                QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', '', '', '1970-01-01')",
                                      "INSERT INTO Good_Insert VALUES ('Хлеб', 32.5, 0)",
                                      "DROP TRIGGER ORDER_Check_Insert",
                                      "DROP TRIGGER ORDER_LINE_Check_Insert",
                                      "DROP TRIGGER SETUP_Check_Insert",
                                      "INSERT INTO [ORDER] (DATE, ID_DISTRIBUTOR) VALUES ('0000-01-01', 1)",
                                      "INSERT INTO [ORDER] (DATE, ID_DISTRIBUTOR) VALUES ('2025-01-01 10:00', 1)",
                                      "INSERT INTO [ORDER] (DATE, ID_DISTRIBUTOR) VALUES ('2025-01-01', 1)",
                                      "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (3, 1, 2147483647)",
                                      "INSERT INTO SETUP (NsP) VALUES (500)"}),
                         QString());
            // With GOOD's delete trigger dropped, and foreign keys off in spoil's connection, the
            // good goes while its order line still refers to it.
            if (kind == QLatin1String("reference"))
                QCOMPARE(spoil(path, {"INSERT INTO Distributor_Insert VALUES ('Иванов', '', '', '1970-01-01')",
                                      "INSERT INTO Good_Insert VALUES ('Хлеб', 32.5, 0)",
                                      "INSERT INTO Order_Insert VALUES ('2025-01-01', 1)",
                                      "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 1)",
                                      "DROP TRIGGER GOOD_Check_Delete",
                                      "DELETE FROM GOOD"}),
                         QString());
        }
        // The problems are joined with newlines, so a single comparison checks every message and
        // their order.
        QCOMPARE(tarvo::store::check(path).problems.join(QLatin1Char('\n')),
                 message.contains(QLatin1String("%1"))
                     ? message.arg(kind == QLatin1String("missing") ? QFileInfo(path).absolutePath() : path)
                     : message);
        // check creates no file where none was, and deletes none.
        QCOMPARE(QFile::exists(path), kind != QLatin1String("missing"));
    }
};

TARVO_TEST_CORE_MAIN(TestStoreSchema)
#include "tst_store_schema.moc"
