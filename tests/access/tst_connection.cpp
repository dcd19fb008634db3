#include "tests/common/TestMain.h"
#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DMUnit.h"
#include "data/FileLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace tarvo;

namespace {

// Writes a small SQLite file with the given application id and one table;
// `padding` more rows make it span many pages.
void writeStore(const QString &path, int applicationId, int version, int padding = 0)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId)));
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE GOOD (ID_GOOD INTEGER PRIMARY KEY, GOOD_NAME TEXT(50))")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES ('Мыло')")));
        if (padding > 0)
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE PAD AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                          "SELECT i + 1 FROM n WHERE i < %1) SELECT i, randomblob(200) AS b "
                                          "FROM n").arg(padding)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// A second connection to the store, as another program holds one.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        db.open();
    }
    ~OtherProgram()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("other"), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("other"), false));
        return q.exec(sql);
    }
};

// File rights as an ordinary user meets them. Root may write any file
// whatever its rights (the capabilities CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH); for as long as this object lives, this thread goes
// without them, so that a file without write rights cannot be written. They
// stay permitted and come back at the end. A process that is not root has
// nothing to give up.
class PlainFileRights
{
public:
    PlainFileRights()
    {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
        m_ok = m_dropped;
#else
        m_ok = true;
#endif
    }
    ~PlainFileRights()
    {
#ifdef Q_OS_LINUX
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
#endif
    }
    // File rights now hold for this thread.
    bool ok() const { return m_ok; }

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
    bool m_ok = ::geteuid() != 0;
#else
    bool m_ok = true;
#endif
};

QString openMessage(TDM &dm)
{
    try {
        dm.ADO()->database();
    } catch (const DataError &e) {
        return e.message();
    }
    return {};
}

QVariant pragma(TDM &dm, const char *name)
{
    QSqlQuery q(dm.ADO()->database());
    if (!q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) || !q.next())
        return QStringLiteral("error");
    return q.value(0);
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_saved = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QFile::remove(QStringLiteral("Tarvo.mdb"));
    }
    void cleanup() { QDir::setCurrent(m_saved); }

    void missingFileIsAnErrorAndRecovers()
    {
        TDM dm(Connection::workingFolderStore());
        dm.ADO()->setExpectedIdentity(0x54617276, 1);
        DataSet ds(QStringLiteral("aqGoods"));
        ds.setSql({QStringLiteral("SELECT * FROM Good")});
        QString message;
        try {
            ds.open();
        } catch (const DataError &e) {
            message = e.message();
        }
        QVERIFY(message.contains(QStringLiteral("Tarvo.mdb")));
        QVERIFY(message.contains(QStringLiteral("не найден")));
        QVERIFY(message.contains(QDir::toNativeSeparators(m_dir.path())));
        QVERIFY(!dm.ADO()->isOpen());
        QVERIFY(!ds.isActive());
        // The program never creates the file.
        QVERIFY(!QFile::exists(QStringLiteral("Tarvo.mdb")));

        // Placing the file makes the next open work without a restart.
        writeStore(m_dir.filePath(QStringLiteral("Tarvo.mdb")), 0x54617276, 1);
        ds.open();
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.asString(QStringLiteral("GOOD_NAME")), QStringLiteral("Мыло"));
        QVERIFY(dm.ADO()->isOpen());
    }

    // Why a store does not open, told apart: busy in another program (or
    // being replaced by the store tool), damaged, not a store of this
    // program, newer. The connection stays closed; the file is not changed.
    void openDiagnosis_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        const QStringList busy{QStringLiteral("занята другой программой; повторите позже")};
        const QStringList damaged{QStringLiteral("повреждена"), QStringLiteral("tarvo-store check")};
        const QStringList notOurs{QStringLiteral("не является базой данных программы")};
        QTest::newRow("written by another program") << "writing" << busy;
        QTest::newRow("being replaced by the store tool") << "replacing" << busy;
        QTest::newRow("truncated") << "truncated" << damaged;
        QTest::newRow("damaged header") << "header" << damaged;
        QTest::newRow("text file") << "text" << notOurs;
        QTest::newRow("empty file") << "empty" << notOurs;
        QTest::newRow("another program's SQLite file") << "foreign" << notOurs;
        QTest::newRow("newer schema") << "newer" << QStringList{QStringLiteral("более новой версией")};
    }
    void openDiagnosis()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, kind == QLatin1String("foreign") ? 12345 : 0x54617276,
                   kind == QLatin1String("newer") ? 99 : 1, 200);
        QFile file(path);
        if (kind == QLatin1String("truncated")) {
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == QLatin1String("header")) {
            // The page size (bytes 16 and 17) of 3 is no power of two.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(16));
            QCOMPARE(file.write(QByteArray("\x00\x03", 2)), qint64(2));
            file.close();
        } else if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == QLatin1String("text"))
                file.write("Это не база данных, а просто текст.\n");
            file.close();
        }
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        OtherProgram other(path);
        FileLock tool;
        if (kind == QLatin1String("writing"))
            QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        if (kind == QLatin1String("replacing"))
            QCOMPARE(tool.tryLock(path, FileLock::Exclusive), FileLock::Locked);

        TDM dm(Connection::workingFolderStore());
        dm.ADO()->setExpectedIdentity(0x54617276, 1);
        const QString message = openMessage(dm);
        for (const QString &part : expected)
            QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY(!dm.ADO()->isOpen());
        other.exec(QStringLiteral("ROLLBACK"));
        tool.unlock();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == before);
    }

    // Once the other program is done, the next use opens the store.
    void busyStoreOpensLater()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, 0x54617276, 1);
        TDM dm(Connection::workingFolderStore());
        dm.ADO()->setExpectedIdentity(0x54617276, 1);
        {
            FileLock tool;
            QCOMPARE(tool.tryLock(path, FileLock::Exclusive), FileLock::Locked);
            QVERIFY(openMessage(dm).contains(QStringLiteral("занята другой программой")));
        }
        QCOMPARE(openMessage(dm), QString());
        QVERIFY(dm.ADO()->isOpen());
    }

    // A returned statement is on disk: the rollback journal with
    // synchronous EXTRA, which also syncs the folder after the journal is
    // deleted; a store someone switched to write-ahead logging is switched
    // back.
    void durableSettings()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, 0x54617276, 1);
        {
            OtherProgram other(path);
            QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        }
        TDM dm(Connection::workingFolderStore());
        QCOMPARE(pragma(dm, "synchronous").toInt(), 3);
        QCOMPARE(pragma(dm, "journal_mode").toString(), QStringLiteral("delete"));
        QCOMPARE(pragma(dm, "foreign_keys").toInt(), 1);
        dm.ADO()->close();
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // While open the connection holds its lock on the file, so the store tool
    // does not replace the store under it; closed, it lets go.
    void lockHeldWhileOpen()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, 0x54617276, 1);
        TDM dm(Connection::workingFolderStore());
        dm.ADO()->database();
        FileLock tool;
        QCOMPARE(tool.tryLock(path, FileLock::Exclusive), FileLock::Busy);
        dm.ADO()->close();
        QCOMPARE(tool.tryLock(path, FileLock::Exclusive), FileLock::Locked);
    }

    // An older store is handed to the upgrade with its version; a failed
    // upgrade is an open error and leaves the connection closed.
    void olderStoreIsUpgraded()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, 0x54617276, 1);
        TDM dm(Connection::workingFolderStore());
        dm.ADO()->setExpectedIdentity(0x54617276, 2);
        QList<int> versions;
        QString refusal = QStringLiteral("нельзя");
        dm.ADO()->setUpgrade([&](const QSqlDatabase &db, int from) {
            versions << from;
            if (!refusal.isEmpty())
                throw DataError(refusal);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA user_version = 2")))
                throw DataError::fromSql(q.lastError());
        });
        const QString message = openMessage(dm);
        QVERIFY2(message.contains(QStringLiteral("с версии схемы 1 до 2: нельзя")), qPrintable(message));
        QVERIFY(!dm.ADO()->isOpen());
        refusal.clear();
        QCOMPARE(openMessage(dm), QString());
        QCOMPARE(pragma(dm, "user_version").toInt(), 2);
        dm.ADO()->close();
        QCOMPARE(openMessage(dm), QString());
        QCOMPARE(versions, (QList<int>{1, 1}));
    }

    void oneConnectionForAllDataSets()
    {
        writeStore(m_dir.filePath(QStringLiteral("Tarvo.mdb")), 0x54617276, 1);
        TDM dm(Connection::workingFolderStore());
        QSignalSpy opened(dm.ADO(), &Connection::opened);
        DataSet a(QStringLiteral("a")), b(QStringLiteral("b"));
        a.setSql({QStringLiteral("SELECT * FROM GOOD")});
        b.setSql({QStringLiteral("SELECT count(*) AS N FROM GOOD")});
        a.open();
        a.close();
        b.open();
        QCOMPARE(b.asInteger(QStringLiteral("N")), 1);
        QCOMPARE(opened.count(), 1);
        // Foreign keys are enforced on the program's connection.
        QSqlQuery q(dm.ADO()->database());
        QVERIFY(q.exec(QStringLiteral("PRAGMA foreign_keys")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A store whose file may not be written opens for reading; a save fails
    // with the store's message and keeps the input. Once the user has made
    // the file writable, the same save works without a restart.
    void readOnlyStoreMadeWritableSaves()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
        writeStore(path, 0x54617276, 1);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        QString refused;
        {
            PlainFileRights rights;
            if (!rights.ok()) {
                QFile::setPermissions(path, readOnly | QFile::WriteOwner);
                QSKIP("the test cannot give up root's right to write any file");
            }
            TDM dm(Connection::workingFolderStore());
            DataSet ds(QStringLiteral("aqGoods"));
            ds.setSql({QStringLiteral("SELECT * FROM GOOD")});
            ds.setUpdateTable(QStringLiteral("GOOD"), QStringLiteral("ID_GOOD"));
            ds.open();
            QVERIFY(dm.ADO()->isReadOnly());
            ds.edit();
            ds.setValue(QStringLiteral("GOOD_NAME"), QStringLiteral("Мыло детское"));
            try {
                ds.post();
            } catch (const DataError &e) {
                refused = e.message();
            }
            QVERIFY2(refused.contains(QStringLiteral("только для чтения")), qPrintable(refused));
            QVERIFY(ds.isEditing());
            QCOMPARE(ds.asString(QStringLiteral("GOOD_NAME")), QStringLiteral("Мыло детское"));
            // While the file stays read-only, the next try is refused the same way.
            QVERIFY_THROWS_EXCEPTION(DataError, ds.post());

            QVERIFY(QFile::setPermissions(path, readOnly | QFile::WriteOwner));
            ds.post();
            QVERIFY(!ds.isEditing());
            QVERIFY(!dm.ADO()->isReadOnly());
            // The connection goes on from there: a re-read sees the saved name.
            ds.close();
            ds.open();
            QCOMPARE(ds.asString(QStringLiteral("GOOD_NAME")), QStringLiteral("Мыло детское"));
        }
        OtherProgram other(path);
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("other"), false));
        QVERIFY(q.exec(QStringLiteral("SELECT GOOD_NAME FROM GOOD")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Мыло детское"));
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

TARVO_TEST_CORE_MAIN(TestConnection)
#include "tst_connection.moc"
