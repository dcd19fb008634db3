// The desktop menu's launcher: the user's store folder under the XDG data
// home, made with an empty store at the first start and left alone after
// that, and the program started in it.
#include "tests/common/TestMain.h"
#include "app/launcher/UserStore.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace tarvo::launcher;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 count(const QString &path, const QString &sql)
{
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return n;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userFolder_data()
    {
        QTest::addColumn<QString>("dataHome");  // XDG_DATA_HOME; "-": not set
        QTest::addColumn<QString>("home");      // HOME; "-": not set
        QTest::addColumn<QString>("folder");
        QTest::newRow("home only") << "-" << "/home/buh" << "/home/buh/.local/share/tarvo";
        QTest::newRow("data home") << "/data/buh" << "/home/buh" << "/data/buh/tarvo";
        QTest::newRow("data home with a slash") << "/data/buh/" << "/home/buh" << "/data/buh/tarvo";
        QTest::newRow("empty data home") << "" << "/home/buh" << "/home/buh/.local/share/tarvo";
        QTest::newRow("relative data home is ignored") << "data" << "/home/buh" << "/home/buh/.local/share/tarvo";
        QTest::newRow("no home") << "-" << "-" << "";
        QTest::newRow("relative home") << "-" << "buh" << "";
    }
    void userFolder()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        QProcessEnvironment env;
        if (dataHome != QLatin1String("-"))
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        if (home != QLatin1String("-"))
            env.insert(QStringLiteral("HOME"), home);
        QCOMPARE(tarvo::launcher::userFolder(env), folder);
    }

    // The first start: the folders are made and hold an empty store that
    // the program's own check passes, with the setup row and nothing else.
    void firstStartMakesAnEmptyStore()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral(".local/share/tarvo"));
        QCOMPARE(prepareUserFolder(folder), QString());
        const QString path = folder + QStringLiteral("/Tarvo.mdb");
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(tarvo::store::check(path).problems, QStringList());
        QCOMPARE(count(path, QStringLiteral("SELECT count(*) FROM SETUP")), qint64(1));
        QCOMPARE(count(path, QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")), qint64(0));
        QCOMPARE(count(path, QStringLiteral("SELECT count(*) FROM \"ORDER\"")), qint64(0));
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("Tarvo.mdb")});
    }

    // Every later start finds the user's store and leaves it exactly as it
    // is, whatever it holds.
    void laterStartsLeaveTheStoreAlone()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Tarvo.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the accountant's figures");
        file.close();
        QCOMPARE(prepareUserFolder(folder.path()), QString());
        QCOMPARE(readAll(path), QByteArray("the accountant's figures"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("Tarvo.mdb")});
    }

    // A folder that cannot be made (a file stands in its way) is told.
    void folderThatCannotBeMade()
    {
        QTemporaryDir home;
        QFile file(home.filePath(QStringLiteral("share")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString error = prepareUserFolder(home.filePath(QStringLiteral("share/tarvo")));
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось создать папку «")), qPrintable(error));
    }

    void programPath()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("libexec/tarvo")));
        const QString launcherFolder = root.filePath(QStringLiteral("libexec/tarvo"));
        // Installed: the program is in bin beside libexec.
        QCOMPARE(tarvo::launcher::programPath(launcherFolder, QStringLiteral("../../bin")),
                 root.filePath(QStringLiteral("bin/tarvo")));
        // A build folder: the program beside the launcher wins.
        QFile program(launcherFolder + QStringLiteral("/tarvo"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));
        QCOMPARE(tarvo::launcher::programPath(launcherFolder, QStringLiteral("../../bin")),
                 launcherFolder + QStringLiteral("/tarvo"));
    }

    // The launcher run as the menu runs it, with an empty home folder: it
    // becomes the program (the same process), working in the user's store
    // folder, which holds the new store.
    void startsTheProgramInTheUserFolder()
    {
        QTemporaryDir home;
        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        launcher.setProcessEnvironment(env);
        launcher.setWorkingDirectory(QDir::tempPath());
        launcher.start(QStringLiteral(TARVO_LAUNCHER), {});
        QVERIFY2(launcher.waitForStarted(10000), qPrintable(launcher.errorString()));
        const QString proc = QStringLiteral("/proc/%1/").arg(launcher.processId());
        const QString program = QFileInfo(QStringLiteral(TARVO_PROGRAM)).canonicalFilePath();
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(proc + QStringLiteral("exe")).symLinkTarget(), program, 30000);
        const QString folder = QDir(home.path()).filePath(QStringLiteral(".local/share/tarvo"));
        QCOMPARE(QFileInfo(proc + QStringLiteral("cwd")).symLinkTarget(), QFileInfo(folder).canonicalFilePath());
        QCOMPARE(tarvo::store::check(folder + QStringLiteral("/Tarvo.mdb")).problems, QStringList());
        ::kill(pid_t(launcher.processId()), SIGKILL);
        QVERIFY(launcher.waitForFinished(10000));
        const QString said = QString::fromUtf8(launcher.readAllStandardError());
        QVERIFY2(!said.contains(QStringLiteral("tarvo-launcher:")), qPrintable(said));
    }
};

TARVO_TEST_CORE_MAIN(TestLauncher)

#include "tst_launcher.moc"
