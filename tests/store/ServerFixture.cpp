/*
 * Gives each test a PostgreSQL store of its own on the server whose socket folder TARVO_PG_SOCKET
 * names. One admin connection, shared by every fixture in the process, creates a template database
 * once and lays the store's definition in it through tarvo::store::server::create. Each fixture
 * copies that template into a database named by process id and fixture count, opens its own
 * connection to it, and drops it with FORCE when destroyed. exec, scalar and call run statements
 * on that connection and gather columns, rows, the server's message and its SQLSTATE. The add
 * helpers and setRate fail the running test on an error, and any failure during construction
 * leaves its text in m_error and skips the remaining steps.
 */
#include "ServerFixture.h"

#include "data/Money.h"
#include "store/StoreError.h"
#include "store/StoreServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Counts the fixtures of this process; each constructor raises it first, so the connection and
// database names of fixtures alive at once differ (the first fixture gets 1, connection
// server-fixture-1).
int s_fixtureCount = 0;

const QString AdminConnection = QStringLiteral("server-fixture-admin");

// Registers a QPSQL connection under `connection` and tries to open it as user postgres; a folder
// given as host name makes libpq connect through the socket there. A failed open is left to the
// caller, who checks isOpen and lastError.
QSqlDatabase connectTo(const QString &connection, const QString &database)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    d.setHostName(ServerFixture::socketFolder());
    d.setUserName(QStringLiteral("postgres"));
    d.setDatabaseName(database);
    d.open();
    return d;
}

// The connection to the server's own database, where stores are created and
// dropped; opened once per test process.
QSqlDatabase admin()
{
    // Later calls return the registered connection without reopening it, so a connection that
    // failed to open stays closed and every caller sees the same error.
    if (QSqlDatabase::contains(AdminConnection))
        return QSqlDatabase::database(AdminConnection, false);
    QSqlDatabase d = connectTo(AdminConnection, QStringLiteral("postgres"));
    // "DROP DATABASE IF EXISTS" of a database that is not there is no news.
    if (d.isOpen())
        QSqlQuery(d).exec(QStringLiteral("SET client_min_messages = warning"));
    return d;
}

// Empty on success, else the driver's text, so callers chain steps by testing isEmpty.
QString run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : q.lastError().text();
}

// The template database with the store's definition, created once per test
// process (the tests run side by side, each in a process of its own).
QString templateDatabase(QString *error)
{
    // Set only after a template was created without error; while it is empty a later fixture tries
    // again from the start.
    static QString name;
    if (!name.isEmpty())
        return name;
    // Named by process id so that test processes running at once on one server never drop each
    // other's template, e.g. tarvo_template_4242 for process 4242.
    const QString candidate = QStringLiteral("tarvo_template_%1").arg(QCoreApplication::applicationPid());
    *error = run(admin(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(candidate));
    if (error->isEmpty())
        *error = run(admin(), QStringLiteral("CREATE DATABASE %1").arg(candidate));
    if (!error->isEmpty())
        return {};
    // A connection of its own, closed and removed before the name is returned: PostgreSQL refuses
    // to copy a template while a session is connected to it.
    const QString connection = QStringLiteral("server-fixture-template");
    {
        QSqlDatabase d = connectTo(connection, candidate);
        if (!d.isOpen()) {
            *error = d.lastError().text();
        } else {
            try {
                // The program's own server code lays the definition; its StoreError becomes the
                // returned error.
                tarvo::store::server::create(d);
            } catch (const tarvo::store::StoreError &e) {
                *error = e.message();
            }
        }
        d.close();
    }
    // Runs after the inner scope has ended, when no QSqlDatabase handle to the connection remains,
    // as Qt needs for removing it without a warning.
    QSqlDatabase::removeDatabase(connection);
    if (error->isEmpty())
        name = candidate;
    return name;
}

} // namespace

QString ServerFixture::socketFolder()
{
    // The folder itself where the name is a link to it (a cluster outside
    // the build tree): a socket's path is short, and the link's may be not.
    const QString named = qEnvironmentVariable("TARVO_PG_SOCKET");
    // canonicalFilePath is empty for a path that does not exist, and then the name is returned as
    // given (empty when the variable is unset).
    const QString folder = QFileInfo(named).canonicalFilePath();
    return folder.isEmpty() ? named : folder;
}

ServerFixture::ServerFixture()
    : m_connection(QStringLiteral("server-fixture-%1").arg(++s_fixtureCount))
{
    if (socketFolder().isEmpty()) {
        m_error = QStringLiteral("TARVO_PG_SOCKET names no server: run the test through ctest, which starts one "
                                 "(tests/pg-cluster.sh)");
        return;
    }
    if (!admin().isOpen()) {
        // admin() returns the same registered connection, so its lastError is the failed open's.
        m_error = admin().lastError().text();
        return;
    }
    // A failed template fills m_error while m_database is still empty, so the destructor drops
    // nothing.
    const QString from = templateDatabase(&m_error);
    if (!m_error.isEmpty())
        return;
    // For example tarvo_4242_3 for the third fixture of process 4242; a database of that name left
    // behind is dropped before the copy.
    m_database = QStringLiteral("tarvo_%1_%2").arg(QCoreApplication::applicationPid()).arg(s_fixtureCount);
    m_error = run(admin(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database));
    if (m_error.isEmpty())
        m_error = run(admin(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_database, from));
    if (!m_error.isEmpty())
        return;
    QSqlDatabase d = connectTo(m_connection, m_database);
    if (!d.isOpen())
        m_error = d.lastError().text();
}

// Closes and removes this fixture's connection before dropping the database; WITH (FORCE) ends any
// sessions still connected to it, such as those openSession opened.
ServerFixture::~ServerFixture()
{
    {
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    if (!m_database.isEmpty())
        run(admin(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
}

QSqlDatabase ServerFixture::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

// Registers the connection under the caller's name in the calling thread; this fixture neither
// closes nor removes it.
QString ServerFixture::openSession(const QString &connection) const
{
    QSqlDatabase d = connectTo(connection, m_database);
    return d.isOpen() ? QString() : d.lastError().text();
}

// Without values the statement is executed as is; with them it is prepared and each value is bound
// to the next ? in order. A failure gives only the message and SQLSTATE, with no columns or rows.
ServerFixture::Result ServerFixture::exec(const QString &sql, const QVariantList &positional) const
{
    Result r;
    QSqlQuery q(db());
    bool ok = false;
    if (positional.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : positional)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        // The message goes through the program's own formatting, so tests compare the text the
        // program would show.
        r.error = tarvo::store::server::message(q.lastError());
        r.code = q.lastError().nativeErrorCode();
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
    return r;
}

// Invalid on an error, when there is no row, or when the first row has no column; a caller's toInt
// then gives 0.
QVariant ServerFixture::scalar(const QString &sql) const
{
    const Result r = exec(sql);
    if (!r.error.isEmpty() || r.rows.isEmpty() || r.rows.first().isEmpty())
        return {};
    return r.rows.first().first();
}

// A procedure is called as an insert into the object of its name: no parameters becomes INSERT ...
// DEFAULT VALUES, three become VALUES (?,?,?) bound in order. Only the error text is returned.
QString ServerFixture::call(const QString &procedure, const QVariantList &params) const
{
    if (params.isEmpty())
        return exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(procedure)).error;
    QStringList marks;
    for (qsizetype i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    return exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(procedure, marks.join(QLatin1Char(','))), params)
        .error;
}

namespace {

int keyAfter(const ServerFixture &f, const QString &error, const char *maxQuery)
{
    if (!error.isEmpty()) {
        // qFail records the failure without leaving the test function; the -1 is how the caller
        // learns of it.
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return -1;
    }
    // The new row's key is taken as the largest key now in the table.
    return f.scalar(QLatin1String(maxQuery)).toInt();
}

} // namespace

int ServerFixture::addDistributor(const QString &fio)
{
    // The same address, phone and birthday as StoreFixture's defaults, the birthday already as ISO
    // text.
    return keyAfter(*this,
                    call(QStringLiteral("Distributor_Insert"),
                         {fio, QStringLiteral("адрес\r\n"), QStringLiteral("(495)123-45-67"),
                          QStringLiteral("1970-01-15")}),
                    "SELECT max(ID_DISTRIBUTOR) FROM DISTRIBUTOR");
}

int ServerFixture::addGood(const QString &name, double price, bool taxed)
{
    // As the goods list binds a price: the exact decimal text of its amount.
    return keyAfter(*this,
                    call(QStringLiteral("Good_Insert"), {name, tarvo::Money::fromDouble(price).toPlainString(), taxed}),
                    "SELECT max(ID_GOOD) FROM GOOD");
}

int ServerFixture::addOrder(const QDate &date, int distributor)
{
    // ORDER is quoted in the key query because it is an SQL keyword.
    return keyAfter(*this,
                    call(QStringLiteral("Order_Insert"), {date.toString(QStringLiteral("yyyy-MM-dd")), distributor}),
                    "SELECT max(ID_ORDER) FROM \"ORDER\"");
}

int ServerFixture::addLine(int order, int good, int quantity)
{
    // A plain insert with the three values bound by position, not a procedure call.
    return keyAfter(*this,
                    exec(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (?, ?, ?)"),
                         {order, good, quantity})
                        .error,
                    "SELECT max(ID_ORDER_LINE) FROM ORDER_LINE");
}

void ServerFixture::setRate(qint64 tenThousandths)
{
    // Updates every SETUP row; e.g. 500 sets NsP to 500, a rate of 0.05.
    const QString e = exec(QStringLiteral("UPDATE SETUP SET NsP = ?"), {tenThousandths}).error;
    if (!e.isEmpty())
        QTest::qFail(qPrintable(e), __FILE__, __LINE__);
}

QString ServerFixture::insertAdvanceUnchecked(const QString &date, qint64 summa) const
{
    // The replica role fires no ordinary trigger (the tests' user is the
    // server's superuser, who may set it).
    Result r = exec(QStringLiteral("SET session_replication_role = replica"));
    if (!r.error.isEmpty())
        return r.error;
    r = exec(QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (CAST(? AS date), ?)"), {date, summa});
    // The role is reset even when the insert failed, so later statements on this connection fire
    // triggers again; the insert's error is reported before the reset's.
    const Result restored = exec(QStringLiteral("SET session_replication_role = DEFAULT"));
    return !r.error.isEmpty() ? r.error : restored.error;
}

// Each table is ordered by its key, so equal contents give equal text whatever the physical order.
// Per table: its name, an error line when the select failed, then each row as values joined by |,
// with NULL for a null value.
QString ServerFixture::snapshot() const
{
    QString out;
    for (const auto &[table, key] : {std::pair{"DISTRIBUTOR", "ID_DISTRIBUTOR"}, std::pair{"GOOD", "ID_GOOD"},
                                     std::pair{"\"ORDER\"", "ID_ORDER"}, std::pair{"ORDER_LINE", "ID_ORDER_LINE"},
                                     std::pair{"SETUP", "NsP"}, std::pair{"AVANS", "ID_AVANS"}}) {
        out += QLatin1String(table) + QLatin1Char('\n');
        const Result r = exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table),
                                                                                  QLatin1String(key)));
        if (!r.error.isEmpty())
            out += QStringLiteral("error: ") + r.error + QLatin1Char('\n');
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}
