// The closed period under two writers on one store: this program accrues the
// advance the user confirmed while another connection adds a line to that
// month in a transaction of its own (as a plain SQLite writer does). Every
// interleaving of the two sessions' steps (begin, read, write, commit) ends
// with one of them written and the other refused or told the store is busy,
// with nothing of it written; no line of a closed month is outside its
// advance, and the advance accrued is the one confirmed.

#include "tests/common/TestMain.h"
#include "data/Connection.h"
#include "data/DataError.h"
#include "data/StoredProc.h"
#include "tax/AdvanceAccrual.h"
#include "tax/TaxSql.h"
#include "tests/store/StoreFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tarvo;

namespace {

constexpr int Steps = 4;   // begin, read, write, commit

// Every order of the two sessions' steps: "A" and "B" for whose step is next.
QStringList interleavings()
{
    QStringList out;
    for (int mask = 0; mask < (1 << (2 * Steps)); ++mask) {
        if (qPopulationCount(quint32(mask)) != Steps)
            continue;
        QString order;
        for (int i = 2 * Steps - 1; i >= 0; --i)
            order += (mask >> i) & 1 ? QLatin1Char('A') : QLatin1Char('B');
        out << order;
    }
    return out;
}

// A connection as the program opens it, told not to wait for a busy store:
// the steps run in one thread, so a wait would only delay the refusal.
std::unique_ptr<Connection> connectionTo(const QString &path)
{
    auto c = std::make_unique<Connection>(path);
    QSqlQuery q(c->database());
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return nullptr;
    return c;
}

// A session that stops at its first failure, which it keeps.
struct Session
{
    int next = 0;
    std::optional<QString> failure;
    bool done() const { return failure || next == Steps; }
};

// Another program adding a line to an order: BEGIN, read the order's lock
// date, insert the line unless the order is closed, COMMIT. Its failure
// rolls back.
class LineWriter
{
public:
    LineWriter(Connection *c, int order, int good) : m_db(c->database()), m_order(order), m_good(good) {}

    void step(int n)
    {
        QSqlQuery q(m_db);
        switch (n) {
        case 0:
            run(q, QStringLiteral("BEGIN"));
            m_open = true;
            break;
        case 1:
            q.prepare(QStringLiteral("SELECT DATE < Lock FROM V_ORDER WHERE ID_ORDER = ?"));
            q.addBindValue(m_order);
            if (!q.exec() || !q.next())
                fail(q);
            if (q.value(0).toBool())
                fail(QStringLiteral("закрыт"));
            break;
        case 2:
            q.prepare(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (?, ?, 3)"));
            q.addBindValue(m_order);
            q.addBindValue(m_good);
            if (!q.exec())
                fail(q);
            break;
        case 3:
            run(q, QStringLiteral("COMMIT"));
            m_open = false;
            break;
        }
    }

private:
    void run(QSqlQuery &q, const QString &text)
    {
        if (!q.exec(text))
            fail(q);
    }
    [[noreturn]] void fail(QSqlQuery &q) { fail(DataError::fromSql(q.lastError()).message()); }
    [[noreturn]] void fail(const QString &message)
    {
        if (m_open)
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_open = false;
        throw DataError(message);
    }

    QSqlDatabase m_db;
    int m_order;
    int m_good;
    bool m_open = false;
};

QString busyText()
{
    return DataError::fromSql(QSqlError(QStringLiteral("database is locked"), QString(),
                                        QSqlError::StatementError, QStringLiteral("5")))
        .message();
}

} // namespace

class TestTaxConcurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accrualAndLineInEveryInterleaving_data()
    {
        QTest::addColumn<QString>("order");
        for (const QString &order : interleavings())
            QTest::newRow(qPrintable(order)) << order;
    }

    void accrualAndLineInEveryInterleaving()
    {
        QFETCH(QString, order);
        StoreFixture store;
        QVERIFY2(store.error().isEmpty(), qPrintable(store.error()));
        store.setRate(500);
        const int distributor = store.addDistributor(QStringLiteral("Иванов И. И."));
        const int good = store.addGood(QStringLiteral("Мыло"), 150.5, true);
        const int lastMonth = store.addOrder(StoreFixture::monthStart(-1), distributor);
        store.addLine(lastMonth, good, 10);

        const std::unique_ptr<Connection> a = connectionTo(store.path());
        const std::unique_ptr<Connection> b = connectionTo(store.path());
        QVERIFY(a && b);
        // What the confirmation showed before either session began.
        const std::optional<AdvanceAccrual::Due> confirmed = AdvanceAccrual::readDue(a.get());
        QVERIFY(confirmed);
        StoredProc addAvans(QStringLiteral("aspAddAvans"), QString::fromLatin1(sql::AddAvansProc), {});
        addAvans.setConnection(a.get());
        AdvanceAccrual accrual(a.get(), &addAvans, *confirmed);
        LineWriter writer(b.get(), lastMonth, good);

        Session sa;
        Session sb;
        for (const QChar who : order) {
            Session &s = who == QLatin1Char('A') ? sa : sb;
            if (s.done())
                continue;
            try {
                if (who == QLatin1Char('A')) {
                    switch (s.next) {
                    case 0: accrual.begin(); break;
                    case 1: accrual.check(); break;
                    case 2: accrual.write(); break;
                    case 3: accrual.commit(); break;
                    }
                } else {
                    writer.step(s.next);
                }
                ++s.next;
            } catch (const DataError &e) {
                s.failure = e.message();
            }
        }

        const int advances = store.scalar(QStringLiteral("SELECT count(*) FROM AVANS")).toInt();
        const int lines = store.scalar(QStringLiteral("SELECT count(*) FROM ORDER_LINE")).toInt();
        // Exactly one session is written whole; the other wrote nothing.
        QCOMPARE(sa.failure.has_value() + sb.failure.has_value(), 1);
        QCOMPARE(advances, sa.failure ? 0 : 1);
        QCOMPARE(lines, sb.failure ? 1 : 2);
        // The loser was told why: the store busy, or its own refusal.
        const QString failure = sa.failure ? *sa.failure : *sb.failure;
        if (failure != busyText()) {
            if (sa.failure)
                QVERIFY2(failure.contains(QStringLiteral("другой пользователь изменил заказы")), qPrintable(failure));
            else
                QVERIFY2(failure == QStringLiteral("закрыт") || failure.startsWith(QStringLiteral("Период")),
                         qPrintable(failure));
        }
        // Run one after the other, the second is refused for what the first
        // did, not for a busy store.
        if (order == QLatin1String("AAAABBBB"))
            QCOMPARE(*sb.failure, QStringLiteral("закрыт"));
        if (order == QLatin1String("BBBBAAAA"))
            QVERIFY(sa.failure && *sa.failure != busyText());
        // No line of the closed month outside its advance, and the advance
        // is the amount confirmed.
        if (advances == 1) {
            QCOMPARE(store.scalar(QStringLiteral("SELECT SUMMA FROM AVANS")).toLongLong(),
                     confirmed->amount.raw());
            QCOMPARE(store.scalar(QStringLiteral("SELECT count(*) FROM V_Get_new")).toInt(), 0);
        }
    }
};

TARVO_TEST_CORE_MAIN(TestTaxConcurrency)
#include "tst_tax_concurrency.moc"
