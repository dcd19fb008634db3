/*
 * Implements the writer and holder processes that the crash driver starts and kills. runWriter
 * opens the store the way the program does, prints "ready" and then loops until a DataError. On
 * each step the step number picks one write: insert an order, delete the order with the lowest id,
 * change a good's price, or insert an order line. It prints a "T" line before the write and a "C"
 * line with the committed values after it, in the form CrashModel::read parses. runHold opens a
 * transaction large enough to spill pages into the store file and then sleeps without committing.
 * Both print "E " and the message and return 3 on a DataError.
 */
#include "CrashWriter.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DateTime.h"
#include "data/Money.h"
#include "data/StoredProc.h"
#include "store/Store.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

namespace tarvo::crashtest {

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // Each line is written and flushed at once, so the driver sees every line printed before the
    // kill.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void openAsTheProgram(Connection &connection)
{
    // Makes this connection the default, gives it the program's expected identity and upgrade
    // function, and calls database() right away.
    Connection::setDefaultConnection(&connection);
    connection.setExpectedIdentity(store::applicationId(), store::schemaVersion());
    connection.setUpgrade(&store::upgrade);
    connection.database();
}

// Returns the first column of the first row, and throws a DataError when the query fails or
// returns no row.
qint64 scalar(Connection &connection, const QString &sql)
{
    QSqlQuery q(connection.database());
    if (!q.exec(sql) || !q.next())
        throw DataError::fromSql(q.lastError());
    return q.value(0).toLongLong();
}

} // namespace

int runWriter()
{
    try {
        Connection connection(Connection::workingFolderStore());
        openAsTheProgram(connection);
        StoredProc orderInsert(QStringLiteral("aspInsert"), QStringLiteral("Order_Insert"),
                               {{QStringLiteral("P_DATE"), FieldType::DateTime},
                                {QStringLiteral("P_ID_DISTRIBUTOR"), FieldType::Integer}});
        StoredProc orderDelete(QStringLiteral("aspDelete"), QStringLiteral("Order_Delete"),
                               {{QStringLiteral("P_ID_ORDER"), FieldType::Integer}});
        StoredProc goodUpdate(QStringLiteral("aspUpdate"), QStringLiteral("Good_Update"),
                              {{QStringLiteral("P_GOOD_NAME"), FieldType::Text},
                               {QStringLiteral("P_PRICE"), FieldType::Text},
                               {QStringLiteral("P_NSP"), FieldType::Boolean},
                               {QStringLiteral("P_ID_GOOD"), FieldType::Integer}});
        const qint64 distributor = scalar(connection, QStringLiteral("SELECT min(ID_DISTRIBUTOR) FROM DISTRIBUTOR"));
        const qint64 goods = scalar(connection, QStringLiteral("SELECT count(*) FROM GOOD"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Continues where the previous writer was killed.
        qint64 step = scalar(connection, QStringLiteral("SELECT count(*) FROM ORDER_LINE"))
                      + scalar(connection, QStringLiteral("SELECT coalesce(max(ID_ORDER), 0) FROM \"ORDER\""));
        say(QStringLiteral("ready"));

        QSqlQuery line(connection.database());
        if (!line.prepare(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (?, ?, ?)")))
            throw DataError::fromSql(line.lastError());
        // Branches are tested in order. Step 77 is a multiple of both 7 and 11, so it inserts an
        // order.
        for (;; ++step) {
            const qint64 orders = scalar(connection, QStringLiteral("SELECT count(*) FROM \"ORDER\""));
            if (orders == 0 || step % 7 == 0) {
                say(QStringLiteral("T O"));
                orderInsert.setParam(0, QVariant::fromValue(DateTime::today()));
                orderInsert.setParam(1, distributor);
                orderInsert.execute();
                // The id of the new order is read back as the highest order id.
                const qint64 id = scalar(connection, QStringLiteral("SELECT max(ID_ORDER) FROM \"ORDER\""));
                // The reported date is today's ISO date, which verify compares with the DATE
                // column as text.
                say(QStringLiteral("C O %1 %2").arg(id).arg(today));
            } else if (orders > 3 && step % 11 == 0) {
                const qint64 id = scalar(connection, QStringLiteral("SELECT min(ID_ORDER) FROM \"ORDER\""));
                // The order id goes into the "T" line so verify can excuse that order if it
                // vanished.
                say(QStringLiteral("T D %1").arg(id));
                orderDelete.setParam(0, id);
                orderDelete.execute();
                say(QStringLiteral("C D %1").arg(id));
            } else if (step % 13 == 0) {
                // Step 13 picks good 1 + 13 % 5 = 4 and price 10000 + 102947 = 112947.
                const qint64 good = 1 + step % goods;
                const Money price = Money::fromRaw(10000 + (step * 7919) % 9000000);
                say(QStringLiteral("T P %1 %2").arg(good).arg(price.raw()));
                goodUpdate.setParam(0, QStringLiteral("Товар %1").arg(good));
                goodUpdate.setParam(1, QVariant::fromValue(price));
                // NSP is false only for goods whose number is a multiple of 5.
                goodUpdate.setParam(2, good % 5 != 0);
                goodUpdate.setParam(3, good);
                goodUpdate.execute();
                say(QStringLiteral("C P %1 %2").arg(good).arg(price.raw()));
            } else {
                // The line goes to the newest order. Orders exist here, because the first branch
                // handles the case of none.
                const qint64 order = scalar(connection, QStringLiteral("SELECT max(ID_ORDER) FROM \"ORDER\""));
                const qint64 good = 1 + (step * 31) % goods;
                const qint64 quantity = 1 + step % 100000;
                // The "T L" line carries no id, because the line's id is only known after the
                // insert.
                say(QStringLiteral("T L"));
                line.addBindValue(order);
                line.addBindValue(good);
                line.addBindValue(quantity);
                if (!line.exec())
                    throw DataError::fromSql(line.lastError());
                // The new line's id comes from the driver's last insert id and is reported
                // together with its values.
                const qint64 id = line.lastInsertId().toLongLong();
                say(QStringLiteral("C L %1 %2 %3 %4").arg(id).arg(order).arg(good).arg(quantity));
            }
        }
    } catch (const DataError &e) {
        say(QStringLiteral("E ") + e.message());
        return 3;
    }
}

int runHold()
{
    try {
        Connection connection(Connection::workingFolderStore());
        openAsTheProgram(connection);
        QSqlQuery q(connection.database());
        // A cache of a few pages: the transaction's pages spill into the
        // store long before it would commit.
        for (const char *sql : {
                 "PRAGMA cache_size = 10",
                 "BEGIN",
                 "INSERT INTO Order_Insert VALUES (date('now', 'localtime'), "
                 "(SELECT min(ID_DISTRIBUTOR) FROM DISTRIBUTOR))",
                 "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                 "SELECT (SELECT max(ID_ORDER) FROM \"ORDER\"), (SELECT min(ID_GOOD) FROM GOOD), i % 100 FROM n",
             }) {
            if (!q.exec(QString::fromLatin1(sql)))
                throw DataError::fromSql(q.lastError());
        }
        // "holding" is printed only after all the inserts have run, while the transaction is still
        // open.
        say(QStringLiteral("holding"));
        // Sleeps forever, so only a kill ends the process, and it leaves the open transaction for
        // the next open to roll back.
        for (;;)
            QThread::sleep(60);
    } catch (const DataError &e) {
        say(QStringLiteral("E ") + e.message());
        return 3;
    }
}

} // namespace tarvo::crashtest
