// tarvo-bench-orders: how the orders window fares on a given store: the time
// from showing the window to its first paint (goods, orders with their
// totals and the first order's lines read, both grids drawn), a title-click
// sort by the distributor's name, and a posted line with the order's totals
// read again; and the process's peak memory.
//
//   tarvo-bench-orders [--runs N] FILE
//
// FILE is any store (for example one written by "tarvo-store generate"); it
// is reached as Tarvo.mdb through a link in a temporary folder. The line post
// writes the first line's quantity back unchanged plus one, then back again,
// so the store's figures stay as they were. Each time is the best of N runs
// (3 by default). Runs offscreen unless a platform is given.

#include "cli/CommandLine.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "orders/OrderEditUnit.h"
#include "orders/OrderUnit.h"
#include "orders/RepDistributorCheck.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"
#include "ui/GridHeader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <memory>

using namespace tarvo;

namespace {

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

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A click on the lowest title line of a grid column, as the mouse gives it.
void clickTitle(ui::DataGrid *grid, int column)
{
    ui::GridHeader *header = grid->titleHeader();
    const int logical = grid->modelColumn(column);
    const QPointF at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                     header->height() - header->lineHeight() / 2);
    const QPointF global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &release);
}

struct Times
{
    double open = std::numeric_limits<double>::max();
    double sort = std::numeric_limits<double>::max();
    double post = std::numeric_limits<double>::max();
    int orders = 0;
    int lines = 0;
};

void run(Times *best)
{
    TDM dm;
    TfmOrders window;
    TfmCheck check;
    TfmOrderEdit edit;
    auto *orders = window.findChild<DataSet *>(QStringLiteral("aqOrders"));
    auto *lines = window.findChild<DataSet *>(QStringLiteral("aqOrderLine"));
    auto *grid = window.findChild<ui::DataGrid *>(QStringLiteral("ehgOrders"));
    auto *nav = window.findChild<ui::DbNavigator *>(QStringLiteral("dbNav"));

    // Open and first paint.
    QElapsedTimer t;
    t.start();
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.grab();
    best->open = std::min(best->open, seconds(t));
    best->orders = orders->rowCount();
    best->lines = lines->rowCount();

    // A sort by the distributor's name (the store sorts, all orders read
    // again), then by date, the newest last.
    t.restart();
    clickTitle(grid, 5);
    settle();
    window.grab();
    best->sort = std::min(best->sort, seconds(t));
    clickTitle(grid, 1);
    settle();

    // A posted line of an open order (the newest orders are open): the
    // order's totals read again, the order's row and lines read again.
    for (int r = orders->rowCount() - 1; r >= 0 && !(nav->isEnabled() && lines->rowCount() > 0); --r) {
        const int date = orders->valueAt(r, orders->fieldIndex(QStringLiteral("DATE"))).value<DateTime>().wholeDays();
        const int lock = orders->valueAt(r, orders->fieldIndex(QStringLiteral("Lock"))).value<DateTime>().wholeDays();
        if (date >= lock)
            orders->setRow(r);
    }
    if (lines->rowCount() > 0 && nav->isEnabled()) {
        const int quantity = lines->asInteger(QStringLiteral("QUANTITY"));
        t.restart();
        lines->edit();
        lines->setValue(QStringLiteral("QUANTITY"), quantity + 1);
        nav->postButton()->click();
        settle();
        window.grab();
        best->post = std::min(best->post, seconds(t));
        lines->first();
        lines->edit();
        lines->setValue(QStringLiteral("QUANTITY"), quantity);
        lines->post();
        settle();
    }
    window.close();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream out(stdout);
    QTextStream err(stderr);
    tarvo::cli::CommandLine cli(QStringLiteral("tarvo-bench-orders"),
                                QStringLiteral("Использование:\n  tarvo-bench-orders [--runs N] ФАЙЛ\n"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("число прогонов, берётся лучший (3)"),
                                        QStringLiteral("N"));
    cli.addOption(runsOption);
    if (const std::optional<int> exitCode = cli.parse(app.arguments()))
        return *exitCode;
    const std::optional<qint64> runCount =
        cli.parser().isSet(runsOption) ? tarvo::cli::wholeNumber(cli.parser().value(runsOption), 1) : qint64(3);
    if (!runCount || *runCount > 1000)
        return cli.refuse(QStringLiteral("--runs: нужно целое число от 1 до 1000."));
    const int runs = int(*runCount);
    if (cli.parser().positionalArguments().size() != 1)
        return cli.refuse(QStringLiteral("Нужен один файл хранилища."));
    const QString file = cli.parser().positionalArguments().first();
    if (!QFileInfo::exists(file)) {
        err << QStringLiteral("Файл «%1» не найден.\n").arg(file);
        return 1;
    }
    QTemporaryDir folder;
    if (!folder.isValid()
        || !QFile::link(QFileInfo(file).absoluteFilePath(), folder.filePath(QStringLiteral("Tarvo.mdb")))) {
        err << "Не удалось подготовить временную папку.\n";
        return 1;
    }
    QDir::setCurrent(folder.path());

    Times best;
    for (int i = 0; i < runs; ++i)
        run(&best);

    out << "Окно заказов: " << best.orders << " заказов, строк первого заказа " << best.lines << "\n";
    out << QStringLiteral("  открытие и первая отрисовка: %1 с\n").arg(best.open, 0, 'f', 3);
    out << QStringLiteral("  сортировка по ФИО: %1 с\n").arg(best.sort, 0, 'f', 3);
    if (best.post < std::numeric_limits<double>::max())
        out << QStringLiteral("  сохранение строки с итогами заказа: %1 с\n").arg(best.post, 0, 'f', 3);
    out << QStringLiteral("  пиковая память: %1 МБ\n").arg(double(peakRssKilobytes()) / 1024.0, 0, 'f', 1);
    return 0;
}
