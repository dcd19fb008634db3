// tarvo-bench: how long the orders list takes to open with its totals on a
// given store, read through the program's own data layer, against the stock
// sqlite3 shell reading V_ORDER joined with the grouped totals of the same
// file; the process's peak memory; and one evaluation of V_Get_new.
//
//   tarvo-bench [--runs N] [--sqlite3 PROGRAM] FILE
//
// FILE is any store (for example one written by "tarvo-store generate"); it
// is reached as Tarvo.mdb through a link in a temporary folder and only read.
// Each time is the best of N runs (3 by default), the first run included.

#include "cli/CommandLine.h"
#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DMUnit.h"
#include "data/Money.h"
#include "orders/OrdersSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <limits>

using namespace tarvo;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The statement the shell runs: the orders list with each order's totals,
// 0 for an order without lines.
const char ShellStatement[] =
    "SELECT V_ORDER.*, coalesce(T.QTY, 0) AS QTY, coalesce(T.SUMM, 0) AS SUMM FROM V_ORDER "
    "LEFT JOIN (SELECT ORDER_LINE.ID_ORDER AS ID_ORDER, Sum(ORDER_LINE.QUANTITY) AS QTY, "
    "Sum(QUANTITY*PRICE) AS SUMM FROM GOOD INNER JOIN ORDER_LINE ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD "
    "GROUP BY ORDER_LINE.ID_ORDER) AS T ON T.ID_ORDER = V_ORDER.ID_ORDER;";

struct OrdersList
{
    int rows = 0;
    qint64 quantity = 0;
    Money amount;
};

// The orders list as the orders window reads it: "Select * from V_ORDER"
// with the calculated QTY and SUMM, both from one grouped read of all lines
// found by order through the index.
OrdersList openOrdersList()
{
    DataSet totals(QStringLiteral("aqGetQty"));
    totals.setSql({text(sql::OrderTotalsSelect), text(sql::OrderTotalsFrom), text(sql::OrderTotalsGroupBy)});
    totals.setKeyField(QStringLiteral("ID_ORDER"));
    totals.addFieldDef(FieldDef::data(QStringLiteral("QTY"), FieldType::Float));
    totals.addFieldDef(FieldDef::data(QStringLiteral("SUMM"), FieldType::Currency));

    DataSet orders(QStringLiteral("aqOrders"));
    orders.setSql({text(sql::OrderListSelect)});
    orders.setKeyField(QStringLiteral("ID_ORDER"));
    orders.addFieldDef(FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime, QStringLiteral("dd.mm.yyyy")));
    orders.addFieldDef(FieldDef::calculated(QStringLiteral("QTY"), FieldType::Integer));
    orders.addFieldDef(FieldDef::calculated(QStringLiteral("SUMM"), FieldType::Currency, QStringLiteral("currency")));
    int qtyColumn = -1;
    int summColumn = -1;
    orders.setCalcFieldsHandler([&](DataSet &ds) {
        const int r = totals.findRow(QStringLiteral("ID_ORDER"), ds.value(QStringLiteral("ID_ORDER")));
        const QVariant qty = totals.valueAt(r, qtyColumn);
        const QVariant summ = totals.valueAt(r, summColumn);
        ds.setValue(QStringLiteral("QTY"), qty.isValid() ? qty : QVariant(0));
        ds.setValue(QStringLiteral("SUMM"), summ.isValid() ? summ : QVariant::fromValue(Money()));
    });
    totals.open();
    qtyColumn = totals.fieldIndex(QStringLiteral("QTY"));
    summColumn = totals.fieldIndex(QStringLiteral("SUMM"));
    orders.open();

    OrdersList out;
    out.rows = orders.rowCount();
    const int q = orders.fieldIndex(QStringLiteral("QTY"));
    const int s = orders.fieldIndex(QStringLiteral("SUMM"));
    for (int r = 0; r < orders.rowCount(); ++r) {
        out.quantity += orders.valueAt(r, q).toInt();
        out.amount += orders.valueAt(r, s).value<Money>();
    }
    return out;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

long peakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The shell's own timing of the statement, its rows written to /dev/null;
// a negative value when the shell could not be run.
double shellSeconds(const QString &program, const QString &file)
{
    QProcess p;
    p.start(program, {file});
    if (!p.waitForStarted(10000))
        return -1;
    p.write(".output /dev/null\n.timer on\n");
    p.write(ShellStatement);
    p.write("\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    tarvo::cli::CommandLine cli(QStringLiteral("tarvo-bench"),
                                QStringLiteral("Использование:\n  tarvo-bench [--runs N] [--sqlite3 ПРОГРАММА] ФАЙЛ\n"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("число прогонов, берётся лучший (3)"),
                                        QStringLiteral("N"));
    const QCommandLineOption shellOption(QStringLiteral("sqlite3"), QStringLiteral("оболочка sqlite3 для сравнения"),
                                         QStringLiteral("ПРОГРАММА"));
    cli.addOption(runsOption);
    cli.addOption(shellOption);
    if (const std::optional<int> exitCode = cli.parse(app.arguments()))
        return *exitCode;
    const std::optional<qint64> runCount =
        cli.parser().isSet(runsOption) ? tarvo::cli::wholeNumber(cli.parser().value(runsOption), 1) : qint64(3);
    if (!runCount || *runCount > 1000)
        return cli.refuse(QStringLiteral("--runs: нужно целое число от 1 до 1000."));
    const int runs = int(*runCount);
    const QString shell = cli.parser().isSet(shellOption) ? cli.parser().value(shellOption) : QStringLiteral("sqlite3");
    if (cli.parser().positionalArguments().size() != 1)
        return cli.refuse(QStringLiteral("Нужен один файл хранилища."));
    QString file = cli.parser().positionalArguments().first();
    if (!QFileInfo(file).isFile()) {
        err << QStringLiteral("Файл «%1» не найден.\n").arg(file);
        return 1;
    }
    file = QFileInfo(file).absoluteFilePath();

    // The program opens Tarvo.mdb in its working folder.
    QTemporaryDir dir;
    if (!dir.isValid() || !QFile::link(file, dir.filePath(QString::fromLatin1(Connection::FileName)))) {
        err << "Cannot link the store into a temporary folder\n";
        return 1;
    }
    QDir::setCurrent(dir.path());

    try {
        TDM dm;
        dm.ADO()->database();   // the connection is opened once, as in the program
        const long rssBefore = peakRssKilobytes();

        double best = std::numeric_limits<double>::max();
        double firstRun = 0;
        OrdersList list;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            list = openOrdersList();
            const double s = seconds(t);
            if (i == 0)
                firstRun = s;
            best = std::min(best, s);
        }
        const long rssPeak = peakRssKilobytes();

        double shellBest = std::numeric_limits<double>::max();
        for (int i = 0; i < runs; ++i) {
            const double s = shellSeconds(shell, file);
            if (s < 0) {
                shellBest = -1;
                break;
            }
            shellBest = std::min(shellBest, s);
        }

        double getNewBest = std::numeric_limits<double>::max();
        QString getNewRow;
        for (int i = 0; i < runs; ++i) {
            DataSet getNew(QStringLiteral("aqAvans"));
            getNew.setSql({QStringLiteral("select * from V_Get_new")});
            QElapsedTimer t;
            t.start();
            getNew.open();
            getNewBest = std::min(getNewBest, seconds(t));
            getNewRow = getNew.isEmpty() ? QStringLiteral("no row")
                                         : getNew.displayText(QStringLiteral("NewDate")) + QStringLiteral(", ")
                                               + getNew.asMoney(QStringLiteral("SUMM")).toPlainString();
        }

        out << "store:                        " << file << "\n";
        out << "orders listed:                " << list.rows << " (quantity " << list.quantity
            << ", amount " << list.amount.toPlainString() << ")\n";
        out << QStringLiteral("orders list with totals:      %1 s (first run %2 s, best of %3)\n")
                   .arg(best, 0, 'f', 3).arg(firstRun, 0, 'f', 3).arg(runs);
        out << QStringLiteral("peak memory (RSS):            %1 MB (%2 MB before the list)\n")
                   .arg(double(rssPeak) / 1024, 0, 'f', 1).arg(double(rssBefore) / 1024, 0, 'f', 1);
        if (shellBest >= 0) {
            out << QStringLiteral("sqlite3 shell, same rows:     %1 s\n").arg(shellBest, 0, 'f', 3);
            out << QStringLiteral("ratio program / shell:        %1\n").arg(best / shellBest, 0, 'f', 2);
        } else {
            out << "sqlite3 shell, same rows:     not run (" << shell << " missing or failed)\n";
        }
        out << QStringLiteral("V_Get_new, one evaluation:    %1 s (%2)\n").arg(getNewBest, 0, 'f', 3).arg(getNewRow);
    } catch (const DataError &e) {
        err << "Error: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
