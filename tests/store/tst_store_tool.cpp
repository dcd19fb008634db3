// The tool tarvo-store run as a user runs it, and its stores opened by the
// stock sqlite3 shell, which lists the tables and stored queries and calls
// every procedure by position.

#include "tests/common/TestMain.h"
#include "StoreFixture.h"

#include "data/Connection.h"
#include "setup/Requisites.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include <sys/types.h>

namespace {

// Result of one child process as the tests read it: out and err are the whole standard output and
// error decoded as UTF-8.
struct Run
{
    // Stays -1 when the process never started, timed out or did not exit normally, so comparisons
    // with the tool's codes 0, 1 and 2 fail in those cases.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts program with args, feeds input to its standard input, then waits up to 10 s for it to
// start and 60 s for it to finish. The sqlite3 shell test relies on input to pass its whole
// script.
Run run(const QString &program, const QStringList &args, const QByteArray &input = {},
        const QString &workingDirectory = {})
{
    QProcess p;
    // An empty folder keeps the test's own working directory, which the usage test must not touch.
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    Run r;
    // On a failed start, err carries QProcess's reason, out stays empty and exitCode stays -1.
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    // Standard input is closed even when nothing was written, so a child that reads it sees end of
    // input instead of waiting for it until the timeout.
    p.closeWriteChannel();
    // A hung child is killed and reaped so no process outlives the test. The caller then sees exit
    // code -1 and "timed out".
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash reports CrashExit; it is mapped to -1 so it can never pass for a real exit code such
    // as 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run tool(const QStringList &args, const QString &workingDirectory = {})
{
    // TARVO_STORE_TOOL is the tool's path, set at build time; nothing is written to its standard
    // input.
    return run(QStringLiteral(TARVO_STORE_TOOL), args, {}, workingDirectory);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so comparisons of stored bytes also
    // fail when the file has vanished.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a store file through a connection of its own for reading it in a test.
class Reader
{
public:
    // Every Reader registers the same connection name "reader", so only one Reader may be alive at
    // a time. The tests never call count() while another Reader is alive. The result of open is
    // not checked; a failure shows up later as a failed query in rows().
    explicit Reader(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        db.open();
    }
    // The inner block destroys the QSqlDatabase handle before removeDatabase. Qt needs every
    // handle to a connection gone before that connection is removed.
    ~Reader()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("reader"), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    }
    // Runs sql on the "reader" connection and returns each result row as its values in column
    // order. Statements without rows, such as BEGIN and ROLLBACK, give an empty list.
    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> result;
        // Passing false does not reopen the connection, so the query uses the connection exactly
        // as the constructor left it.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("reader"), false));
        if (!q.exec(sql)) {
            // qFail only records the failure under the statement's text; the calling test goes on
            // with the empty result.
            QTest::qFail(qPrintable(sql), __FILE__, __LINE__);
            return result;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            result << row;
        }
        return result;
    }
    // First column of the first row, or an invalid QVariant when the query returns no rows.
    QVariant scalar(const QString &sql) const { return rows(sql).value(0).value(0); }
};

// Opens a Reader of its own for the call, so it must not run while another Reader lives. The table
// name is pasted into the SQL, which is why callers write the reserved word as [ORDER].
QVariant count(const QString &path, const char *table)
{
    Reader db(path);
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
}

// A process of the program's own connection in the middle of a write that
// has already reached the store file (tarvo-crashtest --hold); killed, it
// leaves the journal that must be rolled back.
class UnfinishedWrite
{
public:
    // Runs tarvo-crashtest --hold with folder as its working directory. Each caller first puts
    // Tarvo.mdb in that folder and afterwards inspects that file's journal.
    explicit UnfinishedWrite(const QString &folder)
    {
        m_process.setWorkingDirectory(folder);
        m_process.start(QStringLiteral(TARVO_CRASHTEST), {QStringLiteral("--hold")});
    }
    // Leaving scope kills the process, so a test that simply ends the block leaves the same crash
    // behind as one that calls kill().
    ~UnfinishedWrite() { kill(); }
    // Waits until the write holds its lock; false when it failed.
    bool waitHolding()
    {
        // Collects standard output in 200 ms waits until the line "holding" appears or the process
        // ends. There is no overall time limit beyond the process ending; a process that fails to
        // start is at once NotRunning and gives false.
        QByteArray out;
        while (!out.contains("holding\n") && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
        }
        return out.contains("holding\n");
    }
    // SIGKILL lets the held write do no cleanup, so its journal stays beside the store as after a
    // real crash. Does nothing once the process has ended.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        // Reaps the killed process so the next step sees the files as the kill left them.
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

} // namespace

class TestStoreTool : public QObject
{
    Q_OBJECT

private slots:
    // A fresh store must pass check, with exit code 0 and the "в порядке" verdict on standard
    // output.
    void createThenCheck()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        Run r = tool({QStringLiteral("create"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(path));
        r = tool({QStringLiteral("check"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("в порядке")));
    }

    // An existing file is replaced only with --force.
    void overwrite_data()
    {
        // Both commands that write a whole new store must honour the same rule.
        QTest::addColumn<QString>("command");
        QTest::newRow("create") << "create";
        QTest::newRow("demo") << "demo";
    }
    // "keep me" is not a store, so the forced run also shows that --force replaces an arbitrary
    // file. Without --force the tool exits 1, names the option and leaves the bytes untouched.
    void overwrite()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();

        Run r = tool({command, path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("--force")), qPrintable(r.err));
        QCOMPARE(contents(path), QByteArray("keep me"));

        r = tool({command, QStringLiteral("--force"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(tool({QStringLiteral("check"), path}).exitCode, 0);
    }

    // --force replaces nothing while another process uses the store; the
    // store stays byte for byte as it was and no backup appears.
    void replaceRefusedWhileInUse_data()
    {
        // Each row names one way another user can hold the store while the tool runs with --force.
        QTest::addColumn<QString>("user");
        QTest::newRow("a second connection writes") << "writing";
        QTest::newRow("a second connection reads") << "reading";
        QTest::newRow("the program is open and idle") << "program";
        QTest::newRow("another process holds an unfinished write") << "process";
    }
    // Every way of holding the store must give exit code 1 and the Russian "in use by another
    // program" message, and no .bak may appear.
    void replaceRefusedWhileInUse()
    {
        QFETCH(QString, user);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(tool({QStringLiteral("demo"), path}).exitCode, 0);
        const QByteArray before = contents(path);

        Run r;
        // The held write has already changed the store file, so for this case the bytes are not
        // compared with before.
        if (user == QLatin1String("process")) {
            UnfinishedWrite writer(dir.path());
            QVERIFY(writer.waitHolding());
            r = tool({QStringLiteral("create"), QStringLiteral("--force"), path});
        } else if (user == QLatin1String("program")) {
            const QString saved = QDir::currentPath();
            QDir::setCurrent(dir.path());
            {
                tarvo::Connection program(tarvo::Connection::workingFolderStore());
                program.database();
                r = tool({QStringLiteral("demo"), QStringLiteral("--force"), path});
            }
            QDir::setCurrent(saved);
        } else {
            Reader other(path);
            if (user == QLatin1String("writing")) {
                // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK
                // after the tool has run.
                QVERIFY(other.rows(QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
            } else {
                // A plain BEGIN is deferred; the SELECT that follows starts the read and keeps its
                // shared lock until ROLLBACK. A positive count also confirms that demo filled
                // GOOD.
                other.rows(QStringLiteral("BEGIN"));
                QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM GOOD")).toInt() > 0, true);
            }
            r = tool({QStringLiteral("create"), QStringLiteral("--force"), path});
            // Ends the transaction before Reader's destructor closes the connection.
            other.rows(QStringLiteral("ROLLBACK"));
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("занято другой программой")), qPrintable(r.err));
        if (user != QLatin1String("process"))
            QVERIFY(contents(path) == before);
        // No backup file shows that the refusal came before the old store was set aside.
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    }

    // A crash's journal is never paired with a new store: --force over a
    // store killed in the middle of a write rolls the write back, keeps the
    // old store as the backup and writes the new one alone; a journal left
    // without its store is removed before a new store takes the name.
    void replaceAfterCrash_data()
    {
        QTest::addColumn<bool>("storeDeletedByHand");
        QTest::newRow("--force over the crashed store") << false;
        QTest::newRow("the crashed store deleted by hand") << true;
    }
    void replaceAfterCrash()
    {
        QFETCH(bool, storeDeletedByHand);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        // The rollback journal SQLite keeps beside a database has the database's name plus
        // "-journal".
        const QString journal = path + QStringLiteral("-journal");
        QCOMPARE(tool({QStringLiteral("demo"), path}).exitCode, 0);
        // Counts taken before the crash; the backup must match them, which shows that the killed
        // write was rolled back into the old store.
        const QVariant orders = count(path, "[ORDER]");
        const QVariant lines = count(path, "ORDER_LINE");
        {
            UnfinishedWrite writer(dir.path());
            QVERIFY(writer.waitHolding());
            // An explicit kill inside the block; the destructor then finds the process ended and
            // does nothing.
            writer.kill();
        }
        // A non-empty journal proves the crash left an unfinished write behind.
        QVERIFY(QFileInfo(journal).size() > 0);
        // Once the store is deleted, its journal is orphaned. No --force is needed, because
        // nothing is at path.
        if (storeDeletedByHand)
            QVERIFY(QFile::remove(path));

        const Run r = storeDeletedByHand ? tool({QStringLiteral("create"), path})
                                         : tool({QStringLiteral("create"), QStringLiteral("--force"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // In both cases the old journal must be gone. Left beside the new file, SQLite would treat
        // it as an unfinished write of that file and roll its pages into it.
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(tool({QStringLiteral("check"), path}).exitCode, 0);
        // A store from create holds no orders or lines, so any rows here would have come from the
        // old journal.
        QCOMPARE(count(path, "[ORDER]").toInt(), 0);
        QCOMPARE(count(path, "ORDER_LINE").toInt(), 0);
        if (storeDeletedByHand) {
            QVERIFY2(r.out.contains(QStringLiteral("Удалён файл «%1», оставшийся без хранилища").arg(journal)),
                     qPrintable(r.out));
            return;
        }
        QVERIFY2(r.out.contains(QStringLiteral("незавершённую запись; она откачена")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Прежнее хранилище сохранено как «%1.bak»").arg(path)),
                 qPrintable(r.out));
        const QString backup = path + QStringLiteral(".bak");
        // The backup is the old store after the roll-back: it passes check and holds the counts
        // taken before the crash.
        QCOMPARE(tool({QStringLiteral("check"), backup}).exitCode, 0);
        QCOMPARE(count(backup, "[ORDER]"), orders);
        QCOMPARE(count(backup, "ORDER_LINE"), lines);
    }

    // check rolls back what a crash left unfinished, says so and then finds
    // the store as it was before the write.
    void checkRollsBackACrash()
    {
        // Here the writer dies only when its block ends, through the destructor.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        QCOMPARE(tool({QStringLiteral("demo"), path}).exitCode, 0);
        const QVariant lines = count(path, "ORDER_LINE");
        {
            UnfinishedWrite writer(dir.path());
            QVERIFY(writer.waitHolding());
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);

        const Run r = tool({QStringLiteral("check"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Сбой оставил незавершённую запись; она откачена")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("в порядке")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        // The line count equals the one before the held write, so the unfinished write left no
        // trace.
        QCOMPARE(count(path, "ORDER_LINE"), lines);
    }

    // Rows: no arguments, a command without a file, an unknown command, and two files for one
    // command.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no file") << QStringList{"create"};
        QTest::newRow("unknown command") << QStringList{"drop", "Tarvo.mdb"};
        QTest::newRow("two files") << QStringList{"check", "a.mdb", "b.mdb"};
    }
    // Usage errors exit with 2, apart from the 1 of a failed operation. The empty temporary folder
    // as working directory shows the tool created no file; the "unknown command" row's relative
    // Tarvo.mdb would land there.
    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const Run r = tool(args, dir.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Использование:\n  tarvo-store create")), qPrintable(r.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void checkFails_data()
    {
        // The message is matched against standard error.
        QTest::addColumn<QByteArray>("content");   // empty: no file
        QTest::addColumn<QString>("message");
        // An empty content means the file is never written.
        QTest::newRow("missing") << QByteArray() << "не найден";
        // 2048 bytes of 'x' make a file of some size that is not an SQLite database.
        QTest::newRow("not a store") << QByteArray(2048, 'x') << "не является базой данных программы";
    }
    void checkFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Run r = tool({QStringLiteral("check"), path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // check neither creates the missing file nor deletes the foreign one.
        QCOMPARE(QFile::exists(path), !content.isEmpty());
    }

    // A crash's journal beside a store the user may write, in a folder the
    // user may not write: the journal cannot be rolled back (that deletes
    // it), and both the check and the program's own open say that the
    // folder's rights are the cause, not the disk. Nothing changes.
    void unfinishedWriteInReadOnlyFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        QCOMPARE(tool({QStringLiteral("demo"), path}).exitCode, 0);
        {
            UnfinishedWrite writer(dir.path());
            QVERIFY(writer.waitHolding());
        }
        QVERIFY(QFileInfo(journal).size() > 0);
        // Read and write for everyone on the store and its journal, so the unprivileged user of
        // the root case can open both.
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(path, everyone));
        QVERIFY(QFile::setPermissions(journal, everyone));
        // A second folder open to everyone serves as the working directory and the PDF target, so
        // only the store's folder lacks write rights.
        QTemporaryDir out;
        QVERIFY(QFile::setPermissions(out.path(), everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

        // The superuser may write any folder: the tools then run as "nobody",
        // for whom the folder (the superuser's, 0755) is read-only.
        const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QStringList prefix;
        // Root may write any folder, so the tools then run through setpriv as uid and gid 65534
        // with no supplementary groups. The --help probe checks that this user can start the tool,
        // else the test is skipped.
        if (::geteuid() == 0) {
            prefix = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
            const Run probe = run(QStringLiteral("setpriv"), prefix + QStringList{QStringLiteral(TARVO_STORE_TOOL),
                                                                                  QStringLiteral("--help")});
            if (probe.exitCode != 0)
                QSKIP("The tools cannot be run as another user here; the folder's rights cannot be taken away.");
        }
        // Taken away only after a possible skip, so a skipped test leaves the folder writable for
        // QTemporaryDir to delete. Even the owner lacks write here.
        QVERIFY(QFile::setPermissions(dir.path(), readOnlyFolder));
        // Runs a tool in the open folder, directly or through setpriv with the prefix.
        auto asUser = [&](const QString &program, const QStringList &args) {
            if (prefix.isEmpty())
                return run(program, args, {}, out.path());
            return run(QStringLiteral("setpriv"), prefix + QStringList{program} + args, {}, out.path());
        };

        const Run check = asUser(QStringLiteral(TARVO_STORE_TOOL), {QStringLiteral("check"), path});
        // Printing receipt 1 into the open folder opens the store through the program's own path,
        // whose message is checked alongside check's.
        const Run print = asUser(QStringLiteral(TARVO_PRINT_TOOL),
                                 {QStringLiteral("receipt"), QStringLiteral("1"), QStringLiteral("--store"), path,
                                  QStringLiteral("-o"), out.filePath(QStringLiteral("чек.pdf"))});
        // Write rights go back to the owner before any QVERIFY can end the test, so the temporary
        // folder can still be removed.
        QVERIFY(QFile::setPermissions(dir.path(), readOnlyFolder | QFile::WriteOwner));
        // Both tools exit 1, mention the unfinished write and the folder's path, blame the missing
        // write right and do not send the user to check the disk.
        for (const Run &r : {check, print}) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("незавершённую запись")), qPrintable(r.err));
            QVERIFY2(r.err.contains(dir.path()), qPrintable(r.err));
            QVERIFY2(r.err.contains(QStringLiteral("право записи")), qPrintable(r.err));
            QVERIFY2(!r.err.contains(QStringLiteral("Проверьте диск")), qPrintable(r.err));
        }
        // The journal waits for a program that may roll it back.
        QVERIFY(QFileInfo(journal).size() > 0);
        // The failed open produced no receipt.
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("чек.pdf"))));
    }

    // check gives one verdict with the version the file really has, and the
    // facts under it once each, in Russian.
    void checkVerdicts_data()
    {
        // exitCode is 0 for sound stores and 1 otherwise. In verdict, %1 and %2 are filled in by
        // the test.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("sound") << "sound" << 0 << "в порядке (версия схемы 4)";
        QTest::newRow("version 1") << "version1" << 0
                                   << "в порядке (версия схемы 1; программа обновит его до версии 4 при открытии";
        QTest::newRow("version 2") << "version2" << 0
                                   << "в порядке (версия схемы 2; программа обновит его до версии 4 при открытии";
        // %1 becomes the count in the ORDER table, %2 the raised number in ORDER_COUNT.
        QTest::newRow("number of orders wrong") << "count" << 1
            << "не в порядке:\n  Число заказов в ORDER_COUNT (%2) не совпадает с числом заказов в таблице ORDER (%1)";
        QTest::newRow("damaged page") << "damaged" << 1 << "не в порядке:\n  Файл базы данных повреждён";
        // A file with the program's application_id and a schema version but only a foreign table.
        QTest::newRow("another program's file with our mark")
            << "marked" << 1 << "не в порядке:\n  Файл «%1» не является базой данных программы: в нём нет таблиц";
    }
    void checkVerdicts()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, verdict);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        if (kind == QLatin1String("version1")) {
            QCOMPARE(StoreFixture::writeVersion1Store(path), QString());
        } else if (kind == QLatin1String("version2")) {
            QCOMPARE(StoreFixture::writeVersion2Store(path), QString());
        } else if (kind == QLatin1String("marked")) {
            // Builds the marked file under its own connection name so it does not clash with
            // Reader. The handle is reset before removeDatabase, as Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("marked"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE notes (a)")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(tarvo::store::applicationId())));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 2")));
            q.finish();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("marked"));
        } else {
            QCOMPARE(tool({QStringLiteral("demo"), path}).exitCode, 0);
        }
        if (kind == QLatin1String("count")) {
            // A client that set the number by hand.
            const qlonglong orders = count(path, "[ORDER]").toLongLong();
            QVERIFY(orders > 0);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE ORDER_COUNT SET ORDERS = ORDERS + 2")));
                db.close();
            }
            // Removed after the block has destroyed its handle.
            QSqlDatabase::removeDatabase(QStringLiteral("count"));
            verdict = verdict.arg(orders).arg(orders + 2);
        }
        if (kind == QLatin1String("damaged")) {
            // A page in the middle of the file overwritten with garbage.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // More than eight 4096-byte pages, so the middle block lies well away from the header
            // at the start. For a 40960-byte file the offset is 40960 / 4096 / 2 * 4096 = 20480.
            QVERIFY(file.size() > 8 * 4096);
            QVERIFY(file.seek(file.size() / 4096 / 2 * 4096));
            QCOMPARE(file.write(QByteArray(4096, '\xA5')), 4096);
        }
        const Run r = tool({QStringLiteral("check"), path});
        QCOMPARE(r.exitCode, exitCode);
        // A sound store's verdict goes to standard output, a failing one's to standard error.
        const QString text = exitCode == 0 ? r.out : r.err;
        // The text must start with "Хранилище «path» " and then the verdict, with %1 in the
        // verdict replaced by the path for the marked row.
        QVERIFY2(text.startsWith(QStringLiteral("Хранилище «%1» %2").arg(path, verdict.contains(QLatin1String("%1")) ? verdict.arg(path) : verdict)),
                 qPrintable(text));
        // An old store's verdict must not claim the current version 4.
        if (kind == QLatin1String("version1"))
            QVERIFY2(!text.contains(QStringLiteral("версия схемы 4)")), qPrintable(text));
        // One verdict; each fact once, in Russian.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // "не в порядке" also contains "в порядке", so this counts exactly one verdict line for
        // failures as well.
        QCOMPARE(lines.filter(QStringLiteral("в порядке")).size(), 1);
        // Equal sizes of set and list mean no line appears twice.
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
        // Every line holds at least one Cyrillic letter, and no raw English SQLite error leaks
        // through.
        for (const QString &line : lines)
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(line));
        QVERIFY2(!text.contains(QStringLiteral("no such table")), qPrintable(text));
    }

    // The sample data: realistic, consistent with the store's own rules and
    // with the advances of all but the last one or two due months.
    void demo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        const Run r = tool({QStringLiteral("demo"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(tool({QStringLiteral("check"), path}).exitCode, 0);

        Reader db(path);
        const auto distributors = db.rows(QStringLiteral("SELECT FIO, ADDRESS, PHONE, BIRTHDAY FROM DISTRIBUTOR"));
        // Between 8 and 12 distributors.
        QVERIFY(distributors.size() >= 8 && distributors.size() <= 12);
        // An address is exactly two non-empty lines, each ending in CRLF.
        const QRegularExpression twoLines(QStringLiteral("^[^\\r\\n]+\\r\\n[^\\r\\n]+\\r\\n$"));
        // Phones look like (495)111-11-11.
        const QRegularExpression phone(QStringLiteral("^\\(\\d{3}\\)\\d{3}-\\d{2}-\\d{2}$"));
        int withoutPhone = 0;
        for (const QVariantList &d : distributors) {
            // The name starts with a capitalised Cyrillic surname followed by a space.
            QVERIFY2(d.at(0).toString().contains(QRegularExpression(QStringLiteral("^[А-ЯЁ][а-яё]+ "))),
                     qPrintable(d.at(0).toString()));
            QVERIFY2(twoLines.match(d.at(1).toString()).hasMatch(), qPrintable(d.at(1).toString()));
            QVERIFY(d.at(1).toString().contains(QStringLiteral("Москва")));
            if (d.at(2).toString() == QStringLiteral("<Нет телефона>"))
                ++withoutPhone;
            else
                QVERIFY2(phone.match(d.at(2).toString()).hasMatch(), qPrintable(d.at(2).toString()));
        }
        // Exactly one distributor carries the no-phone placeholder.
        QCOMPARE(withoutPhone, 1);

        // The firm's and the inspectorate's requisites pass the checks of
        // the setup window: a payment order of the sample reaches a bank.
        const auto banks = db.rows(QStringLiteral("SELECT OurINN, OurBIK, OurKorrSch, OurRs, "
                                                  "MNSINN, MNSBIK, MNSKorrSch, MNSRs FROM SETUP"));
        QCOMPARE(banks.size(), 1);
        const QVariantList &v = banks.first();
        // Both parties from the single SETUP row go through requisites::check; any problem text
        // fails the test with all texts joined.
        for (const tarvo::requisites::Party &party :
             {tarvo::requisites::Party{QStringLiteral("Наши реквизиты"), v[0].toString(), v[1].toString(),
                                       v[2].toString(), v[3].toString()},
              tarvo::requisites::Party{QStringLiteral("Реквизиты МНС"), v[4].toString(), v[5].toString(),
                                       v[6].toString(), v[7].toString()}}) {
            QStringList problems;
            for (const auto &p : tarvo::requisites::check(party))
                problems << p.text;
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        }

        // Prices are stored times 10000, as the shell test's 150.5 → 1505000 shows. PRICE % 10000
        // = 5000 counts prices ending in .50, and PRICE % 100 <> 0 counts prices finer than a
        // kopeck.
        const auto goods = db.rows(QStringLiteral("SELECT count(*), sum(NsP), sum(PRICE % 10000 = 5000), "
                                                  "sum(PRICE % 100 <> 0) FROM GOOD"));
        const int goodCount = goods.at(0).at(0).toInt();
        QVERIFY(goodCount >= 15 && goodCount <= 25);
        // NsP sums to more than 0 and less than the count, so goods with and without the flag both
        // exist.
        QVERIFY(goods.at(0).at(1).toInt() > 0 && goods.at(0).at(1).toInt() < goodCount);  // both kinds
        QVERIFY(goods.at(0).at(2).toInt() >= 2);      // prices like 150.50
        QCOMPARE(goods.at(0).at(3).toInt(), 0);        // whole kopecks

        const QDate today = QDate::currentDate();
        // The inner join drops orders without lines, so the total matching the full ORDER count
        // proves every order has at least one line. min(n) and max(n) bound the lines per order.
        const auto orders = db.rows(QStringLiteral(
            "SELECT min(DATE), max(DATE), min(n), max(n), count(*) FROM \"ORDER\" JOIN "
            "(SELECT ID_ORDER AS id, count(*) AS n FROM ORDER_LINE GROUP BY ID_ORDER) ON id = ID_ORDER"));
        QVERIFY(orders.at(0).at(4).toInt() >= 10);
        QCOMPARE(orders.at(0).at(4), db.scalar(QStringLiteral("SELECT count(*) FROM \"ORDER\"")));
        // ISO dates compare as text in date order: every order lies within the last six months and
        // none after today.
        QVERIFY(orders.at(0).at(0).toString() >= StoreFixture::iso(today.addMonths(-6)));
        QVERIFY(orders.at(0).at(1).toString() <= StoreFixture::iso(today));
        QVERIFY(orders.at(0).at(2).toInt() >= 1);
        QVERIFY(orders.at(0).at(3).toInt() <= 5);

        const auto setup = db.rows(QStringLiteral("SELECT * FROM SETUP"));
        QCOMPARE(setup.size(), 1);
        // The first 15 SETUP columns are filled. The sixteenth, NsP in the column order the shell
        // test lists, must be 500.
        for (int i = 0; i < 15; ++i)
            QVERIFY2(!setup.at(0).at(i).toString().isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(setup.at(0).at(15).toInt(), 500);

        // Due months: ended months with a line of a taxed good.
        const int dueMonths = db.scalar(QStringLiteral(
            "SELECT count(DISTINCT strftime('%Y-%m', DATE)) FROM \"ORDER\" "
            "JOIN ORDER_LINE USING (ID_ORDER) JOIN GOOD USING (ID_GOOD) "
            "WHERE GOOD.NsP = 1 AND DATE < date('now', 'localtime', 'start of month')")).toInt();
        const int advances = db.scalar(QStringLiteral("SELECT count(*) FROM AVANS")).toInt();
        QVERIFY(dueMonths >= 3);
        // Exactly two due months go without an advance: with 5 due months, AVANS holds 3 rows.
        QCOMPARE(advances, dueMonths - 2);
        // V_Get_new yields exactly one row on the sample.
        QCOMPARE(db.rows(QStringLiteral("SELECT * FROM V_Get_new")).size(), 1);
        // Some orders fall before Lock in V_ORDER.
        QVERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM V_ORDER WHERE DATE < Lock")).toInt() > 0);
    }

    // The stock shell lists the 6 tables and the number of orders kept, the 2
    // procedures without parameters
    // (tables that stay empty) and the 7 stored queries with their columns,
    // and runs every procedure by position (foreign keys off there), a price
    // given in roubles as a number.
    void sqliteShell()
    {
        // Uses whatever sqlite3 is on PATH; without it the test is skipped rather than failed.
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tarvo.mdb"));
        const Run created = tool({QStringLiteral("create"), path});
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));

        // T lines name the tables and C lines their columns in cid order, together with the seven
        // views. Each procedure is then called as an INSERT with positional VALUES, the two
        // without parameters with DEFAULT VALUES. The rows are then listed and the orders deleted.
        const QByteArray script = R"(
SELECT 'T ' || name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name;
SELECT 'C ' || s.name || ': ' || (SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info(s.name) ORDER BY cid))
  FROM sqlite_schema s
 WHERE s.type = 'table' AND s.name NOT LIKE 'sqlite%'
    OR s.name IN ('V_ORDER', 'V_AVANS', 'V_Get_new', 'V_Get_Old', 'V_Periods', 'V_Setup', 'V_Distributor_Check')
 ORDER BY s.name;
INSERT INTO Distributor_Insert VALUES ('Иванов', 'Москва' || char(13, 10), '(495)111-11-11', '1970-01-15');
INSERT INTO Distributor_Update VALUES ('Иванов И. И.', 'Москва' || char(13, 10), '', '1970-01-16', 1);
INSERT INTO Distributor_Insert VALUES ('Петров', 'Тверь' || char(13, 10), '(495)222-22-22', '1980-01-01');
INSERT INTO Distributor_Delete VALUES (2);
INSERT INTO Good_Insert VALUES ('Шампунь', 150.5, 1);
INSERT INTO Good_Insert VALUES ('Хлеб', 32.5, 0);
INSERT INTO Good_Update VALUES ('Хлеб ржаной', 30.25, 0, 2);
INSERT INTO Good_Insert VALUES ('Лишний', 1, 0);
INSERT INTO Good_Delete VALUES (3);
INSERT INTO Order_Insert VALUES (date('now', 'localtime', 'start of month', '-2 months'), 1);
INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 10), (1, 2, 4);
INSERT INTO Order_Insert VALUES (date('now', 'localtime'), 1);
INSERT INTO Order_Update VALUES (date('now', 'localtime', 'start of month'), 1, 2);
INSERT INTO Good_Delete VALUES (1);
INSERT INTO Add_Avans DEFAULT VALUES;
SELECT 'D ' || group_concat(ID_DISTRIBUTOR || '/' || FIO || '/' || PHONE || '/' || BIRTHDAY, ';') FROM DISTRIBUTOR;
SELECT 'G ' || group_concat(ID_GOOD || '/' || GOOD_NAME || '/' || PRICE || '/' || NsP, ';') FROM GOOD;
SELECT 'O ' || group_concat(ID_ORDER || '/' || (DATE = date('now', 'localtime', 'start of month')), ';') FROM "ORDER" WHERE ID_ORDER = 2;
SELECT 'A ' || (Data = date('now', 'localtime', 'start of month', '-2 months')) || '/' || SUMMA FROM AVANS;
INSERT INTO Order_Delete VALUES (1);
INSERT INTO DElete_Avans DEFAULT VALUES;
INSERT INTO Order_Delete VALUES (1);
SELECT 'N ' || (SELECT count(*) FROM "ORDER") || '/' || (SELECT count(*) FROM ORDER_LINE) || '/' || (SELECT count(*) FROM AVANS)
       || '/' || (SELECT ORDERS FROM ORDER_COUNT);
)";
        // -batch, with the script on standard input, which run() closes so the shell ends after
        // the last statement.
        const Run r = run(shell, {QStringLiteral("-batch"), path}, script);
        // Only requires that the shell ran to the end; the deliberate refusals may give it a
        // non-zero exit code.
        QVERIFY2(r.exitCode >= 0, qPrintable(r.err));
        const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The D line has Petrov (id 2) deleted and Ivanov's emptied phone stored as the
        // placeholder. G: 150.5 and 30.25 become 1505000 and 302500; good 1 survives its refused
        // delete. O: order 2 was moved to the month's start. A: the advance two months back is
        // 75.25, while that month's only taxed line is 10 × 150.50 = 1505.00. N: after
        // DElete_Avans, order 1 could be deleted, leaving 1 order, 0 lines, 0 advances and
        // ORDER_COUNT 1.
        const QStringList expected{
            "T AVANS", "T Add_Avans", "T DElete_Avans", "T DISTRIBUTOR", "T GOOD", "T ORDER", "T ORDER_COUNT",
            "T ORDER_LINE", "T SETUP", "T TABLE_CHANGES",
            "C AVANS: ID_AVANS,Data,SUMMA",
            "C Add_Avans: NO_PARAMETERS",
            "C DElete_Avans: NO_PARAMETERS",
            "C DISTRIBUTOR: ID_DISTRIBUTOR,FIO,ADDRESS,BIRTHDAY,PHONE",
            "C GOOD: ID_GOOD,GOOD_NAME,PRICE,NsP",
            "C ORDER: ID_ORDER,DATE,ID_DISTRIBUTOR",
            "C ORDER_COUNT: ORDERS",
            "C ORDER_LINE: ID_ORDER_LINE,ID_ORDER,ID_GOOD,QUANTITY",
            "C SETUP: OurName,OurINN,OurBank,OurBIK,OurKorrSch,OurRs,OurFIO,OurTel,OurIMNS,MNSINN,"
            "MNSBank,MNSBIK,MNSKorrSch,MNSRs,MNSNAME,NsP",
            "C TABLE_CHANGES: TABLE_NAME,CHANGES",
            "C V_AVANS: ID_AVANS,Data,Month,Year,SUMMA",
            "C V_Distributor_Check: ID_ORDER,DATE,FIO,ID_ORDER_LINE,ID_GOOD,GOOD_NAME,QUANTITY,PRICE,"
            "SUMMA,NsP_Sum,ID_DISTRIBUTOR,ADDRESS,PHONE",
            "C V_Get_Old: Data,SUMMA",
            "C V_Get_new: NewDate,SUMM",
            "C V_ORDER: FIO,ADDRESS,PHONE,DATE,Lock,ID_ORDER,ID_DISTRIBUTOR",
            "C V_Periods: Period,Start,Finish",
            "C V_Setup: OurIMNS,OURFIO,OurTel,Name,NspVal",
            "D 1/Иванов И. И./<Нет телефона>/1970-01-16",
            "G 1/Шампунь/1505000/1;2/Хлеб ржаной/302500/0",
            "O 2/1",
            "A 1/752500",
            "N 1/0/0/1",
        };
        // The whole output is compared in order, so an extra table, column or row fails as surely
        // as a missing one.
        QCOMPARE(out, expected);
        // The refusals reached the shell's error output: the good on lines and
        // the order in the closed period (before the roll-back).
        QVERIFY2(r.err.contains(QStringLiteral("Нельзя удалить товар: на него ссылаются строки заказов")),
                 qPrintable(r.err));
        // The first Order_Delete of order 1 comes while the advance still closes its period; the
        // second, after DElete_Avans, succeeds.
        QVERIFY2(r.err.contains(QStringLiteral("закрыт: заказ этого периода удалить нельзя")),
                 qPrintable(r.err));
    }
};

TARVO_TEST_CORE_MAIN(TestStoreTool)
#include "tst_store_tool.moc"
