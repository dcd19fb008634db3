// Safety copies of the store: a copy made while another connection writes,
// a restore that brings deleted rows back, damaged and foreign copies and a
// store in use refused with the store byte for byte as it was, the rotation
// of the automatic copies, and the tool's backup and restore.
#include "tests/common/TestMain.h"
#include "tests/common/Files.h"
#include "StoreFixture.h"

#include "data/FileLock.h"
#include "store/Store.h"
#include "store/StoreBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace tarvo;

using tarvo::test::readFile;
using tarvo::test::writeFile;

namespace {

// Sorted names in the folder, hidden ones included and "." and ".." left out; tests compare this
// list before and after a call to show that no store, .bak, journal or other file appeared or
// vanished.
QStringList entries(const QString &folder)
{
    QStringList list = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    list.sort();
    return list;
}

// A connection of the test's own to a store file, removed when it goes.
class Db
{
public:
    // Each Db takes a connection name of its own from the shared counter, because Qt allows one
    // connection per name and the test and the Writer thread hold several connections to one store
    // at once.
    explicit Db(const QString &path)
        : m_name(QStringLiteral("backup-test-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // SQLite then waits up to ten seconds for a lock held by another connection instead of
        // failing at once, so the writer and the copies can take turns on the same file.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        db.open();
    }
    // The inner block drops the local QSqlDatabase handle before removeDatabase; Qt expects no
    // handle to the connection to be alive when it is removed.
    ~Db()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Passing false returns the named connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    // The first value of `sql`; the error's text when it fails.
    QVariant scalar(const QString &sql) const
    {
        QSqlQuery q(db());
        // A failed statement and an empty result both give the error text, so a caller's toInt()
        // or toString() comparison fails visibly instead of reading a stale value.
        if (!q.exec(sql) || !q.next())
            return q.lastError().text();
        return q.value(0);
    }
    // An empty string means success, which is why the tests compare the result with QString().
    QString exec(const QString &sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    static inline int s_count = 0;
    QString m_name;
};

// Runs `call` and returns the StoreError's message, or an empty string when the call returns
// normally; exceptions of any other type pass through to the test.
QString failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const store::StoreError &e) {
        return e.message();
    }
    return QString();
}

// Inserts distributors one statement (one commit) at a time on a
// connection of its own, as another program would.
class Writer : public QThread
{
public:
    // The store path and row count are copied into the thread object; run() opens its own Db
    // inside the thread, because a Qt SQL connection is used only in the thread that made it.
    Writer(const QString &path, int rows) : m_path(path), m_rows(rows) {}
    // Atomic because the test thread polls it while run() increments it after each committed row.
    std::atomic<int> written{0};
    QString error;

protected:
    void run() override
    {
        Db db(m_path);
        // Each row is its own commit; turning off sync makes the 150 commits quick without
        // changing what other connections see.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // The loop stops at the first failed insert and keeps that error's text for the test to
        // check after wait().
        for (int i = 0; i < m_rows && error.isEmpty(); ++i) {
            QSqlQuery q(db.db());
            q.prepare(QStringLiteral("INSERT INTO Distributor_Insert VALUES (?, ?, ?, ?)"));
            q.addBindValue(QStringLiteral("Писатель %1").arg(i));
            q.addBindValue(QStringLiteral("адрес\r\n"));
            q.addBindValue(QStringLiteral("<Нет телефона>"));
            q.addBindValue(QStringLiteral("1970-01-15"));
            if (q.exec())
                ++written;
            else
                error = q.lastError().text();
        }
    }

private:
    QString m_path;
    int m_rows;
};

// Names of automatic copies of Tarvo.mdb, one at `time` of every day from
// `first` to `last`, every `step` days.
QStringList autoCopies(const QDate &first, const QDate &last, int step, const QString &time)
{
    // The loop includes `last` when a step lands on it; for example 2025-03-01 to 2025-03-03 with
    // step 1 and "080000" gives three names, the first Tarvo-auto-2025-03-01-080000.mdb.
    QStringList names;
    for (QDate d = first; d <= last; d = d.addDays(step))
        names << QStringLiteral("Tarvo-auto-%1-%2.mdb").arg(d.toString(QStringLiteral("yyyy-MM-dd")), time);
    return names;
}

} // namespace

// Each slot builds its own StoreFixture and temporary folders, so no test depends on another's
// files.
class TestStoreBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A write that is still open when the copy is made is not in the copy,
    // and it commits afterwards; copies made while another connection keeps
    // committing are each whole and hold the rows committed by then.
    void backupWhileAnotherConnectionWrites()
    {
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        s.addDistributor(QStringLiteral("Первый"));
        QTemporaryDir out;

        Db other(s.path());
        // BEGIN IMMEDIATE takes SQLite's write lock; the insert below stays uncommitted while the
        // copy is made.
        QCOMPARE(other.exec(QStringLiteral("BEGIN IMMEDIATE")), QString());
        QCOMPARE(other.exec(QStringLiteral("INSERT INTO Distributor_Insert VALUES ('Незавершённый', 'адрес', "
                                           "'<Нет телефона>', '1970-01-15')")), QString());
        const store::CopyReport open = store::backup(s.path(), out.filePath(QStringLiteral("open.mdb")));
        QVERIFY2(open.isSound(), qPrintable(open.findings.join('\n')));
        // The commit still succeeds after the copy, so the copy neither waited for nor aborted the
        // open write.
        QCOMPARE(other.exec(QStringLiteral("COMMIT")), QString());
        QCOMPARE(Db(open.copy).scalar(QStringLiteral("SELECT group_concat(FIO) FROM DISTRIBUTOR")).toString(),
                 QStringLiteral("Первый"));

        Writer writer(s.path(), 150);
        writer.start();
        int before = 0;
        // Three copies, taken once the writer has committed at least 20, 40 and 60 rows; the wait
        // also ends if the writer finishes first.
        for (int i = 0; i < 3; ++i) {
            while (writer.isRunning() && writer.written < (i + 1) * 20)
                QThread::msleep(5);
            const store::CopyReport copy =
                store::backup(s.path(), out.filePath(QStringLiteral("copy%1.mdb").arg(i)));
            QVERIFY2(copy.isSound(), qPrintable(copy.findings.join('\n')));
            const store::CheckReport check = store::check(copy.copy);
            QVERIFY2(check.isSound(), qPrintable(check.problems.join('\n')));
            const int rows = Db(copy.copy).scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt();
            // The two rows are "Первый" and the committed "Незавершённый", so copy i holds at
            // least 2 + 20(i+1) rows, e.g. 42 for the second copy, never fewer than the previous
            // copy and at most 2 + 150 = 152.
            QVERIFY2(rows >= before && rows >= 2 + (i + 1) * 20 && rows <= 152, qPrintable(QString::number(rows)));
            before = rows;
        }
        // Up to two minutes for the writer's remaining rows.
        QVERIFY(writer.wait(120000));
        QCOMPARE(writer.error, QString());
        QCOMPARE(writer.written.load(), 150);
        QCOMPARE(Db(s.path()).scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt(), 152);
    }

    // Rows deleted after the copy come back; the store as it was before the
    // restore is kept as Tarvo.mdb.bak.
    void restoreBringsBackDeletedRows()
    {
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        const int first = s.addDistributor(QStringLiteral("Первый"));
        const int second = s.addDistributor(QStringLiteral("Второй"));
        s.addGood(QStringLiteral("Крем"), 150.5, true);
        QTemporaryDir out;
        const QString copy = store::backup(s.path(), out.filePath(QStringLiteral("копия.mdb"))).copy;
        QCOMPARE(s.call(QStringLiteral("Distributor_Delete"), {first}), QString());
        QCOMPARE(s.call(QStringLiteral("Distributor_Delete"), {second}), QString());
        // Goods are removed with a plain DELETE, distributors through the store's own procedure.
        QCOMPARE(s.exec(QStringLiteral("DELETE FROM GOOD"), {}).error, QString());

        bool asked = false;
        // The confirmation callback records that it was asked and answers yes, since the
        // assignment's value is true.
        const store::RestoreReport report = store::restore(copy, s.path(), [&] { return asked = true; });
        QVERIFY(asked);
        QVERIFY(report.done);
        QCOMPARE(report.kept, s.path() + QStringLiteral(".bak"));
        QCOMPARE(report.findings, QStringList());
        QCOMPARE(Db(s.path()).scalar(QStringLiteral("SELECT group_concat(FIO, '|') FROM DISTRIBUTOR")).toString(),
                 QStringLiteral("Первый|Второй"));
        QCOMPARE(Db(s.path()).scalar(QStringLiteral("SELECT GOOD_NAME FROM GOOD")).toString(), QStringLiteral("Крем"));
        // The kept file is the store as it stood just before the restore, with both distributors
        // already deleted.
        QCOMPARE(Db(report.kept).scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt(), 0);
        QVERIFY(store::check(s.path()).isSound());
        // Nothing but the restored store and its .bak remains beside it: no journal or temporary
        // file.
        QCOMPARE(entries(s.folder()), (QStringList{"Tarvo.mdb", "Tarvo.mdb.bak"}));
    }

    void refusedCopiesLeaveTheStore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated copy") << "truncated" << "поврежд";
        QTest::newRow("text file") << "text" << "не является базой данных программы: это не файл базы данных SQLite";
        QTest::newRow("empty file") << "empty" << "не является базой данных программы: в нём нет метки программы";
        QTest::newRow("another program's database") << "foreign" << "в нём нет метки программы";
        QTest::newRow("copy of a newer program") << "newer" << "Версия схемы 99, ожидается 4";
        QTest::newRow("copy with damaged pages") << "damaged" << "поврежд";
        QTest::newRow("no such copy") << "missing" << "не найден";
    }
    void refusedCopiesLeaveTheStore()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        // Forty long names spread the store over several pages, so that half the bytes cut through
        // data and the "damaged" case has more than three pages of 4096 bytes to overwrite.
        for (int i = 0; i < 40; ++i)
            s.addDistributor(QStringLiteral("Дистрибьютор %1 с довольно длинным именем").arg(i));
        QTemporaryDir out;
        const QString good = store::backup(s.path(), out.filePath(QStringLiteral("good.mdb"))).copy;
        const QByteArray goodBytes = readFile(good);
        const QString copy = out.filePath(QStringLiteral("copy.mdb"));
        if (kind == QLatin1String("truncated")) {
            QVERIFY(writeFile(copy, goodBytes.left(goodBytes.size() / 2)));
        } else if (kind == QLatin1String("text")) {
            QVERIFY(writeFile(copy, QByteArrayLiteral("Это не хранилище, а письмо.\n")));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(writeFile(copy, QByteArray()));
        } else if (kind == QLatin1String("foreign")) {
            // Opening a missing file through SQLite creates an empty database; the table makes it
            // a real SQLite file with no mark of the program.
            Db foreign(copy);
            QCOMPARE(foreign.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")), QString());
        } else if (kind == QLatin1String("newer")) {
            QVERIFY(QFile::copy(good, copy));
            QCOMPARE(Db(copy).exec(QStringLiteral("PRAGMA user_version = 99")), QString());
        } else if (kind == QLatin1String("damaged")) {
            // The pages after the first two overwritten, the header whole.
            QByteArray bytes = goodBytes;
            // Pages from the third onward are filled with one repeated byte; the 4096-byte page
            // size is what the store file is taken to use.
            QVERIFY(bytes.size() > 3 * 4096);
            for (qsizetype i = 2 * 4096; i < bytes.size(); ++i)
                bytes[i] = char(0x5a);
            QVERIFY(writeFile(copy, bytes));
        }
        const QByteArray before = s.fileBytes();
        const QStringList folder = entries(s.folder());
        const QStringList copies = entries(out.path());

        bool asked = false;
        // The restore must refuse before asking anything, so the callback stays uncalled.
        const QString failure = failureOf([&] { store::restore(copy, s.path(), [&] { return asked = true; }); });
        QVERIFY2(failure.contains(message), qPrintable(failure));
        QVERIFY(!asked);
        QCOMPARE(s.fileBytes(), before);
        QCOMPARE(entries(s.folder()), folder);
        QCOMPARE(entries(out.path()), copies);
    }

    // The store is replaced only while nobody uses it: the program holds
    // its lock on the file, another SQLite client its lock in the store.
    // Saying no to the question changes nothing either.
    void restoreRefusedWhileTheStoreIsUsed_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("the program") << "program";
        QTest::newRow("another program's open write") << "writer";
        QTest::newRow("the user says no") << "no";
    }
    void restoreRefusedWhileTheStoreIsUsed()
    {
        QFETCH(QString, user);
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        QTemporaryDir out;
        const QString copy = store::backup(s.path(), out.filePath(QStringLiteral("копия.mdb"))).copy;
        s.addDistributor(QStringLiteral("После копии"));
        const QByteArray before = s.fileBytes();

        // A shared FileLock on the store file stands for the program having it open.
        FileLock programLock;
        Db other(s.path());
        if (user == QLatin1String("program"))
            QCOMPARE(programLock.tryLock(s.path(), FileLock::Shared), FileLock::Locked);
        if (user == QLatin1String("writer"))
            QCOMPARE(other.exec(QStringLiteral("BEGIN IMMEDIATE")), QString());
        store::RestoreReport report;
        const QString failure =
            failureOf([&] { report = store::restore(copy, s.path(), [&] { return user != QLatin1String("no"); }); });
        if (user == QLatin1String("no")) {
            // Declining is no error: the restore returns normally with done false.
            QCOMPARE(failure, QString());
            QVERIFY(!report.done);
        } else {
            QVERIFY2(failure.contains(QStringLiteral("занято другой программой")), qPrintable(failure));
        }
        // Runs in every case; without an open transaction it only returns an error text, which is
        // ignored.
        other.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(s.fileBytes(), before);
        // A refused or declined restore leaves no .bak beside the store.
        QCOMPARE(entries(s.folder()), QStringList{QStringLiteral("Tarvo.mdb")});
    }

    void backupRefusals_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        // Even with leave to overwrite, a copy onto the store's own path is refused.
        QTest::newRow("over the store itself") << "self" << "Копия не может заменить само хранилище";
        QTest::newRow("over a file without leave") << "exists" << "уже существует";
        QTest::newRow("into a missing folder") << "folder" << "не существует";
        QTest::newRow("of a file that is no store") << "foreign" << "не является базой данных программы";
        QTest::newRow("of no file") << "missing" << "не найден";
    }
    void backupRefusals()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        QTemporaryDir out;
        QString source = s.path();
        QString copy = out.filePath(QStringLiteral("копия.mdb"));
        // Only the "self" case gives leave to overwrite; "exists" tests the refusal without it.
        bool overwrite = false;
        if (case_ == QLatin1String("self")) {
            copy = s.path();
            overwrite = true;
        } else if (case_ == QLatin1String("exists")) {
            QVERIFY(writeFile(copy, QByteArrayLiteral("прежнее")));
        } else if (case_ == QLatin1String("folder")) {
            copy = out.filePath(QStringLiteral("нет/копия.mdb"));
        } else if (case_ == QLatin1String("foreign")) {
            source = out.filePath(QStringLiteral("письмо.txt"));
            QVERIFY(writeFile(source, QByteArrayLiteral("Это письмо.\n")));
        } else if (case_ == QLatin1String("missing")) {
            source = out.filePath(QStringLiteral("нет.mdb"));
        }
        const QByteArray before = s.fileBytes();
        const QStringList copies = entries(out.path());
        // The third argument is the leave to overwrite an existing target.
        const QString failure = failureOf([&] { store::backup(source, copy, overwrite); });
        QVERIFY2(failure.contains(message), qPrintable(failure));
        QCOMPARE(s.fileBytes(), before);
        // The store's folder holds only the store in every case, so a refused copy leaves no stray
        // file there.
        QCOMPARE(entries(s.folder()), QStringList{QStringLiteral("Tarvo.mdb")});
        QCOMPARE(entries(out.path()), copies);
    }

    void rotationKeepsSevenDailyAndFourWeekly_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("kept");
        // Copies of other stores, the user's own and other files are never
        // touched.
        const QStringList others{"Other-auto-2025-03-30-180000.mdb", "Tarvo-2025-01-01-120000.mdb",
                                 "Tarvo-auto-2025-01-01.mdb", "заметки.txt"};

        // Twice a day for two months, up to Sunday 30 March 2025: the last
        // copy of each of the last seven days, then of the four weeks
        // before them (each week's Sunday).
        QStringList twice = autoCopies(QDate(2025, 1, 30), QDate(2025, 3, 30), 1, QStringLiteral("090000"))
                          + autoCopies(QDate(2025, 1, 30), QDate(2025, 3, 30), 1, QStringLiteral("180000"));
        // 24 to 30 March are the seven daily copies, each at 18:00 as the later of the day's two;
        // the four Sundays before them are the weekly ones.
        QStringList kept = autoCopies(QDate(2025, 3, 24), QDate(2025, 3, 30), 1, QStringLiteral("180000"))
                         + QStringList{"Tarvo-auto-2025-03-23-180000.mdb", "Tarvo-auto-2025-03-16-180000.mdb",
                                       "Tarvo-auto-2025-03-09-180000.mdb", "Tarvo-auto-2025-03-02-180000.mdb"};
        QTest::newRow("twice a day for two months") << twice + others << kept + others;

        // Every third day from Wednesday 1 January 2025 to 29 March: the
        // last seven of them, then the latest of each week before 11 March.
        const QStringList sparse = autoCopies(QDate(2025, 1, 1), QDate(2025, 3, 29), 3, QStringLiteral("120000"));
        // 11 March is 1 January plus 69 days, a step of the series, and the first of the last
        // seven: 11, 14, 17, 20, 23, 26, 29 March.
        kept = autoCopies(QDate(2025, 3, 11), QDate(2025, 3, 29), 3, QStringLiteral("120000"))
             + QStringList{"Tarvo-auto-2025-03-08-120000.mdb", "Tarvo-auto-2025-03-02-120000.mdb",
                           "Tarvo-auto-2025-02-21-120000.mdb", "Tarvo-auto-2025-02-15-120000.mdb"};
        QTest::newRow("every third day") << sparse + others << kept + others;

        // Three days with three copies each: the last of each day.
        const QStringList few = autoCopies(QDate(2025, 3, 1), QDate(2025, 3, 3), 1, QStringLiteral("080000"))
                              + autoCopies(QDate(2025, 3, 1), QDate(2025, 3, 3), 1, QStringLiteral("120000"))
                              + autoCopies(QDate(2025, 3, 1), QDate(2025, 3, 3), 1, QStringLiteral("235959"));
        // Nine copies present, three kept, so six are expected removed.
        QTest::newRow("three days") << few
                                    << autoCopies(QDate(2025, 3, 1), QDate(2025, 3, 3), 1, QStringLiteral("235959"));
    }
    void rotationKeepsSevenDailyAndFourWeekly()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, kept);
        QTemporaryDir folder;
        for (const QString &name : present)
            QVERIFY(writeFile(folder.filePath(name), name.toUtf8()));
        // The store path names a file outside the test folder; only the copies in `folder`
        // matching the store's name are candidates.
        QStringList removed = store::rotateCopies(folder.path(), QStringLiteral("/somewhere/Tarvo.mdb"));
        // Sorted to match the order of entries().
        kept.sort();
        QCOMPARE(entries(folder.path()), kept);
        // The expected removals are exactly the present names not kept; both lists are sorted
        // because the order rotateCopies returns is not checked.
        QStringList expectedRemoved;
        for (const QString &name : present) {
            if (!kept.contains(name))
                expectedRemoved << name;
        }
        expectedRemoved.sort();
        removed.sort();
        QCOMPARE(removed, expectedRemoved);
    }

    // The copy made on closing goes to "copies" beside the store under a
    // name with the date and time; a "copies" that cannot be a folder is
    // told and leaves the store alone.
    void automaticCopy()
    {
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        // The automatic copy goes into a "copies" folder beside the store.
        const QString folder = QDir(s.folder()).filePath(QStringLiteral("copies"));
        QVERIFY(QDir().mkpath(folder));
        // Forty-eight older copies at noon, one for each day from 1 February through 20 March.
        const QStringList old = autoCopies(QDate(2025, 2, 1), QDate(2025, 3, 20), 1, QStringLiteral("120000"));
        for (const QString &name : old)
            QVERIFY(writeFile(QDir(folder).filePath(name), {}));

        QStringList removed;
        const store::CopyReport report =
            store::automaticCopy(s.path(), QDateTime(QDate(2025, 3, 21), QTime(17, 4, 5)), &removed);
        QVERIFY(report.isSound());
        QCOMPARE(report.copy, QDir(folder).filePath(QStringLiteral("Tarvo-auto-2025-03-21-170405.mdb")));
        QVERIFY(store::check(report.copy).isSound());
        // The new copy and the six days before it are the daily ones; 14,
        // 9 and 2 March and 23 February the weekly ones.
        QCOMPARE(removed.size(), old.size() - 6 - 4);
        for (const char *kept : {"03-15", "03-14", "03-09", "03-02", "02-23"})
            QVERIFY(!removed.contains(QStringLiteral("Tarvo-auto-2025-%1-120000.mdb").arg(QLatin1String(kept))));
        // 13 March shares a week with 14 March, whose later copy is the week's kept one, so 13
        // March goes.
        QVERIFY(removed.contains(QStringLiteral("Tarvo-auto-2025-03-13-120000.mdb")));

        QVERIFY(QDir(folder).removeRecursively());
        // A plain file named "copies" takes the folder's place, so creating the folder of copies
        // must fail.
        QVERIFY(writeFile(folder, QByteArrayLiteral("не папка")));
        const QByteArray before = s.fileBytes();
        const QString failure =
            failureOf([&] { store::automaticCopy(s.path(), QDateTime(QDate(2025, 3, 22), QTime(9, 0))); });
        QVERIFY2(failure.contains(QStringLiteral("Не удалось создать папку копий")), qPrintable(failure));
        QCOMPARE(s.fileBytes(), before);
    }

    // tarvo-store backup and restore as the user runs them.
    void toolBackupAndRestore()
    {
        StoreFixture s;
        QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
        s.addDistributor(QStringLiteral("До копии"));
        QTemporaryDir out;
        // Runs the store tool with `args`, returning its exit code, or -1 when it does not finish
        // within a minute or crashes.
        const auto tool = [](const QStringList &args, QString *out, QString *err) {
            QProcess p;
            p.start(QStringLiteral(TARVO_STORE_TOOL), args);
            if (!p.waitForFinished(60000))
                return -1;
            *out = QString::fromUtf8(p.readAllStandardOutput());
            *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString stdOut;
        QString stdErr;
        // Into a folder: a name with the date and time.
        QCOMPARE(tool({"backup", s.path(), out.path()}, &stdOut, &stdErr), 0);
        QCOMPARE(stdErr, QString());
        const QRegularExpression done(QStringLiteral("^Резервная копия хранилища «.*» сохранена в «(.*/Tarvo-\\d{4}-\\d\\d-\\d\\d-"
                                                     "\\d{6}\\.mdb)» и проверена\n$"));
        const QRegularExpressionMatch m = done.match(stdOut);
        QVERIFY2(m.hasMatch(), qPrintable(stdOut));
        const QString copy = m.captured(1);
        QVERIFY(store::check(copy).isSound());

        // Exit code 1 when the target exists and --force is not given.
        QCOMPARE(tool({"backup", s.path(), copy}, &stdOut, &stdErr), 1);
        QVERIFY2(stdErr.contains(QStringLiteral("уже существует; чтобы заменить его, укажите --force")), qPrintable(stdErr));
        QCOMPARE(tool({"backup", "--force", s.path(), copy}, &stdOut, &stdErr), 0);

        s.addDistributor(QStringLiteral("После копии"));
        // The restore runs without input on standard input and reports the kept .bak path and the
        // copy it restored from.
        QCOMPARE(tool({"restore", copy, s.path()}, &stdOut, &stdErr), 0);
        QVERIFY2(stdOut.contains(QStringLiteral("Прежнее хранилище сохранено как «%1.bak»").arg(s.path())), qPrintable(stdOut));
        QVERIFY2(stdOut.endsWith(QStringLiteral("восстановлено из копии «%1»\n").arg(copy)), qPrintable(stdOut));
        QCOMPARE(Db(s.path()).scalar(QStringLiteral("SELECT group_concat(FIO) FROM DISTRIBUTOR")).toString(),
                 QStringLiteral("До копии"));

        const QString letter = out.filePath(QStringLiteral("письмо.txt"));
        QVERIFY(writeFile(letter, QByteArrayLiteral("Это письмо.\n")));
        const QByteArray before = readFile(s.path());
        // A text file is refused with exit code 1 and the store's bytes stay as they were.
        QCOMPARE(tool({"restore", letter, s.path()}, &stdOut, &stdErr), 1);
        QVERIFY2(stdErr.startsWith(QStringLiteral("Ошибка: Файл «%1» не является базой данных программы").arg(letter)),
                 qPrintable(stdErr));
        QCOMPARE(readFile(s.path()), before);

        // A PostgreSQL connection string as the source is refused: backup works only on the SQLite
        // file store.
        QCOMPARE(tool({"backup", "postgresql://localhost/tarvo", copy}, &stdOut, &stdErr), 1);
        QVERIFY2(stdErr.contains(QStringLiteral("только для хранилища-файла (SQLite)")), qPrintable(stdErr));
    }
};

// Runs the slots above as the test executable's main.
TARVO_TEST_CORE_MAIN(TestStoreBackup)

#include "tst_store_backup.moc"
