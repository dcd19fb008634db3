// Where the batch printer may write its file: never over the store it reads
// nor over any other store, a named pipe or a device written into, and every
// refusal or failure told in Russian with its real cause while nothing it
// would have touched changes.
#include "tests/common/TestMain.h"
#include "tests/report/PrintToolRun.h"
#include "tests/store/StoreFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

#include <thread>

namespace {

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under `folder` with its kind, size, time of change and bytes.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st{};
        ::lstat(QFile::encodeName(path).constData(), &st);
        out << QStringLiteral("%1 %2 %3 %4.%5 %6")
                   .arg(path)
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_size)
                   .arg(st.st_mtim.tv_sec)
                   .arg(st.st_mtim.tv_nsec)
                   .arg(QString::fromLatin1(S_ISREG(st.st_mode) ? QCryptographicHash::hash(content(path),
                                                                                           QCryptographicHash::Sha1)
                                                                           .toHex()
                                                                     : QByteArray()));
    }
    out.sort();
    return out;
}

} // namespace

class TestReportPrintTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_store.error().isEmpty(), qPrintable(m_store.error()));
        const int d = m_store.addDistributor(QStringLiteral("Петров Пётр"));
        const int good = m_store.addGood(QStringLiteral("Шампунь"), 150.50, true);
        m_store.addLine(m_store.addOrder(QDate(2025, 2, 10), d), good, 2);
        // Another program's store beside it.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_store.folder() + QStringLiteral("/other.db"));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t (a)")));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QVERIFY(QDir(m_store.folder()).mkdir(QStringLiteral("папка")));
    }

    // -o targets that are refused or fail: the message names the cause, the
    // exit code is 1, and nothing in the store's folder changes.
    void refusedTargets_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString folder = m_store.folder();
        QTest::newRow("the store itself") << QStringList{"-o", "Tarvo.mdb"}
                                          << "это файл базы данных, из которой читается документ";
        QTest::newRow("the store by another spelling")
            << QStringList{"--store", "./Tarvo.mdb", "-o", folder + "/папка/../Tarvo.mdb"}
            << "из которой читается документ";
        QTest::newRow("the store named with --store")
            << QStringList{"--store", folder + "/Tarvo.mdb", "-o", "./Tarvo.mdb"} << "из которой читается документ";
        QTest::newRow("another store") << QStringList{"-o", "other.db"} << "это файл базы данных SQLite";
        QTest::newRow("a folder") << QStringList{"-o", "папка"} << "— это папка, а не файл";
        QTest::newRow("a missing folder") << QStringList{"-o", "нет/чек.pdf"} << "нет такой папки";
        QTest::newRow("html over the store") << QStringList{"--format", "html", "-o", "Tarvo.mdb"}
                                             << "из которой читается документ";
        QTest::newRow("workbook over the store") << QStringList{"planning", "-o", "Tarvo.mdb"}
                                                 << "это файл базы данных SQLite";
    }
    void refusedTargets()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QStringList args = arguments.first() == QLatin1String("planning") ? QStringList{}
                                                                          : QStringList{"receipt", "1"};
        args += arguments;
        const QStringList before = snapshot(m_store.folder());
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool(args, m_store.folder());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(r.err.startsWith(QStringLiteral("Не удалось")), qPrintable(r.err));
        QCOMPARE(snapshot(m_store.folder()), before);
    }

    // --store naming something that is no file.
    void storeThatIsNoFile_data()
    {
        QTest::addColumn<QString>("store");
        QTest::newRow("a folder") << m_store.folder();
        QTest::newRow("/dev/null") << "/dev/null";
        QTest::newRow("a named pipe") << "pipe";
    }
    void storeThatIsNoFile()
    {
        QFETCH(QString, store);
        QTemporaryDir dir;
        if (store == QLatin1String("pipe")) {
            store = dir.filePath(QStringLiteral("канал"));
            QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        }
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"receipt", "1", "--store", store, "-o", dir.filePath(QStringLiteral("чек.pdf"))},
                              dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("не является файлом базы данных")), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("чек.pdf"))));
    }

    // A named pipe and a device are written into, never replaced.
    void pipeAndDevice()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("канал"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray received;
        std::thread reader([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly))
                received = f.readAll();
        });
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"receipt", "1", "--store", m_store.path(), "-o", fifo}, dir.path());
        if (r.exitCode != 0) {
            // Let the reader go should the tool never have opened the pipe.
            QFile unblock(fifo);
            unblock.open(QIODevice::WriteOnly);
        }
        reader.join();
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(received.startsWith("%PDF"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));

        const tarvo::test::ToolRun null = tarvo::test::runPrintTool({"receipt", "1", "--store", m_store.path(), "-o", "/dev/null"}, dir.path());
        QVERIFY2(null.exitCode == 0, qPrintable(null.err));
        QCOMPARE(::stat("/dev/null", &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }

    // A full disk: a small file system of its own (needs the right to mount
    // one). The earlier file stays as it was, no piece of the new one is left.
    void fullDisk()
    {
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        if (::mount("tarvo-test", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
            QSKIP("No small file system can be mounted here (needs the superuser); the full disk is not tried.");
        struct Unmount
        {
            QByteArray at;
            ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
        } unmount{mountPoint};
        const QString old = dir.filePath(QStringLiteral("чек.pdf"));
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF old");
        file.close();
        // The rest of the disk is filled.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
        filler.close();
        const QStringList before = snapshot(dir.path());
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"receipt", "1", "--store", m_store.path(), "-o", old}, dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("на диске нет места")), qPrintable(r.err));
        QCOMPARE(snapshot(dir.path()), before);
    }

private:
    StoreFixture m_store;
};

TARVO_TEST_CORE_MAIN(TestReportPrintTargets)

#include "tst_report_print_targets.moc"
