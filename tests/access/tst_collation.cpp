// The alphabetical order of texts: the comparison itself, a list read through
// the program's connection, and the same statement in the stock sqlite3
// shell, which knows only SQLite's own NOCASE.
#include "tests/common/TestMain.h"
#include "data/Collation.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "store/Store.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace tarvo;

namespace {

// The names a Russian reader expects in this order: case does not count, Ё
// stands with Е, Cyrillic before Latin, each alphabet in its own order.
const QStringList SortedNames{
    QStringLiteral("Абрикос"), QStringLiteral("арбуз"),   QStringLiteral("Вафли"),
    QStringLiteral("ёж"),      QStringLiteral("Ёлка"),    QStringLiteral("ель"),
    QStringLiteral("Яблоко"),  QStringLiteral("apple"),   QStringLiteral("Banana"),
    QStringLiteral("cherry"),
};

// The ascending or descending goods statement as two lines, its ORDER BY taken from
// DataSet::orderByLine with the third argument true, which orderLine shows names collate NOCASE.
QString statement(bool descending)
{
    return QStringLiteral("SELECT * FROM GOOD\n") + DataSet::orderByLine(QStringLiteral("GOOD_NAME"), descending, true);
}

} // namespace

class TestCollation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The names stored in an order that is neither binary nor alphabetical.
        QStringList stored = SortedNames;
        std::reverse(stored.begin(), stored.end());
        // Reversed and then rotated by three, the ten names are stored as Яблоко, ель, Ёлка, ёж,
        // Вафли, арбуз, Абрикос, cherry, Banana, apple, so a result in SortedNames' order comes
        // from the sort, not from the rows' own order.
        std::rotate(stored.begin(), stored.begin() + 3, stored.end());
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE GOOD (ID_GOOD INTEGER PRIMARY KEY, GOOD_NAME TEXT(50))")));
            for (const QString &name : std::as_const(stored)) {
                QVERIFY(q.prepare(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES (?)")));
                q.addBindValue(name);
                QVERIFY(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        // The working folder moves to the store only after it is built and closed; the two
        // connection tests below open it through Connection::workingFolderStore().
        m_saved = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void cleanupTestCase() { QDir::setCurrent(m_saved); }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("lower case before a capital later in the alphabet")
            << QStringLiteral("арбуз") << QStringLiteral("Шампунь") << -1;
        QTest::newRow("Ё among the Е words, not before А")
            << QStringLiteral("Абрикос") << QStringLiteral("Ёлка") << -1;
        QTest::newRow("Ё weighs as Е: ёлка before ель") << QStringLiteral("Ёлка") << QStringLiteral("ель") << -1;
        QTest::newRow("the same word: Е before Ё") << QStringLiteral("елка") << QStringLiteral("ёлка") << -1;
        QTest::newRow("case alone makes no difference") << QStringLiteral("ШАМПУНЬ") << QStringLiteral("шампунь") << 0;
        QTest::newRow("Latin case-insensitive") << QStringLiteral("apple") << QStringLiteral("Banana") << -1;
        QTest::newRow("Cyrillic before Latin") << QStringLiteral("Яблоко") << QStringLiteral("apple") << -1;
        QTest::newRow("a shorter word first") << QStringLiteral("Мыло") << QStringLiteral("мыло детское") << -1;
        // A trailing space is more than a difference of case: the texts stay unequal and the
        // shorter one comes first.
        QTest::newRow("not only case: not equal") << QStringLiteral("мыло") << QStringLiteral("мыло ") << -1;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const auto signOf = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(signOf(collation::compare(a, b)), sign);
        QCOMPARE(signOf(collation::compare(b, a)), -sign);
        // Places made from sort keys order the texts alike.
        const QList<int> places = collation::places({b, a, b});
        QCOMPARE(signOf(places[1] - places[0]), sign);
        QCOMPARE(places[0], places[2]);
        QCOMPARE(std::min(places[0], places[1]), 1);
        QCOMPARE(std::max(places[0], places[1]), sign == 0 ? 1 : 2);
    }

    void orderLine_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("line");
        // The line names SQLite's NOCASE, so the stock shell can still run the statement, while
        // the program's connection yields the alphabetical order that listThroughTheConnection
        // checks.
        QTest::newRow("ascending") << false << QStringLiteral("order by FIO collate NOCASE");
        QTest::newRow("descending") << true << QStringLiteral("order by FIO collate NOCASE desc");
    }
    void orderLine()
    {
        QFETCH(bool, descending);
        QFETCH(QString, line);
        QCOMPARE(DataSet::orderByLine(QStringLiteral("FIO"), descending, true), line);
    }

    // A list read through the program's connection comes in the
    // alphabetical order, ascending and descending.
    void listThroughTheConnection_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void listThroughTheConnection()
    {
        QFETCH(bool, descending);
        // A connection of its own to the working folder's store, set on the data set before it
        // opens, not the default one.
        Connection connection(Connection::workingFolderStore());
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setConnection(&connection);
        goods.setSql(statement(descending).split(QLatin1Char('\n')));
        goods.open();
        QStringList names;
        for (int r = 0; r < goods.rowCount(); ++r)
            names << goods.valueAt(r, goods.fieldIndex(QStringLiteral("GOOD_NAME"))).toString();
        QStringList expected = SortedNames;
        // Descending is the exact reverse only because no two of the names compare equal.
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(names, expected);
    }

    // More texts than the comparison keeps the weights of: the store's
    // order of a long list (the weights dropped and made again while it
    // sorts) is still the alphabetical one, every text once.
    void longListThroughTheConnection()
    {
        Connection connection(Connection::workingFolderStore());
        QSqlDatabase db = connection.database();
        QSqlQuery q(db);
        // A TEMP table lives only in this connection, so the Tarvo.mdb the other tests read stays
        // unchanged.
        QVERIFY(q.exec(QStringLiteral("CREATE TEMP TABLE LONG_LIST (T TEXT)")));
        QStringList texts;
        const QStringList stems = SortedNames;
        // Each of the 20000 texts is a name cycling through SortedNames plus a number scattered by
        // (i * 7919) % 20011: i = 3 gives "ёж 3746" (23757 - 20011), so the rows go in far from
        // sorted.
        for (int i = 0; i < 20000; ++i)
            texts << stems.at(i % stems.size()) + QLatin1Char(' ') + QString::number((i * 7919) % 20011);
        // The 20000 inserts are committed together rather than one commit per row.
        QVERIFY(db.transaction());
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO LONG_LIST (T) VALUES (?)")));
        for (const QString &t : std::as_const(texts)) {
            q.addBindValue(t);
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
        QVERIFY(q.exec(QStringLiteral("SELECT T FROM LONG_LIST ORDER BY T COLLATE NOCASE")));
        QStringList sorted;
        while (q.next())
            sorted << q.value(0).toString();
        QCOMPARE(sorted.size(), texts.size());
        // Each neighbouring pair is checked with collation::compare, the order the store must have
        // produced; the text after a misplaced pair is printed.
        for (qsizetype i = 1; i < sorted.size(); ++i)
            QVERIFY2(collation::compare(sorted.at(i - 1), sorted.at(i)) <= 0, qPrintable(sorted.at(i)));
        // Sorting both lists the same binary way and comparing them shows the store returned each
        // text exactly once, none lost or doubled.
        std::sort(texts.begin(), texts.end());
        QStringList again = sorted;
        std::sort(again.begin(), again.end());
        QCOMPARE(again, texts);
    }

    // The same statement runs from the stock shell (SQLite's own NOCASE
    // there) and gives every row.
    void sameStatementInTheStockShell()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QProcess p;
        // The statement goes as one shell argument, so its line break becomes a space; selecting
        // only GOOD_NAME makes each output line a bare name.
        p.start(shell, {QStringLiteral("-batch"), m_dir.filePath(QStringLiteral("Tarvo.mdb")),
                        statement(false).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(
                            QStringLiteral("SELECT *"), QStringLiteral("SELECT GOOD_NAME"))});
        QVERIFY(p.waitForFinished(30000));
        // Empty standard error and exit code 0 show the stock shell accepted the statement's
        // collate NOCASE.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both lists are sorted binarily before comparing: the shell's own NOCASE orders
        // differently, so only the set of rows is checked here.
        rows.sort();
        QStringList expected = SortedNames;
        expected.sort();
        QCOMPARE(rows, expected);
    }

    // Nothing the store keeps names a collation: its tables, indexes and
    // stored queries sort and compare the same in any SQLite.
    void storeNamesNoCollation()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        // A fresh store from store::create, whose schema text in sqlite_master is searched for
        // COLLATE; the query skips rows whose sql is null, such as SQLite's automatic indexes.
        store::create(path);
        QStringList found;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL")));
            int objects = 0;
            while (q.next()) {
                ++objects;
                if (q.value(1).toString().contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive))
                    found << q.value(0).toString();
            }
            // At least one object must be seen, so an empty result below is not just an empty
            // scan.
            QVERIFY(objects > 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
        QCOMPARE(found, QStringList());
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

TARVO_TEST_CORE_MAIN(TestCollation)
#include "tst_collation.moc"
