// The closed period on a PostgreSQL server, written by two workstations at
// once: one writes an order or a line of last month while the other accrues
// last month's advance, or rolls it back. Every interleaving of the two
// sessions' statements runs; a statement that waits for the other session's
// lock is left waiting (seen in pg_locks, not guessed by a pause) and the
// schedule goes on with the other session until it is let through.
// Whatever the order, a line is either refused as closed or counted in the
// advance: rolled back and accrued again, the advance comes to the same
// sum; and a month being opened again takes the line once it is open.

#include "tests/common/TestMain.h"
#include "ServerFixture.h"
#include "StoreFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "store/StoreServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Outcome
{
    QString error;   // the server's message, empty on success
};

// One workstation's connection, in a thread of its own (a connection is used
// in the thread that opened it): statements are handed over one at a time
// and each one's outcome comes back as a future. After a refused statement
// the transaction is rolled back and the session's later statements are
// skipped, as the program does with a refused save.
class Session
{
public:
    Session(const ServerFixture &store, const QString &name)
        : m_name(name)
    {
        std::promise<QString> opened;
        auto ready = opened.get_future();
        m_thread = std::thread([this, &store, &opened] { run(store, opened); });
        m_openError = ready.get();
    }
    ~Session()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString openError() const { return m_openError; }
    int pid() const { return m_pid; }
    // The first refusal of this session's transaction, empty when none.
    QString refusal() const { return m_refusal; }

    std::future<Outcome> submit(const QString &sql)
    {
        std::packaged_task<Outcome()> task([this, sql] { return step(sql); });
        auto result = task.get_future();
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return result;
    }

private:
    void run(const ServerFixture &store, std::promise<QString> &opened)
    {
        {
            const QString error = store.openSession(m_name);
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery q(db);
            if (error.isEmpty() && q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                m_pid = q.value(0).toInt();
            if (error.isEmpty() && !q.exec(QStringLiteral("BEGIN")))
                opened.set_value(q.lastError().text());
            else
                opened.set_value(error);
            for (;;) {
                std::packaged_task<Outcome()> task;
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
                    if (m_tasks.empty())
                        break;
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                }
                task();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    Outcome step(const QString &sql)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        QSqlQuery q(db);
        if (!m_refusal.isEmpty())
            return {m_refusal};
        if (q.exec(sql))
            return {};
        m_refusal = tarvo::store::server::message(q.lastError());
        q.exec(QStringLiteral("ROLLBACK"));
        return {m_refusal};
    }

    QString m_name;
    QString m_openError;
    QString m_refusal;
    int m_pid = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<Outcome()>> m_tasks;
    bool m_stop = false;
};

// Runs a schedule of two sessions' steps ("a" and "b", each session's steps
// in its own order). A step that waits for a lock leaves its session
// waiting; that session's later steps are held back until the wait ends.
class Schedule
{
public:
    Schedule(const ServerFixture &store, Session &a, Session &b)
        : m_store(store), m_sessions{&a, &b}
    {
    }

    // False, with a test failure, when a step neither ended nor waited for a
    // lock within the time limit.
    bool run(const QString &order, const QStringList &aSteps, const QStringList &bSteps)
    {
        const QStringList *steps[] = {&aSteps, &bSteps};
        int next[] = {0, 0};
        for (const QChar who : order) {
            const int s = who == QLatin1Char('a') ? 0 : 1;
            const QString sql = steps[s]->at(next[s]++);
            if (m_waiting[s].valid()) {
                m_held[s].push_back(sql);
                continue;
            }
            m_waiting[s] = m_sessions[s]->submit(sql);
            if (!settle())
                return false;
        }
        while (m_waiting[0].valid() || m_waiting[1].valid() || !m_held[0].empty() || !m_held[1].empty()) {
            if (!settle())
                return false;
            if (m_waiting[0].valid() && m_waiting[1].valid()) {
                QTest::qFail("both sessions wait", __FILE__, __LINE__);
                return false;
            }
        }
        return true;
    }

private:
    bool waitsForLock(int s) const
    {
        QSqlQuery q(m_store.db());
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"));
        q.addBindValue(m_sessions[s]->pid());
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }

    // Lets every running step end or reach a lock wait; a session whose step
    // ended goes on with its held-back steps.
    bool settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            bool running = false;
            for (int s = 0; s < 2; ++s) {
                if (!m_waiting[s].valid())
                    continue;
                if (m_waiting[s].wait_for(std::chrono::milliseconds(2)) == std::future_status::ready) {
                    m_waiting[s].get();
                    if (!m_held[s].empty()) {
                        m_waiting[s] = m_sessions[s]->submit(m_held[s].front());
                        m_held[s].pop_front();
                    }
                    running = true;
                } else if (!waitsForLock(s)) {
                    running = true;
                }
            }
            if (!running)
                return true;
            if (std::chrono::steady_clock::now() > deadline) {
                QTest::qFail("a step neither ended nor waited for a lock", __FILE__, __LINE__);
                return false;
            }
        }
    }

    const ServerFixture &m_store;
    Session *m_sessions[2];
    std::future<Outcome> m_waiting[2];
    std::deque<QString> m_held[2];
};

// Every order of a's and b's steps that keeps each session's own order.
void interleavings(const QString &prefix, int a, int b, QStringList *out)
{
    if (a == 0 && b == 0) {
        out->append(prefix);
        return;
    }
    if (a > 0)
        interleavings(prefix + QLatin1Char('a'), a - 1, b, out);
    if (b > 0)
        interleavings(prefix + QLatin1Char('b'), a, b - 1, out);
}

const QString Closed = QStringLiteral("Период по месяц последнего аванса включительно закрыт: ");

} // namespace

class TestStoreServerPeriods : public QObject
{
    Q_OBJECT

private slots:
    void writerAndAdvance_data()
    {
        QTest::addColumn<QStringList>("aSteps");
        QTest::addColumn<QStringList>("bSteps");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("refusal");

        // Last month holds order 1 with lines 1 and 2 (good 1, taxed).
        const QString lastMonth = StoreFixture::iso(StoreFixture::monthStart(-1).addDays(9));
        const QString commit = QStringLiteral("COMMIT");
        const QStringList accrue{QStringLiteral("INSERT INTO Add_Avans DEFAULT VALUES"), commit};
        struct Writer
        {
            const char *name;
            QStringList steps;
            QString refusal;
        };
        const Writer writers[] = {
            {"line added",
             {QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 5)"), commit},
             Closed + QStringLiteral("строку заказа этого периода добавить нельзя")},
            {"line changed", {QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 40 WHERE ID_ORDER_LINE = 2"), commit},
             Closed + QStringLiteral("строку заказа этого периода изменить нельзя")},
            {"line deleted", {QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_ORDER_LINE = 2"), commit},
             Closed + QStringLiteral("строку заказа этого периода удалить нельзя")},
            {"order with a line added",
             {QStringLiteral("INSERT INTO Order_Insert VALUES ('%1', 1)").arg(lastMonth),
              QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (2, 1, 7)"), commit},
             Closed + QStringLiteral("заказ с такой датой добавить нельзя")},
        };
        for (const Writer &w : writers) {
            QStringList orders;
            interleavings(QString(), int(w.steps.size()), int(accrue.size()), &orders);
            for (const QString &order : orders) {
                // The writer is refused exactly when the advance's statement
                // came first: from then on the month is closing.
                const bool refused = order.indexOf(QLatin1Char('b')) < order.indexOf(QLatin1Char('a'));
                QTest::addRow("%s %s", w.name, qPrintable(order))
                    << w.steps << accrue << order << (refused ? w.refusal : QString());
            }
        }
    }
    void writerAndAdvance()
    {
        QFETCH(QStringList, aSteps);
        QFETCH(QStringList, bSteps);
        QFETCH(QString, order);
        QFETCH(QString, refusal);

        ServerFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        QCOMPARE(f.addDistributor(QStringLiteral("Иванов")), 1);
        QCOMPARE(f.addGood(QStringLiteral("Шампунь"), 150.50, true), 1);
        QCOMPARE(f.addOrder(StoreFixture::monthStart(-1).addDays(2), 1), 1);
        QCOMPARE(f.addLine(1, 1, 2), 1);
        QCOMPARE(f.addLine(1, 1, 3), 2);
        {
            Session a(f, QStringLiteral("session-a"));
            Session b(f, QStringLiteral("session-b"));
            QVERIFY2(a.openError().isEmpty(), qPrintable(a.openError()));
            QVERIFY2(b.openError().isEmpty(), qPrintable(b.openError()));
            Schedule schedule(f, a, b);
            QVERIFY(schedule.run(order, aSteps, bSteps));
            QCOMPARE(a.refusal(), refusal);
            QCOMPARE(b.refusal(), QString());
        }

        // One advance, for last month; rolled back and accrued again from
        // the lines as they now stand, it comes to the same sum.
        const auto advance = f.exec(QStringLiteral("SELECT Data, SUMMA FROM AVANS"));
        QCOMPARE(advance.error, QString());
        QCOMPARE(advance.rows.size(), 1);
        QCOMPARE(advance.rows.first().at(0).toDate(), StoreFixture::monthStart(-1));
        QCOMPARE(f.call(QStringLiteral("DElete_Avans")), QString());
        const auto due = f.exec(QStringLiteral("SELECT NewDate, SUMM FROM V_Get_new"));
        QCOMPARE(due.error, QString());
        QCOMPARE(due.rows.size(), 1);
        QCOMPARE(due.rows.first().at(0).toDate(), StoreFixture::monthStart(-1));
        QCOMPARE(due.rows.first().at(1).toLongLong(), advance.rows.first().at(1).toLongLong());
    }
    // Last month is closed by its advance while one session rolls the
    // advance back: a write that came first is refused, a write that came
    // after waits for the rollback and is taken.
    void writerAndRollback_data()
    {
        QTest::addColumn<QStringList>("aSteps");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("counted");

        const QString lastMonth = StoreFixture::iso(StoreFixture::monthStart(-1).addDays(9));
        const QString commit = QStringLiteral("COMMIT");
        struct Writer
        {
            const char *name;
            QStringList steps;
            QString refusal;
            QString count;
        };
        const Writer writers[] = {
            {"line added",
             {QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (1, 1, 5)"), commit},
             Closed + QStringLiteral("строку заказа этого периода добавить нельзя"),
             QStringLiteral("SELECT count(*) FROM ORDER_LINE")},
            {"order added", {QStringLiteral("INSERT INTO Order_Insert VALUES ('%1', 1)").arg(lastMonth), commit},
             Closed + QStringLiteral("заказ с такой датой добавить нельзя"),
             QStringLiteral("SELECT count(*) FROM \"ORDER\"")},
        };
        for (const Writer &w : writers) {
            QStringList orders;
            interleavings(QString(), int(w.steps.size()), 2, &orders);
            for (const QString &order : orders) {
                const bool refused = order.indexOf(QLatin1Char('a')) < order.indexOf(QLatin1Char('b'));
                QTest::addRow("%s %s", w.name, qPrintable(order))
                    << w.steps << order << (refused ? w.refusal : QString()) << w.count << (refused ? 1 : 2);
            }
        }
    }
    void writerAndRollback()
    {
        QFETCH(QStringList, aSteps);
        QFETCH(QString, order);
        QFETCH(QString, refusal);
        QFETCH(QString, count);
        QFETCH(int, counted);

        ServerFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        QCOMPARE(f.addDistributor(QStringLiteral("Иванов")), 1);
        QCOMPARE(f.addGood(QStringLiteral("Шампунь"), 150.50, true), 1);
        QCOMPARE(f.addOrder(StoreFixture::monthStart(-1).addDays(2), 1), 1);
        QCOMPARE(f.addLine(1, 1, 2), 1);
        QCOMPARE(f.call(QStringLiteral("Add_Avans")), QString());
        {
            Session a(f, QStringLiteral("session-a"));
            Session b(f, QStringLiteral("session-b"));
            QVERIFY2(a.openError().isEmpty(), qPrintable(a.openError()));
            QVERIFY2(b.openError().isEmpty(), qPrintable(b.openError()));
            Schedule schedule(f, a, b);
            QVERIFY(schedule.run(order, aSteps,
                                 {QStringLiteral("INSERT INTO DElete_Avans DEFAULT VALUES"), QStringLiteral("COMMIT")}));
            QCOMPARE(a.refusal(), refusal);
            QCOMPARE(b.refusal(), QString());
        }
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM AVANS")).toInt(), 0);
        QCOMPARE(f.scalar(count).toInt(), counted);
    }
};

TARVO_TEST_CORE_MAIN(TestStoreServerPeriods)
#include "tst_store_server_periods.moc"
