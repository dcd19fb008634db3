#pragma once

// Shared by the benchmarks: one run over stores of growing size (30,000,
// 300,000 and 1,000,000 orders, say). Each store is timed by a process of
// its own, the benchmark started again with that one file, so that each
// store has its own peak memory and none finds pages another one left in
// the process. That process prints its report as with one file, and for
// the comparison a line per figure (its median beside the shell's) and one
// with its number of orders and peak memory; the comparison then prints
// each figure per store with its ratio to the first store's, the shell's
// floor beside it and the ratio to that floor, and the peak memory.

#include "bench/BenchArgs.h"
#include "bench/ShellTimer.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>

namespace tarvo::bench {

// Set in the environment of the process that times one store of several.
inline constexpr char FiguresVariable[] = "TARVO_BENCH_FIGURES";

inline bool reportsFigures()
{
    return qEnvironmentVariableIsSet(FiguresVariable);
}

// A figure of this store for the comparison: the program's median and the
// shell's (negative: none), in seconds.
inline void figureLine(QTextStream &out, const QString &name, double program, double shell)
{
    if (reportsFigures())
        out << "@figure\t" << name << '\t' << QString::number(program, 'g', 9) << '\t'
            << QString::number(shell, 'g', 9) << '\n';
}

// This store's number of orders and the process's peak memory, last.
inline void storeLine(QTextStream &out, qint64 orders)
{
    if (reportsFigures())
        out << "@store\t" << orders << '\t' << QString::number(peakMegabytes(), 'f', 1) << '\n';
}

struct StoreFigures
{
    struct Figure
    {
        QString name;
        double program = -1;
        double shell = -1;
    };
    qint64 orders = -1;
    double peak = -1;
    QList<Figure> figures;

    const Figure *find(const QString &name) const
    {
        for (const Figure &f : figures) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }
};

// Times every store of `args` in a process of its own (this program with
// that file), shows each one's report, then the figures side by side.
// Returns the exit code.
inline int compareSizes(const BenchArgs &args, QTextStream &out, QTextStream &err)
{
    QList<StoreFigures> stores;
    for (const QString &file : args.files) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FiguresVariable), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--runs"), QString::number(args.runs), QStringLiteral("--sqlite3"), args.shell, file});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            err << QStringLiteral("Замер хранилища «%1» не удался.\n").arg(file);
            return 1;
        }
        StoreFigures store;
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.first() == QLatin1String("@figure") && parts.size() == 4)
                store.figures << StoreFigures::Figure{parts[1], parts[2].toDouble(), parts[3].toDouble()};
            else if (parts.first() == QLatin1String("@store") && parts.size() == 3)
                store = StoreFigures{parts[1].toLongLong(), parts[2].toDouble(), store.figures};
            else if (!line.isEmpty())
                out << line << '\n';
        }
        out << '\n';
        out.flush();
        stores << store;
    }

    const StoreFigures &first = stores.first();
    out << QStringLiteral("По размеру хранилища (медианы в миллисекундах; «к первому» — во сколько раз больше, "
                          "чем на первом хранилище; «к sqlite3» — во сколько раз больше, чем у оболочки):\n");
    const auto ms = [](double s) { return QString::number(s * 1000, 'f', 3); };
    for (const StoreFigures::Figure &figure : first.figures) {
        out << figure.name << '\n';
        for (const StoreFigures &store : stores) {
            const StoreFigures::Figure *f = store.find(figure.name);
            if (!f)
                continue;
            out << QStringLiteral("  заказов %1: %2 мс, к первому %3")
                       .arg(store.orders, 8)
                       .arg(ms(f->program), 9)
                       .arg(figure.program > 0 ? f->program / figure.program : 0.0, 0, 'f', 2);
            if (f->shell > 0)
                out << QStringLiteral("; sqlite3 %1 мс, к sqlite3 %2").arg(ms(f->shell)).arg(f->program / f->shell, 0, 'f', 2);
            out << '\n';
        }
    }
    out << QStringLiteral("пиковая память\n");
    for (const StoreFigures &store : stores)
        out << QStringLiteral("  заказов %1: %2 МБ, к первому %3\n")
                   .arg(store.orders, 8)
                   .arg(store.peak, 0, 'f', 1)
                   .arg(first.peak > 0 ? store.peak / first.peak : 0.0, 0, 'f', 2);
    return 0;
}

} // namespace tarvo::bench
