/*
 * Gives each test a SQLite store in a temporary folder of its own. The constructor creates the
 * file through tarvo::store::create, opens a QSQLITE connection under a per-fixture name, turns
 * foreign keys on and synchronous writes off, and leaves any failure in m_error. query, exec and
 * call run statements through collect, which gathers columns, rows and the store's message. The
 * add helpers fail the running test on an error and return the largest key, and static helpers
 * write stores of older schema versions, catch StoreError messages and build statement text and
 * dates. The folder, and with it the file, lives as long as the fixture.
 */
#include "StoreFixture.h"

#include "data/Money.h"
#include "store/Store.h"
#include "store/StoreConnection.h"

#include <QFile>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <sqlite3.h>

namespace {
// Counts the fixtures of this process so each gets a connection name of its own, e.g.
// store-fixture-1.
int s_fixtureCount = 0;
}

StoreFixture::StoreFixture()
    : m_connection(QStringLiteral("store-fixture-%1").arg(++s_fixtureCount))
{
    // An invalid temporary folder stops construction before any file or connection exists.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // Every fixture uses the same file name; only the folder keeps fixtures apart.
    m_path = m_dir.filePath(QStringLiteral("Tarvo.mdb"));
    try {
        tarvo::store::create(m_path);
    } catch (const tarvo::store::StoreError &e) {
        m_error = e.message();
        return;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    d.setDatabaseName(m_path);
    if (!d.open()) {
        m_error = d.lastError().text();
        return;
    }
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        m_error = q.lastError().text();
    // A test's store needs no durability: its commits skip the disk syncs.
    else if (!q.exec(QStringLiteral("PRAGMA synchronous=OFF")))
        m_error = q.lastError().text();
}

StoreFixture::~StoreFixture()
{
    {
        // The handle goes out of scope before removeDatabase, which Qt needs for removing the
        // connection without a warning.
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase StoreFixture::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

namespace {

// On failure the database's own text is preferred, and Qt's full text is used when the driver gave
// none. Rows are read until next() stops; if it stopped on an error, that error's text is kept
// beside the rows read so far.
StoreFixture::Result collect(QSqlQuery &q, bool ok)
{
    StoreFixture::Result r;
    if (!ok) {
        r.error = q.lastError().databaseText();
        if (r.error.isEmpty())
            r.error = q.lastError().text();
        return r;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        r.rows << row;
    }
    if (q.lastError().isValid())
        r.error = q.lastError().databaseText();
    return r;
}

} // namespace

StoreFixture::Result StoreFixture::query(const QString &sql,
                                         const QList<std::pair<QString, QVariant>> &named) const
{
    QSqlQuery q(db());
    // A statement that fails to prepare goes straight to collect as failed, with nothing bound.
    if (!q.prepare(sql))
        return collect(q, false);
    for (const auto &[name, value] : named)
        q.bindValue(name, value);
    const bool ok = q.exec();
    return collect(q, ok);
}

// Always prepared: values bind to ? marks in order, and an empty list runs the statement as
// prepared.
StoreFixture::Result StoreFixture::exec(const QString &sql, const QVariantList &positional) const
{
    QSqlQuery q(db());
    if (!q.prepare(sql))
        return collect(q, false);
    for (const QVariant &v : positional)
        q.addBindValue(v);
    const bool ok = q.exec();
    return collect(q, ok);
}

QVariant StoreFixture::scalar(const QString &sql) const
{
    // Runs through query with no values bound, so the statement must have no parameters.
    const Result r = query(sql);
    if (!r.error.isEmpty() || r.rows.isEmpty() || r.rows.first().isEmpty())
        return {};
    return r.rows.first().first();
}

// A procedure is called as an insert into the object of its name; for example two values give
// INSERT INTO p VALUES (?,?), bound in order.
QString StoreFixture::call(const QString &procedure, const QVariantList &params) const
{
    QString sql;
    if (params.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(procedure);
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < params.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(procedure, marks.join(QLatin1Char(',')));
    }
    return exec(sql, params).error;
}

int StoreFixture::addDistributor(const QString &fio, const QString &address, const QString &phone,
                                 const QDate &birthday)
{
    // The birthday is bound as ISO text, e.g. 1970-01-15.
    const QString e = call(QStringLiteral("Distributor_Insert"), {fio, address, phone, iso(birthday)});
    if (!e.isEmpty()) {
        QTest::qFail(qPrintable(e), __FILE__, __LINE__);
        return -1;
    }
    return scalar(QStringLiteral("SELECT max(ID_DISTRIBUTOR) FROM DISTRIBUTOR")).toInt();
}

int StoreFixture::addGood(const QString &name, double price, bool taxed)
{
    // As the goods list binds a price: the exact decimal text of its amount.
    const QString e = call(QStringLiteral("Good_Insert"),
                           {name, tarvo::Money::fromDouble(price).toPlainString(), taxed});
    if (!e.isEmpty()) {
        QTest::qFail(qPrintable(e), __FILE__, __LINE__);
        return -1;
    }
    return scalar(QStringLiteral("SELECT max(ID_GOOD) FROM GOOD")).toInt();
}

int StoreFixture::addOrder(const QDate &date, int distributor)
{
    const QString e = call(QStringLiteral("Order_Insert"), {iso(date), distributor});
    if (!e.isEmpty()) {
        QTest::qFail(qPrintable(e), __FILE__, __LINE__);
        return -1;
    }
    // SQLite's bracket quoting lets the keyword ORDER name a table.
    return scalar(QStringLiteral("SELECT max(ID_ORDER) FROM [ORDER]")).toInt();
}

int StoreFixture::addLine(int order, int good, int quantity)
{
    // A plain insert with the three values bound by position, as the orders window writes lines.
    const Result r = exec(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                                         "VALUES (?, ?, ?)"),
                          {order, good, quantity});
    if (!r.error.isEmpty()) {
        QTest::qFail(qPrintable(r.error), __FILE__, __LINE__);
        return -1;
    }
    return scalar(QStringLiteral("SELECT max(ID_ORDER_LINE) FROM ORDER_LINE")).toInt();
}

void StoreFixture::setRate(qint64 tenThousandths)
{
    // Updates every SETUP row; a failure is recorded on the running test and the function returns
    // as usual.
    const Result r = exec(QStringLiteral("UPDATE SETUP SET NsP = ?"), {tenThousandths});
    if (!r.error.isEmpty())
        QTest::qFail(qPrintable(r.error), __FILE__, __LINE__);
}

QString StoreFixture::insertAdvanceUnchecked(const QString &date, qint64 summa) const
{
    // The rule's own CREATE TRIGGER text is read before it is dropped, so it can be run again
    // afterwards. A store without the rule gets a message and nothing written.
    const QString rule = scalar(QStringLiteral("SELECT sql FROM sqlite_schema "
                                               "WHERE name = 'AVANS_Check_Insert'")).toString();
    if (rule.isEmpty())
        return QStringLiteral("no rule AVANS_Check_Insert");
    Result r = exec(QStringLiteral("DROP TRIGGER AVANS_Check_Insert"), {});
    if (!r.error.isEmpty())
        return r.error;
    r = exec(QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"), {date, summa});
    // The trigger is recreated even when the insert failed, and the insert's error is reported
    // before the recreation's.
    const Result restored = exec(rule, {});
    return !r.error.isEmpty() ? r.error : restored.error;
}

QByteArray StoreFixture::fileBytes() const
{
    QFile file(m_path);
    // A file that cannot be opened gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rows come in rowid order and each value is written as type:value, so a 5 stored as text and a 5
// stored as an integer give different cells. A failed select adds its error and the loop moves on
// to the next table.
QString StoreFixture::snapshot() const
{
    QString out;
    for (const char *table : {"DISTRIBUTOR", "GOOD", "\"ORDER\"", "ORDER_LINE", "SETUP", "AVANS"}) {
        out += QLatin1String(table) + QLatin1Char('\n');
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            out += QStringLiteral("error: ") + q.lastError().text();
            continue;
        }
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                cells << (v.isNull() ? QStringLiteral("NULL")
                                     : QStringLiteral("%1:%2").arg(QLatin1String(v.typeName()),
                                                                   v.toString()));
            }
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

QStringList StoreFixture::declaredColumns(const QString &statement) const
{
    QStringList result;
    // The driver's handle is a QVariant holding the sqlite3 pointer, read here to reach the C
    // interface.
    auto *handle = *static_cast<sqlite3 *const *>(db().driver()->handle().data());
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = statement.toUtf8();
    // Only the first statement is compiled and it is never stepped, so nothing is run; a prepare
    // error returns a single error line.
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        result << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(handle));
        return result;
    }
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        // Null when the column is an expression rather than a table column, which gives NAME: with
        // nothing after the colon.
        const char *type = sqlite3_column_decltype(stmt, i);
        result << QStringLiteral("%1:%2").arg(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                                              type ? QString::fromUtf8(type) : QString());
    }
    sqlite3_finalize(stmt);
    return result;
}

// Only StoreError is caught; any other exception reaches the test.
QString StoreFixture::failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const tarvo::store::StoreError &e) {
        return e.message();
    }
    return {};
}

QString StoreFixture::writeVersion1Store(const QString &path)
{
    using namespace tarvo::store;
    // The version 1 scripts, the application id and user_version 1 are all written inside one
    // transaction; any StoreError thrown by a step is returned as text.
    try {
        StoreConnection connection(path, StoreConnection::Create);
        connection.open();
        const QSqlDatabase d = connection.db();
        tarvo::store::exec(d, QStringLiteral("BEGIN"));
        for (const char *script : {":/tarvo/store-v1/schema.sql", ":/tarvo/store-v1/queries.sql",
                                   ":/tarvo/store-v1/procedures.sql"})
            runScript(d, QString::fromLatin1(script));
        tarvo::store::exec(d, QStringLiteral("PRAGMA application_id = %1").arg(applicationId()));
        tarvo::store::exec(d, QStringLiteral("PRAGMA user_version = 1"));
        tarvo::store::exec(d, QStringLiteral("COMMIT"));
    } catch (const StoreError &e) {
        return e.message();
    }
    return {};
}

namespace {

// A new store taken back to `version` (2 or 3): without the tables' change
// counts, and for version 2 without the number of orders either.
QString writeOlderStore(const QString &path, int version)
{
    using namespace tarvo::store;
    // Starts from a current store and takes it back. Every trigger whose name contains _Changes_
    // and the TABLE_CHANGES table are dropped, and for version 2 also ORDER_COUNT with its four
    // triggers, all in one transaction with user_version set last.
    try {
        create(path);
        StoreConnection connection(path, StoreConnection::ReadWrite);
        connection.open();
        const QSqlDatabase d = connection.db();
        tarvo::store::exec(d, QStringLiteral("BEGIN"));
        QStringList drops;
        QSqlQuery q(d);
        // ESCAPE makes the underscores literal; unescaped, _ in LIKE matches any one character.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name LIKE '%\\_Changes\\_%' "
                                   "ESCAPE '\\'")))
            throw StoreError(q.lastError().text());
        while (q.next())
            drops << QStringLiteral("DROP TRIGGER \"%1\"").arg(q.value(0).toString());
        // The names are collected first and the select is finished, so no read of sqlite_schema is
        // still open while triggers and tables are dropped.
        q.finish();
        drops << QStringLiteral("DROP TABLE TABLE_CHANGES");
        // Version 3 keeps the order count; only version 2 loses it as well.
        if (version <= 2) {
            for (const char *drop : {"DROP TRIGGER ORDER_Count_Insert", "DROP TRIGGER ORDER_Count_Delete",
                                     "DROP TRIGGER ORDER_COUNT_Check_Insert", "DROP TRIGGER ORDER_COUNT_Check_Delete",
                                     "DROP TABLE ORDER_COUNT"})
                drops << QString::fromLatin1(drop);
        }
        drops << QStringLiteral("PRAGMA user_version = %1").arg(version);
        for (const QString &drop : std::as_const(drops))
            tarvo::store::exec(d, drop);
        tarvo::store::exec(d, QStringLiteral("COMMIT"));
    } catch (const StoreError &e) {
        return e.message();
    }
    return {};
}

} // namespace

QString StoreFixture::writeVersion2Store(const QString &path)
{
    return writeOlderStore(path, 2);
}

QString StoreFixture::writeVersion3Store(const QString &path)
{
    return writeOlderStore(path, 3);
}

// For example {"SELECT *", "FROM GOOD"} gives two lines joined by one line break, with each part
// read as UTF-8.
QString StoreFixture::lines(std::initializer_list<const char *> parts)
{
    QStringList l;
    for (const char *p : parts)
        l << QString::fromUtf8(p);
    return l.join(QLatin1Char('\n'));
}

// The first day of the current month moved by whole months: -1 gives the first day of the previous
// month, even across a year's end. The result depends on today's date.
QDate StoreFixture::monthStart(int offset)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(offset);
}
