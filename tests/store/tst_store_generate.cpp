// Generated stores: exact sizes, dates in order, a sound store, and advances
// that are those the store's own procedures accrue.

#include "tests/common/TestMain.h"
#include "store/Store.h"
#include "store/StoreGenerate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs statements on a store through a connection of its own and returns
// the rows of the last one.
QList<QVariantList> rows(const QString &path, const QStringList &statements)
{
    QList<QVariantList> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generated"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString &s : statements) {
                out.clear();
                if (!q.exec(s)) {
                    out << QVariantList{q.lastError().text()};
                    break;
                }
                while (q.next()) {
                    QVariantList r;
                    for (int i = 0; i < q.record().count(); ++i)
                        r << q.value(i);
                    out << r;
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generated"));
    return out;
}

QVariant scalar(const QString &path, const QString &statement)
{
    const QList<QVariantList> r = rows(path, {statement});
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

} // namespace

class TestStoreGenerate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void generatedStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.mdb"));
        const QDate today = QDate::currentDate();
        tarvo::store::generate(path, false, {300, 2500}, today);
        QCOMPARE(tarvo::store::check(path).problems, QStringList());
        QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toInt(), 300);
        QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM ORDER_LINE")).toInt(), 2500);
        QVERIFY(scalar(path, QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt() >= 10);
        QVERIFY(scalar(path, QStringLiteral("SELECT count(*) FROM GOOD WHERE NsP = 1")).toInt() > 0);
        QVERIFY(scalar(path, QStringLiteral("SELECT count(*) FROM GOOD WHERE NsP = 0")).toInt() > 0);
        // Four years up to today, numbered in date order.
        QCOMPARE(scalar(path, QStringLiteral("SELECT min(DATE) >= '%1' AND max(DATE) <= '%2' FROM \"ORDER\"")
                                  .arg(QDate(today.year() - 4, today.month(), 1).toString(Qt::ISODate),
                                       today.toString(Qt::ISODate))).toInt(), 1);
        QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM \"ORDER\" a JOIN \"ORDER\" b "
                                             "ON b.ID_ORDER = a.ID_ORDER + 1 WHERE b.DATE < a.DATE")).toInt(), 0);

        // Advances up to the third month before this one: the month after the
        // last advance is the next one due.
        const QDate dueMonth = QDate(today.year(), today.month(), 1).addMonths(-2);
        const QList<QVariantList> due = rows(path, {QStringLiteral("SELECT NewDate FROM V_Get_new")});
        QCOMPARE(due.value(0).value(0).toString(), dueMonth.toString(Qt::ISODate));
        // The latest advance is the one Add_Avans accrues once it is rolled back.
        const QList<QVariantList> latest = rows(path, {QStringLiteral("SELECT Data, SUMMA FROM V_Get_Old")});
        QCOMPARE(latest.size(), 1);
        const QList<QVariantList> again = rows(path, {QStringLiteral("INSERT INTO DElete_Avans DEFAULT VALUES"),
                                                      QStringLiteral("INSERT INTO Add_Avans DEFAULT VALUES"),
                                                      QStringLiteral("SELECT Data, SUMMA FROM V_Get_Old")});
        QCOMPARE(again, latest);
        QVERIFY(scalar(path, QStringLiteral("SELECT count(*) FROM AVANS")).toInt() >= 40);
        // The load writes the advances without the rule that holds them to
        // V_Get_new: each is its month's tax, line by line rounded half to
        // even, and every month with a taxed line before the last two has one.
        QCOMPARE(scalar(path, QStringLiteral(
                     "SELECT count(*) FROM AVANS a WHERE a.SUMMA IS NOT ("
                     " SELECT sum(T / 10000 + CASE WHEN abs(T % 10000) * 2 > 10000"
                     " OR (abs(T % 10000) * 2 = 10000 AND (T / 10000) % 2 <> 0)"
                     " THEN CASE WHEN T < 0 THEN -1 ELSE 1 END ELSE 0 END)"
                     " FROM (SELECT l.QUANTITY * g.PRICE * s.NsP AS T FROM \"ORDER\" o"
                     " JOIN ORDER_LINE l ON l.ID_ORDER = o.ID_ORDER JOIN GOOD g ON g.ID_GOOD = l.ID_GOOD, SETUP s"
                     " WHERE g.NsP = 1 AND o.DATE >= a.Data AND o.DATE < date(a.Data, '+1 month')))")).toInt(),
                 0);
        QCOMPARE(scalar(path, QStringLiteral("SELECT count(DISTINCT substr(o.DATE, 1, 7)) FROM \"ORDER\" o "
                                             "JOIN ORDER_LINE l ON l.ID_ORDER = o.ID_ORDER "
                                             "JOIN GOOD g ON g.ID_GOOD = l.ID_GOOD "
                                             "WHERE g.NsP = 1 AND o.DATE < '%1'")
                                  .arg(dueMonth.toString(Qt::ISODate))),
                 scalar(path, QStringLiteral("SELECT count(*) FROM AVANS")));

        // The load builds the orders' and lines' indexes after the rows: the
        // store ends with exactly the schema of a new store, indexes
        // included, and in the journal mode every store has at rest.
        const QString created = dir.filePath(QStringLiteral("new.mdb"));
        tarvo::store::create(created);
        // The index statistics of the load (ANALYZE) are the one addition.
        const QString schema = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema "
                                              "WHERE name NOT LIKE 'sqlite_stat%' ORDER BY type, name");
        QCOMPARE(rows(path, {schema}), rows(created, {schema}));
        QVERIFY(scalar(path, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                                            "AND tbl_name = 'ORDER_LINE' AND sql IS NOT NULL")).toInt() >= 2);
        QCOMPARE(scalar(path, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    }

    void sizesAndRefusals_data()
    {
        QTest::addColumn<qint64>("orders");
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << qint64(0) << qint64(0) << true;
        QTest::newRow("orders without lines") << qint64(5) << qint64(0) << true;
        QTest::newRow("fewer lines than orders") << qint64(50) << qint64(7) << true;
        QTest::newRow("lines without orders") << qint64(0) << qint64(3) << false;
        QTest::newRow("negative") << qint64(-1) << qint64(3) << false;
    }
    void sizesAndRefusals()
    {
        QFETCH(qint64, orders);
        QFETCH(qint64, lines);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.mdb"));
        QString error;
        try {
            tarvo::store::generate(path, false, {orders, lines});
        } catch (const tarvo::store::StoreError &e) {
            error = e.message();
        }
        QCOMPARE(error.isEmpty(), ok);
        QCOMPARE(QFile::exists(path), ok);
        if (ok) {
            QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM \"ORDER\"")).toLongLong(), orders);
            QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM ORDER_LINE")).toLongLong(), lines);
            QCOMPARE(scalar(path, QStringLiteral("SELECT ORDERS FROM ORDER_COUNT")).toLongLong(), orders);
        }
        // No leftover temporary file either way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), ok ? 1 : 0);
    }

    void toolCommand()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QProcess p;
        p.start(QStringLiteral(TARVO_STORE_TOOL),
                {QStringLiteral("generate"), QStringLiteral("--orders"), QStringLiteral("4"),
                 QStringLiteral("--lines"), QStringLiteral("9"), path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(scalar(path, QStringLiteral("SELECT count(*) FROM ORDER_LINE")).toInt(), 9);
        // An existing file is kept unless --force; a missing size is bad usage.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        p.start(QStringLiteral(TARVO_STORE_TOOL),
                {QStringLiteral("generate"), QStringLiteral("--orders"), QStringLiteral("2"),
                 QStringLiteral("--lines"), QStringLiteral("2"), path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE([&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }(), before);
        p.start(QStringLiteral(TARVO_STORE_TOOL), {QStringLiteral("generate"), QStringLiteral("--orders"),
                                                   QStringLiteral("2"), path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
    }
};

TARVO_TEST_CORE_MAIN(TestStoreGenerate)
#include "tst_store_generate.moc"
