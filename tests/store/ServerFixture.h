#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// A new store on the tests' PostgreSQL server (tests/pg-cluster.sh, its
// socket folder in TARVO_PG_SOCKET): a database of its own, copied from a
// template database that holds the store's definition (laid once per test
// process), dropped again at the end. Its connection binds values as the
// program binds them, as StoreFixture's does.
class ServerFixture
{
public:
    ServerFixture();
    ~ServerFixture();
    ServerFixture(const ServerFixture &) = delete;
    ServerFixture &operator=(const ServerFixture &) = delete;

    // Empty when the store was created and opened; else why not (no server
    // configured, the server refused).
    QString error() const { return m_error; }
    QSqlDatabase db() const;
    QString databaseName() const { return m_database; }

    // A further connection to this store, as another workstation opens it,
    // named `connection`; to be used in the thread that opens it. Empty on
    // success, else the driver's message.
    QString openSession(const QString &connection) const;

    struct Result
    {
        QStringList columns;
        QList<QVariantList> rows;
        QString error;   // the server's message, empty on success
        QString code;    // the server's SQLSTATE, empty on success
    };

    Result exec(const QString &sql, const QVariantList &positional = {}) const;
    QVariant scalar(const QString &sql) const;
    QString call(const QString &procedure, const QVariantList &params = {}) const;

    // Rows added through the procedures (lines directly, as the orders window
    // writes them); each returns the new key, or -1 after a failed test check.
    int addDistributor(const QString &fio);
    int addGood(const QString &name, double price, bool taxed);
    int addOrder(const QDate &date, int distributor);
    int addLine(int order, int good, int quantity);

    // Sets the tax rate in ten-thousandths (500 is 0.05).
    void setRate(qint64 tenThousandths);
    // Writes an advance as an older store may hold one, past the rule that
    // only Add_Avans writes advances (the session's triggers are off for
    // this one insert); returns the server's message, empty on success.
    QString insertAdvanceUnchecked(const QString &date, qint64 summa) const;

    // Every row of every table: equal snapshots mean nothing was written.
    QString snapshot() const;

    // The socket folder of the tests' server; empty when none is configured.
    static QString socketFolder();

private:
    QString m_connection;
    QString m_database;
    QString m_error;
};
