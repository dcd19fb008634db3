// The closed period under two writers on one store: this program accrues the
// advance the user confirmed while another connection writes that month (a
// new line, a changed quantity, an order moved into it) in a transaction of
// its own, as a plain SQLite writer does. Every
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

// Another program writing the month due in a transaction of its own:
// BEGIN, read whether the orders it writes are closed (their dates against
// the lock date), write unless they are, COMMIT. Its failure rolls back.
class OtherWriter
{
public:
    enum Write {
        AddLine,        // a new line in the month's order
        ChangeLine,     // the quantity of the month's line
        MoveOrderIn,    // an order of this month moved into the month due
    };

    OtherWriter(Connection *c, Write write, int dueOrder, int openOrder, int good)
        : m_db(c->database()), m_write(write), m_dueOrder(dueOrder), m_openOrder(openOrder), m_good(good)
    {
    }

    void step(int n)
    {
        QSqlQuery q(m_db);
        switch (n) {
        case 0:
            run(q, QStringLiteral("BEGIN"));
            m_open = true;
            break;
        case 1:
            // The order written and, for a move, the month it goes to.
            q.prepare(QStringLiteral("SELECT DATE < Lock OR ? < Lock FROM V_ORDER WHERE ID_ORDER = ?"));
            q.addBindValue(StoreFixture::iso(StoreFixture::monthStart(-1)));
            q.addBindValue(m_write == MoveOrderIn ? m_openOrder : m_dueOrder);
            if (!q.exec() || !q.next())
                fail(q);
            if (q.value(0).toBool())
                fail(QStringLiteral("закрыт"));
            break;
        case 2:
            if (m_write == AddLine) {
                q.prepare(QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) VALUES (?, ?, 3)"));
                q.addBindValue(m_dueOrder);
                q.addBindValue(m_good);
            } else if (m_write == ChangeLine) {
                q.prepare(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = QUANTITY + 3 WHERE ID_ORDER = ?"));
                q.addBindValue(m_dueOrder);
            } else {
                q.prepare(QStringLiteral("UPDATE \"ORDER\" SET DATE = ? WHERE ID_ORDER = ?"));
                q.addBindValue(StoreFixture::iso(StoreFixture::monthStart(-1).addDays(1)));
                q.addBindValue(m_openOrder);
            }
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
    Write m_write;
    int m_dueOrder;
    int m_openOrder;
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
    void accrualAndOtherWriterInEveryInterleaving_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("order");
        const std::pair<OtherWriter::Write, const char *> writes[] = {{OtherWriter::AddLine, "new line"},
                                                                     {OtherWriter::ChangeLine, "quantity"},
                                                                     {OtherWriter::MoveOrderIn, "order moved in"}};
        for (const auto &[write, name] : writes) {
            for (const QString &order : interleavings())
                QTest::addRow("%s, %s", name, qPrintable(order)) << int(write) << order;
        }
    }

    void accrualAndOtherWriterInEveryInterleaving()
    {
        QFETCH(int, write);
        QFETCH(QString, order);
        StoreFixture store;
        QVERIFY2(store.error().isEmpty(), qPrintable(store.error()));
        store.setRate(500);
        const int distributor = store.addDistributor(QStringLiteral("Иванов И. И."));
        const int good = store.addGood(QStringLiteral("Мыло"), 150.5, true);
        const int lastMonth = store.addOrder(StoreFixture::monthStart(-1), distributor);
        store.addLine(lastMonth, good, 10);
        const int thisMonth = store.addOrder(StoreFixture::monthStart(0), distributor);
        store.addLine(thisMonth, good, 4);
        const auto storeState = [&] {
            return store.query(QStringLiteral("SELECT o.ID_ORDER, o.DATE, l.QUANTITY FROM \"ORDER\" o "
                                              "JOIN ORDER_LINE l ON l.ID_ORDER = o.ID_ORDER ORDER BY 1, 2, 3"))
                .rows;
        };
        const QList<QVariantList> before = storeState();

        const std::unique_ptr<Connection> a = connectionTo(store.path());
        const std::unique_ptr<Connection> b = connectionTo(store.path());
        QVERIFY(a && b);
        // What the confirmation showed before either session began.
        const std::optional<AdvanceAccrual::Due> confirmed = AdvanceAccrual::readDue(a.get());
        QVERIFY(confirmed);
        StoredProc addAvans(QStringLiteral("aspAddAvans"), QString::fromLatin1(sql::AddAvansProc), {});
        addAvans.setConnection(a.get());
        AdvanceAccrual accrual(a.get(), &addAvans, *confirmed);
        OtherWriter writer(b.get(), OtherWriter::Write(write), lastMonth, thisMonth, good);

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
                    case 1: accrual.write(); break;
                    case 2: accrual.check(); break;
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
        // Exactly one session is written whole; the other wrote nothing.
        QCOMPARE(sa.failure.has_value() + sb.failure.has_value(), 1);
        QCOMPARE(advances, sa.failure ? 0 : 1);
        QCOMPARE(storeState() == before, bool(sb.failure));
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
