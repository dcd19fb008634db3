#pragma once

// Shared by the benchmarks: the stock sqlite3 shell's own timing of
// statements on a store, medians and the peak memory of the process.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <sys/resource.h>

#include <algorithm>

namespace tarvo::bench {

// The shell's side of the orders list: what the window must read to show
// itself, the number of orders (as the store keeps it) and the first page
// of 64 orders with their totals, and no more (not every key: that would
// grow with the store and flatter the window); and the keys sorted by the
// distributor's name, as a title click reads them.
inline constexpr char ShellOpen[] =
    "SELECT ORDERS FROM ORDER_COUNT;\n"
    "SELECT V_ORDER.*, coalesce(T.QTY, 0), coalesce(T.SUMM, 0) FROM V_ORDER LEFT JOIN "
    "(SELECT ORDER_LINE.ID_ORDER AS ID_ORDER, sum(QUANTITY) AS QTY, sum(QUANTITY*PRICE) AS SUMM "
    "FROM GOOD INNER JOIN ORDER_LINE ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD "
    "WHERE ORDER_LINE.ID_ORDER IN (SELECT ID_ORDER FROM V_ORDER LIMIT 64) GROUP BY ORDER_LINE.ID_ORDER) AS T "
    "ON T.ID_ORDER = V_ORDER.ID_ORDER LIMIT 64;\n";
inline constexpr char ShellSort[] = "SELECT ID_ORDER FROM V_ORDER ORDER BY FIO COLLATE NOCASE;\n";

// Reads the whole file once before anything is timed, so that the program
// (timed first) does not alone pay for reading it from the disk: both sides
// then find it in the system's file cache.
inline void readThrough(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd() && !f.read(1 << 20).isEmpty()) {
    }
}

// The shell's own timing ("Run Time: real") of the statements, summed, their
// rows written to /dev/null; a negative value when the shell could not be run.
// The shell tells whole milliseconds: statements of a few milliseconds are
// run `times` times over in the one shell and the sum divided.
inline double shellSeconds(const QString &program, const QString &file, const QString &statements, int times = 1)
{
    QProcess p;
    p.start(program, {file});
    if (!p.waitForStarted(10000))
        return -1;
    p.write(".output /dev/null\n.timer on\n");
    for (int i = 0; i < times; ++i) {
        p.write(statements.toUtf8());
        p.write("\n");
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    double total = 0;
    bool any = false;
    auto it = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).globalMatch(out);
    while (it.hasNext()) {
        total += it.next().captured(1).toDouble();
        any = true;
    }
    return any ? total / times : -1;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace tarvo::bench
