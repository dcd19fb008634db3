// tarvo-bench-orders: how the orders window fares on a given store, each
// figure against the stock sqlite3 shell doing the same reads on the same
// file, the two interleaved (program, shell, program, shell, ...) so that
// drift of the machine weighs on both alike:
//
//   open     the window opened as the menu command opens it (showModal),
//            to its first paint; shell: the number of orders and the first
//            page of orders with their totals
//   sort     a title click on the distributor's name, to the repaint;
//            shell: the orders' keys ordered by the name
//   reopen   the window closed and opened again with that sort in effect
//   renewal  another connection (as another program would) commits a
//            changed quantity of a line of the current order; the window
//            renews itself as its quiet timer would have it do, to the
//            repaint of what changed (set beside reopen, which it must not
//            exceed), and then the whole window drawn again (as reopen ends)
//   PgDn     ten pages down from the top, right after the window is shown
//            (the list's keys past the first ones not read yet): the
//            slowest of the ten, each to the repaint
//   Ctrl+End the last order made current right after the window is shown,
//            to the repaint; and again once the list's keys were read in the
//            background (the time they took after the showing printed apart)
//   locate   the order of the largest number made current by its number
//            (as after an order is added), right after the showing and once
//            the keys were read in the background
//   post     a changed quantity posted, the order's totals, row and lines
//            read again, to the window's repaint of what changed and then
//            the whole window drawn again (the write with its commit and the
//            repaint of what changed shown apart); ten posts a round, each
//            timed; shell: the same write of the line (committed) and the
//            same three reads, a post there and one back, halved; these run
//            after the program's rounds, since a commit of another program
//            makes the window read anew what it keeps
//
// It prints the median of each, the ratio of the medians, the first round's
// figure apart (the window keeps some of what it reads from one showing to
// the next while the store holds it, and the first round reads it), and the
// process's peak memory.
//
//   tarvo-bench-orders [--runs N] [--sqlite3 PROGRAM] FILE...
//
// With several files (stores of growing size) each is timed in a process of
// its own and the figures are then printed side by side (BenchSizes.h).
//
// FILE is any store (for example one written by "tarvo-store generate"); it
// is reached as Tarvo.mdb through a link in a temporary folder. The posted
// quantity is written back afterwards, so the store's figures stay as they
// were. N rounds (5 by default). Runs offscreen unless a platform is given.

#include "bench/BenchArgs.h"
#include "bench/BenchSizes.h"
#include "ShellTimer.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "orders/OrderEditUnit.h"
#include "orders/OrderUnit.h"
#include "orders/RepDistributorCheck.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"
#include "ui/GridHeader.h"
#include "ui/StoreFollower.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

using namespace tarvo;

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// The processor time of this thread: what a post costs the program, apart
// from the disk's wait for the commit and other programs' load.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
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

// Shows the window as the menu command does and runs `inside` in its modal
// loop once it is up; `inside` closes it.
void showAsMenu(TfmOrders &window, const std::function<void()> &inside)
{
    QTimer::singleShot(0, &window, inside);
    window.showModal();
}

// A post in the shell: the line's quantity written (%2: "+ 1" or "- 1",
// committed as the program commits it), then the order's totals, row and
// lines read again.
const char ShellPost[] =
    "UPDATE ORDER_LINE SET QUANTITY = QUANTITY %2 WHERE ID_ORDER_LINE = %3;\n"
    "SELECT sum(QUANTITY), sum(QUANTITY*PRICE) FROM GOOD INNER JOIN ORDER_LINE "
    "ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD WHERE ORDER_LINE.ID_ORDER = %1;\n"
    "SELECT * FROM V_ORDER WHERE ID_ORDER = %1;\n"
    "SELECT ORDER_LINE.*, SETUP.NsP FROM ORDER_LINE, SETUP WHERE ID_ORDER = %1 ORDER BY ID_ORDER_LINE;\n";

struct Figures
{
    QList<double> open, sort, reopen, post, postShown, write, renewal, renewalPainted;
    QList<double> pageDown, end, locate, background, endAfter, locateAfter;
};

// Posts timed in each round (an even number: every other one writes the
// quantity back).
constexpr int PostsPerRound = 10;
// Renewals after another connection's commit timed in each round (an even
// number: every other one takes the quantity back).
constexpr int RenewalsPerRound = 4;

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream out(stdout);
    QTextStream err(stderr);
    tarvo::bench::BenchArgs cmd;
    if (const std::optional<int> exitCode = tarvo::bench::readBenchArgs(QStringLiteral("tarvo-bench-orders"), app.arguments(), cmd))
        return *exitCode;
    if (cmd.files.size() > 1)
        return bench::compareSizes(cmd, out, err);
    const int runs = cmd.runs;
    const QString shell = cmd.shell;
    const QString file = cmd.file;
    bench::readThrough(file);
    QTemporaryDir folder;
    if (!folder.isValid() || !QFile::link(file, folder.filePath(QString::fromLatin1(Connection::FileName)))) {
        err << "Не удалось подготовить временную папку.\n";
        return 1;
    }
    QDir::setCurrent(folder.path());

    TDM dm(Connection::workingFolderStore());
    TfmOrders window;
    TfmCheck check;
    TfmOrderEdit edit;
    window.setOrderEdit(&edit);
    window.setCheck(&check);
    auto *orders = window.findChild<DataSet *>(QStringLiteral("aqOrders"));
    auto *lines = window.findChild<DataSet *>(QStringLiteral("aqOrderLine"));
    auto *grid = window.findChild<ui::DataGrid *>(QStringLiteral("ehgOrders"));
    auto *nav = window.findChild<ui::DbNavigator *>(QStringLiteral("dbNav"));
    auto *follower = window.findChild<ui::StoreFollower *>();
    // The other program: a connection of its own on the same file.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-other"));
    other.setDatabaseName(folder.filePath(QString::fromLatin1(Connection::FileName)));
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!other.open()) {
        err << "Не удалось открыть базу данных вторым соединением.\n";
        return 1;
    }

    Figures program;
    Figures sqlite;
    int rows = 0;
    int postedOrder = -1;
    qint64 postedLine = -1;
    bool shellOk = true;
    // Statements of a few milliseconds run ten times over (ShellTimer.h).
    const auto shellRun = [&](const QString &statements, QList<double> &into, int times = 1) {
        if (!shellOk)
            return;
        const double s = bench::shellSeconds(shell, file, statements, times);
        if (s < 0)
            shellOk = false;
        else
            into << s;
    };

    for (int round = 0; round < runs; ++round) {
        // Open and first paint, then a sort by the distributor's name.
        QElapsedTimer t;
        t.start();
        double cpu = threadCpuSeconds();
        showAsMenu(window, [&] {
            window.grab();
            program.open << seconds(t);
            const double openCpu = threadCpuSeconds() - cpu;
            rows = orders->rowCount();
            t.restart();
            cpu = threadCpuSeconds();
            clickTitle(grid, 5);
            settle();
            window.grab();
            program.sort << seconds(t);
            if (qEnvironmentVariableIsSet("TARVO_BENCH_DETAIL"))
                err << "open: " << program.open.last() << " cpu " << openCpu << "; sort: " << program.sort.last()
                    << " cpu " << threadCpuSeconds() - cpu << "\n";
            window.close();
        });
        shellRun(QString::fromLatin1(bench::ShellOpen), sqlite.open, 10);
        shellRun(QString::fromLatin1(bench::ShellSort), sqlite.sort);

        // Opened again with that sort in effect; a posted line of an open
        // order (one not before its lock date) among the first rows.
        t.restart();
        cpu = threadCpuSeconds();
        showAsMenu(window, [&] {
            window.grab();
            program.reopen << seconds(t);
            if (qEnvironmentVariableIsSet("TARVO_BENCH_DETAIL"))
                err << "reopen: " << program.reopen.last() << " cpu " << threadCpuSeconds() - cpu << "\n";
            const int date = orders->fieldIndex(QStringLiteral("DATE"));
            const int lock = orders->fieldIndex(QStringLiteral("Lock"));
            for (int r = 0; r < std::min(orders->rowCount(), 5000); ++r) {
                if (orders->valueAt(r, date).value<DateTime>().wholeDays()
                    < orders->valueAt(r, lock).value<DateTime>().wholeDays())
                    continue;
                orders->setRow(r);
                if (lines->rowCount() > 0)
                    break;
            }
            if (lines->rowCount() > 0 && nav->isEnabled()) {
                postedOrder = orders->asInteger(QStringLiteral("ID_ORDER"));
                postedLine = lines->asInteger(QStringLiteral("ID_ORDER_LINE"));
                const int quantity = lines->asInteger(QStringLiteral("QUANTITY"));
                // The write itself (the store's commit) apart from the reads after it.
                double written = 0;
                const QMetaObject::Connection c =
                    QObject::connect(lines, &DataSet::afterPost, [&] { written = seconds(t); });
                // Posts one way and back: the store's figures end as they were.
                for (int post = 0; post < PostsPerRound; ++post) {
                    lines->first();
                    lines->edit();
                    lines->setValue(QStringLiteral("QUANTITY"), post % 2 == 0 ? quantity + 1 : quantity);
                    t.restart();
                    const double cpuBefore = threadCpuSeconds();
                    nav->postButton()->click();
                    settle();
                    const double settled = seconds(t);
                    window.grab();
                    program.post << seconds(t);
                    program.postShown << settled;
                    program.write << written;
                    if (qEnvironmentVariableIsSet("TARVO_BENCH_DETAIL"))
                        err << "post: written " << written << " settled " << settled << " painted " << seconds(t)
                            << " cpu " << threadCpuSeconds() - cpuBefore << "\n";
                }
                QObject::disconnect(c);
                // Another program's commit of one line of this order.
                lines->first();
                const int idLine = lines->asInteger(QStringLiteral("ID_ORDER_LINE"));
                for (int k = 0; k < RenewalsPerRound && follower; ++k) {
                    QSqlQuery q(other);
                    q.prepare(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = QUANTITY + ? WHERE ID_ORDER_LINE = ?"));
                    q.addBindValue(k % 2 == 0 ? 1 : -1);
                    q.addBindValue(idLine);
                    if (!q.exec()) {
                        err << "Вторая программа не смогла записать строку.\n";
                        break;
                    }
                    t.restart();
                    follower->renewWhenIdle();
                    const double renewed = seconds(t);
                    settle();
                    program.renewal << seconds(t);
                    window.grab();
                    program.renewalPainted << seconds(t);
                    if (qEnvironmentVariableIsSet("TARVO_BENCH_DETAIL"))
                        err << "renewal: read " << renewed << " settled " << program.renewal.last() << " painted "
                            << program.renewalPainted.last() << "\n";
                }
            }
            // Back to the order by number for the next round.
            clickTitle(grid, 0);
            settle();
            window.close();
        });

        // Moving far through a list whose keys are not all read yet, then
        // once they are (read in the background).
        int largest = 0;
        {
            QSqlQuery q(other);
            if (q.exec(QStringLiteral("SELECT max(ID_ORDER) FROM \"ORDER\"")) && q.next())
                largest = q.value(0).toInt();
        }
        QElapsedTimer shown;
        shown.start();
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent down(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(grid, &down);
            QKeyEvent up(QEvent::KeyRelease, key, modifiers);
            QCoreApplication::sendEvent(grid, &up);
            settle();
            window.grab();
        };
        const auto timed = [&](const std::function<void()> &what) {
            t.restart();
            what();
            return seconds(t);
        };
        // Each right after a showing of its own, none finding the keys
        // another one read.
        showAsMenu(window, [&] {
            window.grab();
            grid->setFocus();
            double slowest = 0;
            for (int page = 0; page < 10; ++page)
                slowest = std::max(slowest, timed([&] { press(Qt::Key_PageDown, Qt::NoModifier); }));
            program.pageDown << slowest;
            window.close();
        });
        showAsMenu(window, [&] {
            window.grab();
            grid->setFocus();
            program.end << timed([&] { press(Qt::Key_End, Qt::ControlModifier); });
            window.close();
        });
        showAsMenu(window, [&] {
            window.grab();
            grid->setFocus();
            program.locate << timed([&] {
                orders->locate(QStringLiteral("ID_ORDER"), largest);
                settle();
                window.grab();
            });
            window.close();
        });
        showAsMenu(window, [&] {
            window.grab();
            shown.restart();
            grid->setFocus();
            // The keys read in the background: at most half a minute.
            while (orders->knownKeyCount() < orders->rowCount() && shown.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            program.background << seconds(shown);
            t.restart();
            QKeyEvent down(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(grid, &down);
            settle();
            window.grab();
            program.endAfter << seconds(t);
            orders->first();
            settle();
            t.restart();
            orders->locate(QStringLiteral("ID_ORDER"), largest);
            settle();
            window.grab();
            program.locateAfter << seconds(t);
            window.close();
        });
    }
    // The shell's posts, one way and back (five times over), after the
    // program's rounds.
    if (postedOrder >= 0) {
        for (int round = 0; round < runs; ++round) {
            QList<double> both;
            shellRun(QString::fromLatin1(ShellPost).arg(postedOrder).arg(QStringLiteral("+ 1")).arg(postedLine)
                         + QString::fromLatin1(ShellPost).arg(postedOrder).arg(QStringLiteral("- 1")).arg(postedLine),
                     both, 5);
            if (!both.isEmpty())
                sqlite.post << both.first() / 2;
        }
    }

    // The median, then the first round apart: it alone reads what the
    // window keeps from one showing to the next (the number of orders, the
    // goods, the distributors' places) and meets the store's pages cold.
    const auto line = [&](const char *what, const QList<double> &p, const QList<double> &s) {
        const double mp = bench::median(p);
        out << QString::fromUtf8(what) << QStringLiteral(": %1 с").arg(mp, 0, 'f', 4);
        if (shellOk && !s.isEmpty()) {
            const double ms = bench::median(s);
            out << QStringLiteral(", sqlite3 %1 с, отношение %2").arg(ms, 0, 'f', 4).arg(mp / ms, 0, 'f', 2);
        }
        if (!p.isEmpty())
            out << QStringLiteral("; первый круг %1 с").arg(p.first(), 0, 'f', 4);
        out << "\n";
    };
    out << "Окно заказов: " << rows << " заказов, медианы " << runs << " кругов\n";
    line("  открытие до первой отрисовки", program.open, sqlite.open);
    line("  сортировка по ФИО", program.sort, sqlite.sort);
    line("  повторное открытие после сортировки", program.reopen, sqlite.open);
    if (!program.renewal.isEmpty()) {
        const double renewal = bench::median(program.renewal);
        out << QStringLiteral("  обновление после записи другой программы до перерисовки изменённого: %1 с, "
                              "к повторному открытию %2; первый круг %3 с\n")
                   .arg(renewal, 0, 'f', 4)
                   .arg(renewal / bench::median(program.reopen), 0, 'f', 2)
                   .arg(program.renewal.first(), 0, 'f', 4);
        out << QStringLiteral("    и всё окно нарисовано заново: %1 с\n")
                   .arg(bench::median(program.renewalPainted), 0, 'f', 4);
    }
    if (!program.post.isEmpty()) {
        line("  сохранение строки с итогами заказа", program.post, sqlite.post);
        out << QStringLiteral("    из них запись строки в базу: %1 с\n").arg(bench::median(program.write), 0, 'f', 4);
        out << QStringLiteral("    до перерисовки изменённого в окне: %1 с\n").arg(bench::median(program.postShown), 0, 'f', 4);
    }
    if (!program.pageDown.isEmpty()) {
        const auto plain = [&](const char *what, const QList<double> &p) {
            out << QString::fromUtf8(what) << QStringLiteral(": %1 с; первый круг %2 с\n")
                                                  .arg(bench::median(p), 0, 'f', 4)
                                                  .arg(p.first(), 0, 'f', 4);
        };
        plain("  PgDn сразу после открытия, самый долгий из десяти", program.pageDown);
        plain("  Ctrl+End сразу после открытия", program.end);
        plain("  поиск заказа по номеру сразу после открытия", program.locate);
        plain("  ключи прочитаны в фоне через", program.background);
        plain("  Ctrl+End после этого", program.endAfter);
        plain("  поиск заказа по номеру после этого", program.locateAfter);
    }
    if (!shellOk)
        out << "  sqlite3: не запущен (" << shell << ")\n";
    out << QStringLiteral("  пиковая память: %1 МБ\n").arg(bench::peakMegabytes(), 0, 'f', 1);
    const auto figure = [&](const char *what, const QList<double> &p, const QList<double> &s) {
        if (!p.isEmpty())
            bench::figureLine(out, QString::fromUtf8(what), bench::median(p),
                              shellOk && !s.isEmpty() ? bench::median(s) : -1);
    };
    figure("открытие до первой отрисовки", program.open, sqlite.open);
    figure("открытие, первый круг", {program.open.value(0, -1)}, sqlite.open);
    figure("сортировка по ФИО", program.sort, sqlite.sort);
    figure("повторное открытие после сортировки", program.reopen, sqlite.open);
    figure("сохранение строки с итогами заказа", program.post, sqlite.post);
    figure("  из них запись строки в базу", program.write, {});
    figure("обновление после записи другой программы", program.renewal, {});
    figure("PgDn сразу после открытия, самый долгий", program.pageDown, {});
    figure("Ctrl+End сразу после открытия", program.end, {});
    figure("поиск по номеру сразу после открытия", program.locate, {});
    figure("ключи прочитаны в фоне через", program.background, {});
    figure("Ctrl+End после этого", program.endAfter, {});
    figure("поиск по номеру после этого", program.locateAfter, {});
    bench::storeLine(out, rows);
    return 0;
}
