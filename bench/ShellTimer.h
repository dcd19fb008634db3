#pragma once

// Shared by the benchmarks: the stock sqlite3 shell's own timing of
// statements on a store, medians and the peak memory of the process.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <sys/resource.h>

#include <algorithm>

namespace tarvo::bench {

// The shell's own timing ("Run Time: real") of the statements, summed, their
// rows written to /dev/null; a negative value when the shell could not be run.
inline double shellSeconds(const QString &program, const QString &file, const QString &statements)
{
    QProcess p;
    p.start(program, {file});
    if (!p.waitForStarted(10000))
        return -1;
    p.write(".output /dev/null\n.timer on\n");
    p.write(statements.toUtf8());
    p.write("\n");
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
    return any ? total : -1;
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
