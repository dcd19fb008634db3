#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tarvo::crashtest {

// What the writers reported committed, kept across kills, and its
// comparison with what the store holds after the program's open.
class CrashModel
{
public:
    struct Line
    {
        qint64 order = 0;
        qint64 good = 0;
        qint64 quantity = 0;
        bool operator==(const Line &) const = default;
    };

    // Reads one writer's output: every complete line; the last "T" without
    // its "C" is the statement that may have been in flight at the kill.
    void read(const QByteArray &output);

    struct Result
    {
        int missing = 0;    // reported commits whose rows the store lacks or holds otherwise
        int phantom = 0;    // rows no writer reported, beyond the one statement in flight
        QString error;      // the store could not be read
        QStringList details;
    };
    // Compares the store with the reports and then takes the store's state
    // of the statement in flight as the truth, for the next round.
    Result verify(const QSqlDatabase &db);

    // Known state without a report: the goods' prices as the store was set up.
    void setPrice(qint64 good, qint64 raw) { m_prices.insert(good, raw); }

    int reportedCommits() const { return m_reported; }
    int goodsCount() const { return int(m_prices.size()); }

private:
    QHash<qint64, QString> m_orders;   // ID_ORDER -> DATE
    QHash<qint64, Line> m_lines;       // ID_ORDER_LINE -> line
    QHash<qint64, qint64> m_prices;    // ID_GOOD -> PRICE
    QStringList m_inFlight;            // the fields of the "T" line without its "C"
    int m_reported = 0;
};

} // namespace tarvo::crashtest
