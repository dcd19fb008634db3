#pragma once

// The small store the data-set tests read and write: three goods, two
// orders with three lines, one SETUP row, a refusing trigger and a stored
// procedure. Each test gets a fresh Tarvo.mdb in a temporary working folder
// and the data module's default connection to it.

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "data/StoredProc.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace tarvo::test {

inline const char *const FixtureSql[] = {
    "CREATE TABLE GOOD (ID_GOOD INTEGER PRIMARY KEY AUTOINCREMENT, GOOD_NAME TEXT(50), "
    "PRICE CURRENCY, NsP BOOLEAN)",
    "CREATE TABLE \"ORDER\" (ID_ORDER INTEGER PRIMARY KEY AUTOINCREMENT, DATE DATETIME)",
    "CREATE TABLE ORDER_LINE (ID_ORDER_LINE INTEGER PRIMARY KEY AUTOINCREMENT, "
    "ID_ORDER INTEGER REFERENCES \"ORDER\"(ID_ORDER), ID_GOOD INTEGER, QUANTITY INTEGER)",
    "CREATE TABLE SETUP (OurName TEXT(50), NsP CURRENCY)",
    "CREATE TRIGGER ORDER_LINE_QTY BEFORE INSERT ON ORDER_LINE WHEN NEW.QUANTITY < 0 "
    "BEGIN SELECT RAISE(ABORT, 'Количество не может быть отрицательным'); END",
    "CREATE VIEW Good_Insert AS SELECT NULL AS P_GOOD_NAME, NULL AS P_PRICE, NULL AS P_NsP WHERE 0",
    "CREATE TRIGGER Good_Insert_Do INSTEAD OF INSERT ON Good_Insert BEGIN "
    "SELECT RAISE(ABORT, 'Не указано наименование товара') WHERE NEW.P_GOOD_NAME IS NULL; "
    "INSERT INTO GOOD (GOOD_NAME, PRICE, NsP) "
    "VALUES (NEW.P_GOOD_NAME, CAST(round(NEW.P_PRICE * 10000) AS INTEGER), NEW.P_NsP); END",
    "INSERT INTO GOOD (GOOD_NAME, PRICE, NsP) VALUES ('Мыло', 1505000, 1), ('Хлеб', 250000, 0), "
    "('Сахар', 1515000, 1)",
    "INSERT INTO \"ORDER\" (DATE) VALUES ('2026-03-01'), ('2026-03-31')",
    "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 10), (1, 2, 2), (2, 2, 1)",
    "INSERT INTO SETUP VALUES ('ООО «Ромашка»', 500)",
};

inline QList<QVariantList> storeRows(const QString &sql)
{
    QSqlQuery q(Connection::defaultConnection()->database());
    if (!q.exec(sql))
        return {};
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

inline QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const DataError &e) {
        return e.message();
    }
    return QString();
}



// The integers of a column, row by row (a row not read yet is read).
template <typename T = int>
QList<T> integerColumn(const DataSet &ds, const QString &field)
{
    QList<T> out;
    const int f = ds.fieldIndex(field);
    for (int r = 0; r < ds.rowCount(); ++r)
        out << T(ds.valueAt(r, f).toLongLong());
    return out;
}

// The fixture's procedure that adds a good: name, price, taxed.
inline std::unique_ptr<StoredProc> goodInsertProc()
{
    return std::make_unique<StoredProc>(QStringLiteral("aspInsert"), QStringLiteral("Good_Insert"),
                                        QList<StoredProc::Param>{{QStringLiteral("P_GOOD_NAME"), FieldType::Text},
                                                                 {QStringLiteral("P_PRICE"), FieldType::Float},
                                                                 {QStringLiteral("P_NsP"), FieldType::Boolean}});
}

// Writes as the windows do, through this program's writers: a good added
// by the fixture's procedure; the first line's quantity posted through a
// data set.
inline void addGoodThroughProcedure()
{
    const std::unique_ptr<StoredProc> proc = goodInsertProc();
    proc->setParam(0, QStringLiteral("Соль"));
    proc->setParam(1, QVariant::fromValue(Money::fromRaw(123400)));
    proc->setParam(2, true);
    proc->execute();
}

inline void postFirstLineQuantity(int quantity)
{
    DataSet lines(QStringLiteral("aqOrderLine"));
    lines.setSql({QStringLiteral("SELECT * FROM ORDER_LINE")});
    lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
    lines.open();
    lines.edit();
    lines.setValue(QStringLiteral("QUANTITY"), quantity);
    lines.post();
}

// Runs a statement on the program's own connection; false when it failed.
inline bool storeExec(const QString &sql)
{
    return QSqlQuery(Connection::defaultConnection()->database()).exec(sql);
}

// Runs a statement as another program would: on a connection of its own
// to the same store, committed at once. False when it failed.
inline bool otherExec(const QString &sql)
{
    const QString name = QStringLiteral("tarvo-test-other");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Connection::defaultConnection()->location());
        done = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

class DataSetFixture
{
public:
    void setUp()
    {
        QVERIFY(m_dir.isValid());
        m_saved = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QFile::remove(QStringLiteral("Tarvo.mdb"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("Tarvo.mdb")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const char *s : FixtureSql)
                QVERIFY2(q.exec(QString::fromUtf8(s)), s);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        m_dm = new TDM(Connection::workingFolderStore());
    }
    void tearDown()
    {
        delete m_dm;
        m_dm = nullptr;
        QDir::setCurrent(m_saved);
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
    TDM *m_dm = nullptr;
};

} // namespace tarvo::test
