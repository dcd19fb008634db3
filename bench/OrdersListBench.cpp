// tarvo-bench: the orders list as the orders window reads it, through the
// program's own data layer, against the stock sqlite3 shell doing the same
// reads on the same file, interleaved (program, shell, program, ...):
//
//   open     the list's keys in the order in effect and its first page of
//            orders with their totals; shell: the number of orders and the
//            first page with its totals
//   sort     the same by the distributor's name; shell: the keys ordered by it
//   V_Get_new  the due advance with its amount read as money
//   Add_Avans  the accrual of the due advance as the advances window runs
//            it (AdvanceAccrual: the write lock, the procedure, the advance
//            read back), rolled back instead of committed, so the store
//            stays as it was; shell: a plain sum of the due month's taxed
//            lines
//   tax return  the tax return's queries for the last ended quarter
//            (NspReport); shell: a plain sum of the same quarter's lines
//
// It also times the check each window read makes for other programs'
// commits (the store's change stamp).
// It prints the median of each, the ratio of the medians and the process's
// peak memory.
//
//   tarvo-bench [--runs N] [--sqlite3 PROGRAM] FILE...
//
// FILE is any store (for example one written by "tarvo-store generate"); it
// is reached as Tarvo.mdb through a link in a temporary folder and only
// read (the accrual is rolled back). N rounds (5 by default). With several
// files (stores of growing size) each is timed in a process of its own and
// the figures are then printed side by side (BenchSizes.h).

#include "bench/BenchArgs.h"
#include "bench/BenchSizes.h"
#include "ShellTimer.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "data/StoredProc.h"
#include "orders/OrderKeys.h"
#include "orders/OrderTotals.h"
#include "orders/OrdersSql.h"
#include "tax/AdvanceAccrual.h"
#include "tax/NspReport.h"
#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace tarvo;

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

struct Page
{
    int rows = 0;
    qint64 quantity = 0;
    Money amount;
};

// The orders list as the window reads it: keys sorted by `sortField`
// (none: the stored query's own order), the first page with its totals.
Page openOrdersList(const QString &sortField)
{
    OrderTotals totals;
    DataSet orders(QStringLiteral("aqOrders"));
    orders.setSql({QString::fromLatin1(sql::OrderListSelect)});
    orders.setKeyField(QStringLiteral("ID_ORDER"));
    orders.setKeyedPages(std::make_shared<const OrderKeys>());
    orders.addFieldDef(FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime, QStringLiteral("dd.mm.yyyy")));
    orders.addFieldDef(FieldDef::data(QStringLiteral("Lock"), FieldType::DateTime));
    orders.addFieldDef(FieldDef::calculated(QStringLiteral("QTY"), FieldType::Integer));
    orders.addFieldDef(FieldDef::calculated(QStringLiteral("SUMM"), FieldType::Currency, QStringLiteral("currency")));
    orders.addFieldDef(FieldDef::data(QStringLiteral("FIO"), FieldType::Text));
    if (!sortField.isEmpty())
        orders.setOrderBy(sortField, false);
    orders.setPageHandler([&](const QList<qint64> &keys) { totals.readPage(keys); });
    orders.setCalcFieldsHandler([&](RecordList &ds) {
        const OrderTotals::Totals t = totals.totals(ds.asInteger(QStringLiteral("ID_ORDER")));
        ds.setValue(QStringLiteral("QTY"), t.quantity);
        ds.setValue(QStringLiteral("SUMM"), QVariant::fromValue(t.amount));
    });
    orders.open();
    Page out;
    out.rows = orders.rowCount();
    const int q = orders.fieldIndex(QStringLiteral("QTY"));
    const int s = orders.fieldIndex(QStringLiteral("SUMM"));
    for (int r = 0; r < std::min(orders.rowCount(), 25); ++r) {
        out.quantity += orders.valueAt(r, q).toInt();
        out.amount += orders.valueAt(r, s).value<Money>();
    }
    return out;
}

const char ShellGetNew[] = "SELECT * FROM V_Get_new;\n";

// The plain sums the accrual and the tax return are held against: the
// lines' amounts of a month's taxed goods (%1 first day, %2 the next
// month's), of a quarter's lines (%1 first day, %2 last day).
const char ShellMonthSum[] =
    "SELECT sum(ORDER_LINE.QUANTITY * GOOD.PRICE) FROM \"ORDER\" "
    "JOIN ORDER_LINE ON ORDER_LINE.ID_ORDER = \"ORDER\".ID_ORDER JOIN GOOD ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD "
    "WHERE \"ORDER\".DATE >= '%1' AND \"ORDER\".DATE < '%2' AND GOOD.NsP = 1;\n";
const char ShellQuarterSum[] =
    "SELECT sum(ORDER_LINE.QUANTITY * GOOD.PRICE) FROM \"ORDER\" "
    "JOIN ORDER_LINE ON ORDER_LINE.ID_ORDER = \"ORDER\".ID_ORDER JOIN GOOD ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD "
    "WHERE \"ORDER\".DATE >= '%1' AND \"ORDER\".DATE <= '%2';\n";

// The last quarter that has ended.
Period lastEndedQuarter()
{
    const QDate today = QDate::currentDate();
    const QDate thisQuarter(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    const QDate first = thisQuarter.addMonths(-3);
    return Period{QStringLiteral("%1 квартал %2 г.").arg((first.month() + 2) / 3).arg(first.year()), first,
                  thisQuarter.addDays(-1)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream out(stdout);
    QTextStream err(stderr);
    tarvo::bench::BenchArgs cmd;
    if (const std::optional<int> exitCode = tarvo::bench::readBenchArgs(QStringLiteral("tarvo-bench"), app.arguments(), cmd))
        return *exitCode;
    if (cmd.files.size() > 1)
        return bench::compareSizes(cmd, out, err);
    const int runs = cmd.runs;
    const QString shell = cmd.shell;
    const QString file = cmd.file;

    // The program opens Tarvo.mdb in its working folder.
    bench::readThrough(file);
    QTemporaryDir dir;
    if (!dir.isValid() || !QFile::link(file, dir.filePath(QString::fromLatin1(Connection::FileName)))) {
        err << "Cannot link the store into a temporary folder\n";
        return 1;
    }
    QDir::setCurrent(dir.path());

    try {
        TDM dm(Connection::workingFolderStore());
        dm.ADO()->database();   // the connection is opened once, as in the program

        QList<double> open, sort, getNew, check, shellOpen, shellSort, shellGetNew;
        QList<double> accrual, taxReturn, shellMonth, shellQuarter;
        QString accrualRow = QStringLiteral("нечего начислять");
        QString returnRow;
        const Period quarter = lastEndedQuarter();
        bool shellOk = true;
        // Statements of a few milliseconds run ten times over (ShellTimer.h).
        const auto shellRun = [&](const char *statements, QList<double> &into, int times = 1) {
            if (!shellOk)
                return;
            const double s = bench::shellSeconds(shell, file, QString::fromUtf8(statements), times);
            if (s < 0)
                shellOk = false;
            else
                into << s;
        };
        Page page;
        QString getNewRow;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            page = openOrdersList(QString());
            open << seconds(t);
            shellRun(bench::ShellOpen, shellOpen, 10);

            t.restart();
            openOrdersList(QStringLiteral("FIO"));
            sort << seconds(t);
            shellRun(bench::ShellSort, shellSort);

            DataSet due(QStringLiteral("aqGetNew"));
            due.setSql({QStringLiteral("select * from V_Get_new")});
            // The amount is money: read with its type, never as a plain number.
            due.setFieldDefs({FieldDef::data(QStringLiteral("NewDate"), FieldType::DateTime),
                              FieldDef::data(QStringLiteral("SUMM"), FieldType::Currency)});
            t.restart();
            due.open();
            getNew << seconds(t);
            getNewRow = due.isEmpty() ? QStringLiteral("нет строки")
                                      : due.displayText(QStringLiteral("NewDate")) + QStringLiteral(", ")
                                            + due.asMoney(QStringLiteral("SUMM")).toPlainString();
            shellRun(ShellGetNew, shellGetNew, 5);

            // The accrual of what is due, as the advances window runs it,
            // rolled back: the accrual ends with its transaction.
            if (const std::optional<AdvanceAccrual::Due> dueNow = AdvanceAccrual::readDue(dm.ADO())) {
                StoredProc addAvans(QStringLiteral("aspAddAvans"), QString::fromLatin1(sql::AddAvansProc), {});
                addAvans.setConnection(dm.ADO());
                {
                    AdvanceAccrual accrue(dm.ADO(), &addAvans, *dueNow);
                    t.restart();
                    accrue.begin();
                    accrue.write();
                    accrue.check();
                    accrual << seconds(t);
                }
                const QDate month = dueNow->month.date();
                accrualRow = month.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(", ")
                             + dueNow->amount.toPlainString();
                shellRun(QString::fromLatin1(ShellMonthSum)
                             .arg(month.toString(Qt::ISODate), month.addMonths(1).toString(Qt::ISODate))
                             .toUtf8()
                             .constData(),
                         shellMonth, 5);
            }

            // The tax return's queries for the last ended quarter.
            {
                NspReport report;
                t.restart();
                report.open(quarter);
                taxReturn << seconds(t);
                const Balance b = report.balance();
                returnRow = quarter.name + QStringLiteral(": доплата ") + b.doplata + QStringLiteral(", зачёт ")
                            + b.zachet;
                report.close();
            }
            shellRun(QString::fromLatin1(ShellQuarterSum)
                         .arg(quarter.first.toString(Qt::ISODate), quarter.last.toString(Qt::ISODate))
                         .toUtf8()
                         .constData(),
                     shellQuarter, 5);

            // The check every read of a window makes for others' commits:
            // the store's change stamp, a thousand times.
            constexpr int Checks = 1000;
            t.restart();
            for (int k = 0; k < Checks; ++k)
                dm.ADO()->changeStamp();
            check << seconds(t) / Checks;
        }

        const auto line = [&](const QString &what, const QList<double> &p, const QList<double> &s) {
            const double mp = bench::median(p);
            out << what << QStringLiteral(": %1 s").arg(mp, 0, 'f', 4);
            if (shellOk && !s.isEmpty()) {
                const double ms = bench::median(s);
                out << QStringLiteral(", sqlite3 %1 s, ratio %2").arg(ms, 0, 'f', 4).arg(mp / ms, 0, 'f', 2);
            }
            out << "\n";
        };
        out << "store:            " << file << "\n";
        out << "orders listed:    " << page.rows << " (first 25: quantity " << page.quantity << ", amount "
            << page.amount.toPlainString() << "); medians of " << runs << " rounds\n";
        line(QStringLiteral("open, first page"), open, shellOpen);
        line(QStringLiteral("sort by name    "), sort, shellSort);
        line(QStringLiteral("V_Get_new       "), getNew, shellGetNew);
        out << "V_Get_new row:    " << getNewRow << "\n";
        line(QStringLiteral("Add_Avans       "), accrual, shellMonth);
        out << "accrued:          " << accrualRow << " (rolled back)\n";
        line(QStringLiteral("tax return      "), taxReturn, shellQuarter);
        out << "tax return:       " << returnRow << "\n";
        out << QStringLiteral("commit check:     %1 ms a read\n").arg(bench::median(check) * 1000, 0, 'f', 4);
        if (!shellOk)
            out << "sqlite3:          not run (" << shell << " missing or failed)\n";
        out << QStringLiteral("peak memory:      %1 MB\n").arg(bench::peakMegabytes(), 0, 'f', 1);
        const auto figure = [&](const QString &what, const QList<double> &p, const QList<double> &s) {
            if (!p.isEmpty())
                bench::figureLine(out, what, bench::median(p), shellOk && !s.isEmpty() ? bench::median(s) : -1);
        };
        figure(QStringLiteral("open, first page"), open, shellOpen);
        figure(QStringLiteral("sort by name"), sort, shellSort);
        figure(QStringLiteral("V_Get_new"), getNew, shellGetNew);
        figure(QStringLiteral("Add_Avans"), accrual, shellMonth);
        figure(QStringLiteral("tax return"), taxReturn, shellQuarter);
        figure(QStringLiteral("commit check"), check, {});
        bench::storeLine(out, page.rows);
    } catch (const DataError &e) {
        err << "Error: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
