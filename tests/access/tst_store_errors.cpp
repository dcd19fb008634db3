// SQLite's own errors as the user reads them: a Russian sentence saying what
// happened and what to do, the original text in brackets. Each row provokes
// the real error in a small store where it can; the store's own Russian
// refusals pass unchanged.
#include "tests/common/TestMain.h"
#include "data/DataError.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {

// A connection to `path` under `name`, closed and removed when it goes.
class Db
{
public:
    Db(const QString &name, const QString &path, const QString &options = {})
        : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        m_open = db.open();
    }
    ~Db()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool exec(const QString &sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }
    // The error of a statement that must fail.
    QSqlError fail(const QString &sql) const
    {
        QSqlQuery q(db());
        if (q.exec(sql))
            return QSqlError(QStringLiteral("statement succeeded"), {}, QSqlError::UnknownError);
        return q.lastError();
    }

private:
    QString m_name;
    bool m_open = false;
};

} // namespace

class TestStoreErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Each test row gets a new file (store-1.db, store-2.db, …) because init runs before every
        // data row, so a file overwritten or filled by one row is not reused by the next.
        m_path = m_dir.filePath(QStringLiteral("store-%1.db").arg(++m_count));
        Db db(QStringLiteral("make"), m_path);
        QVERIFY(db.isOpen());
        // GOOD has a required name and a BLOB column for the disk-full case, ORDER_LINE references
        // GOOD for the foreign-key case, and the trigger refuses an empty name with the store's
        // own Russian text; the single inserted row gets ID_GOOD 1.
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE GOOD (ID_GOOD INTEGER PRIMARY KEY, "
                                       "GOOD_NAME TEXT NOT NULL, NOTE BLOB)")));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE ORDER_LINE (ID_GOOD INTEGER REFERENCES GOOD)")));
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER GOOD_CHECK BEFORE INSERT ON GOOD "
                                       "WHEN NEW.GOOD_NAME = '' BEGIN "
                                       "SELECT RAISE(ABORT, 'Наименование товара не может быть пустым'); END")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES ('Мыло')")));
    }

    // kind selects a branch of provoke; beginning is how the translated message must start;
    // original is the SQLite text expected once, in brackets, at the end.
    void translated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("beginning");
        QTest::addColumn<QString>("original");   // empty: the message passes unchanged
        QTest::newRow("read-only store") << "readonly"
            << "Файл базы данных открыт только для чтения: изменения не сохранены."
            << "attempt to write a readonly database";
        QTest::newRow("store locked by a second connection") << "locked"
            << "База данных занята другой программой: действие не выполнено."
            << "database is locked";
        QTest::newRow("disk full") << "full"
            << "На диске нет места для базы данных: изменения не сохранены."
            << "database or disk is full";
        QTest::newRow("not a store") << "notadb"
            << "Файл не является базой данных программы или повреждён."
            << "file is not a database";
        QTest::newRow("missing table") << "nosuchtable"
            << "В базе данных нет таблицы или запроса «AVANS»: файл базы данных не подходит к программе."
            << "no such table: AVANS";
        QTest::newRow("required field") << "notnull"
            << "Не заполнено обязательное поле «GOOD.GOOD_NAME»: изменения не сохранены."
            << "NOT NULL constraint failed: GOOD.GOOD_NAME";
        QTest::newRow("refused relation") << "foreignkey"
            << "Запись связана с другими записями базы данных: действие не выполнено."
            << "FOREIGN KEY constraint failed";
        QTest::newRow("the store's own refusal stays") << "trigger"
            << "Наименование товара не может быть пустым" << "";
        // Failures no small store can provoke here: the driver's error as it
        // comes, code and text.
        QTest::newRow("disk I/O error") << "io:10:disk I/O error"
            << "Ошибка чтения или записи файла базы данных на диске: действие не выполнено."
            << "disk I/O error";
        // An io kind reads "io:code:text", so this row hands the driver the extended code 3850
        // with wording other than the plain disk I/O text.
        QTest::newRow("I/O error, extended code, other wording") << "io:3850:disk I/O error while locking"
            << "Ошибка чтения или записи файла базы данных на диске: действие не выполнено."
            << "disk I/O error while locking";
        QTest::newRow("malformed image") << "io:11:database disk image is malformed"
            << "Файл базы данных повреждён: данные нельзя прочитать или сохранить."
            << "database disk image is malformed";
        // The empty field between the colons gives the error an empty native code, so only the
        // unrecognised English text is left to translate.
        QTest::newRow("unknown English text") << "io::library routine called out of sequence"
            << "Ошибка базы данных: действие не выполнено." << "library routine called out of sequence";
    }
    void translated()
    {
        QFETCH(QString, kind);
        QFETCH(QString, beginning);
        QFETCH(QString, original);
        const QSqlError error = provoke(kind);
        // A provoke branch that could not set up its error returns a QSqlError with no error, and
        // the row fails here, naming the kind.
        QVERIFY2(error.type() != QSqlError::NoError, qPrintable(kind));
        const QString message = DataError::fromSql(error).message();
        // An empty original marks a message that must come through exactly as the store raised it.
        if (original.isEmpty()) {
            QCOMPARE(message, beginning);
            return;
        }
        QVERIFY2(message.startsWith(beginning), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral(" (") + original + QLatin1Char(')')), qPrintable(message));
        // One sentence that says what to do, then the original once.
        QCOMPARE(message.count(original), 1);
        // " (" and ")" add 3 characters, so a message that is only the beginning glued to the
        // bracketed original has exactly this size; the strict inequality demands at least one
        // more character.
        QVERIFY2(message.size() > beginning.size() + original.size() + 3, qPrintable(message));
    }

    void emptyErrorSaysSoInRussian()
    {
        // A default QSqlError has no code and no text, which still gets its own Russian sentence.
        QCOMPARE(DataError::fromSql(QSqlError()).message(), QStringLiteral("Неизвестная ошибка базы данных."));
    }

private:
    QSqlError provoke(const QString &kind)
    {
        if (kind == QLatin1String("readonly")) {
            // The read-only option opens the same file so that any write fails.
            Db db(QStringLiteral("ro"), m_path, QStringLiteral("QSQLITE_OPEN_READONLY"));
            return db.fail(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES ('Хлеб')"));
        }
        if (kind == QLatin1String("locked")) {
            // The holder keeps an exclusive lock open while the second connection, with a busy
            // timeout of 0, fails at once instead of waiting; the rollback releases the lock
            // before both connections are destroyed.
            Db holder(QStringLiteral("holder"), m_path);
            if (!holder.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return {};
            Db db(QStringLiteral("locked"), m_path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            const QSqlError error = db.fail(QStringLiteral("SELECT * FROM GOOD"));
            holder.exec(QStringLiteral("ROLLBACK"));
            return error;
        }
        if (kind == QLatin1String("full")) {
            Db db(QStringLiteral("full"), m_path);
            QSqlQuery q(db.db());
            // Capping max_page_count at the current page count leaves no room to grow, so the
            // 100000-byte zeroblob insert fails as a full disk.
            if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next())
                return {};
            const int pages = q.value(0).toInt();
            q.finish();
            db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
            return db.fail(QStringLiteral("INSERT INTO GOOD (GOOD_NAME, NOTE) VALUES ('Хлеб', zeroblob(100000))"));
        }
        if (kind == QLatin1String("notadb")) {
            QFile file(m_path);
            if (!file.open(QIODevice::ReadWrite))
                return {};
            // The first 100 bytes are overwritten with 'x', so the file no longer starts with a
            // store header and the next read fails as not a database.
            file.write(QByteArray(100, 'x'));
            file.close();
            Db db(QStringLiteral("notadb"), m_path);
            return db.fail(QStringLiteral("SELECT * FROM GOOD"));
        }
        if (kind == QLatin1String("nosuchtable")) {
            Db db(QStringLiteral("table"), m_path);
            return db.fail(QStringLiteral("SELECT * FROM AVANS"));
        }
        if (kind == QLatin1String("notnull")) {
            Db db(QStringLiteral("notnull"), m_path);
            return db.fail(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES (NULL)"));
        }
        if (kind == QLatin1String("foreignkey")) {
            Db db(QStringLiteral("fk"), m_path);
            db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            return db.fail(QStringLiteral("INSERT INTO ORDER_LINE VALUES (42)"));
        }
        if (kind == QLatin1String("trigger")) {
            Db db(QStringLiteral("trigger"), m_path);
            // The empty name fires GOOD_CHECK, whose RAISE(ABORT) text is the Russian sentence
            // expected unchanged.
            return db.fail(QStringLiteral("INSERT INTO GOOD (GOOD_NAME) VALUES ('')"));
        }
        if (kind.startsWith(QLatin1String("io:"))) {
            // For "io:3850:disk I/O error while locking" the parts are "io", "3850" and the text;
            // mid(2) joined with ':' rebuilds any text that contains colons, and parts.at(1)
            // becomes the native code.
            const QStringList parts = kind.split(QLatin1Char(':'));
            return QSqlError(QStringLiteral("Unable to execute statement"), parts.mid(2).join(QLatin1Char(':')),
                             QSqlError::StatementError, parts.at(1));
        }
        // An unknown kind yields an empty error, which translated rejects.
        return {};
    }

    // The temporary directory, and every store file in it, goes away with the test object, while
    // m_count keeps counting across init calls.
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

TARVO_TEST_CORE_MAIN(TestStoreErrors)
#include "tst_store_errors.moc"
