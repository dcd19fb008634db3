/*
 * Tracks the rows the writers reported as committed and checks them against the store after each
 * kill. read parses one writer's output. A "T" line marks a statement that has begun. A "C" line
 * reports a commit: an order (O), an order deleted together with its lines (D), an order line (L),
 * or a price (P). verify reads the ORDER, ORDER_LINE and GOOD tables and counts two kinds of
 * mismatch: reported rows the store lacks or holds differently are missing, and unreported rows
 * beyond what the in-flight statement could add are phantom. It then adopts the store's state as
 * the model for the next round.
 */
#include "CrashModel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tarvo::crashtest {

void CrashModel::read(const QByteArray &output)
{
    // Clears the in-flight statement left over from earlier, so only an unmatched "T" in this
    // output counts.
    m_inFlight.clear();
    const QList<QByteArray> lines = output.split('\n');
    // The text after the last line break is a line the kill cut short.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList f = QString::fromUtf8(lines.at(i)).split(QLatin1Char(' '));
        if (f.value(0) == QLatin1String("T")) {
            // Keeps the fields after the "T", so "T P 3 45000" gives {"P", "3", "45000"}.
            m_inFlight = f.mid(1);
            continue;
        }
        if (f.value(0) != QLatin1String("C"))
            continue;
        // A commit line closes the statement in flight.
        m_inFlight.clear();
        ++m_reported;
        const QString what = f.value(1);
        if (what == QLatin1String("O")) {
            m_orders.insert(f.value(2).toLongLong(), f.value(3));
        } else if (what == QLatin1String("D")) {
            const qint64 order = f.value(2).toLongLong();
            // Deleting an order also drops every reported line of that order.
            m_orders.remove(order);
            for (auto it = m_lines.begin(); it != m_lines.end();)
                it = it->order == order ? m_lines.erase(it) : std::next(it);
        } else if (what == QLatin1String("L")) {
            // The fields after "C L" are the line id, order, good and quantity.
            m_lines.insert(f.value(2).toLongLong(),
                           {f.value(3).toLongLong(), f.value(4).toLongLong(), f.value(5).toLongLong()});
        } else if (what == QLatin1String("P")) {
            m_prices.insert(f.value(2).toLongLong(), f.value(3).toLongLong());
        }
    }
}

CrashModel::Result CrashModel::verify(const QSqlDatabase &db)
{
    Result r;
    QHash<qint64, QString> orders;
    QHash<qint64, Line> lines;
    QHash<qint64, qint64> prices;
    {
        QSqlQuery q(db);
        // ORDER is quoted because it is an SQL keyword.
        if (!q.exec(QStringLiteral("SELECT ID_ORDER, DATE FROM \"ORDER\""))) {
            r.error = q.lastError().text();
            return r;
        }
        while (q.next())
            orders.insert(q.value(0).toLongLong(), q.value(1).toString());
        if (!q.exec(QStringLiteral("SELECT ID_ORDER_LINE, ID_ORDER, ID_GOOD, QUANTITY FROM ORDER_LINE"))) {
            r.error = q.lastError().text();
            return r;
        }
        while (q.next())
            lines.insert(q.value(0).toLongLong(),
                         {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
        if (!q.exec(QStringLiteral("SELECT ID_GOOD, PRICE FROM GOOD"))) {
            r.error = q.lastError().text();
            return r;
        }
        while (q.next())
            prices.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }

    const QString flight = m_inFlight.value(0);
    // With no statement in flight, flight is empty and flightKey is 0, since value() returns
    // defaults for missing entries.
    const qint64 flightKey = m_inFlight.value(1).toLongLong();
    // The statement in flight may or may not have committed: an order it
    // deleted may be gone with its lines, an order or a line it inserted may
    // be there (one row, unreported), a price it set may be the new one.
    const bool orderMayBeGone = flight == QLatin1String("D");

    for (auto it = m_orders.cbegin(); it != m_orders.cend(); ++it) {
        // A reported order is excused only when the in-flight delete targets it and the store no
        // longer has it. If the order is still there it must match.
        if (orderMayBeGone && it.key() == flightKey && !orders.contains(it.key()))
            continue;
        // A reported order that is absent reads back as an empty date, so it counts as missing.
        if (orders.value(it.key()) != it.value()) {
            ++r.missing;
            r.details << QStringLiteral("заказ %1 (%2) отсутствует или изменён").arg(it.key()).arg(it.value());
        }
    }
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        // Lines of the order being deleted in flight are excused only once that order is gone.
        if (orderMayBeGone && it->order == flightKey && !orders.contains(flightKey))
            continue;
        if (!lines.contains(it.key()) || lines.value(it.key()) != it.value()) {
            ++r.missing;
            r.details << QStringLiteral("строка %1 заказа %2 отсутствует или изменена").arg(it.key()).arg(it->order);
        }
    }
    for (auto it = m_prices.cbegin(); it != m_prices.cend(); ++it) {
        // A good the store lacks reads as -1, which never equals a reported price.
        const qint64 stored = prices.value(it.key(), -1);
        if (stored == it.value())
            continue;
        // An in-flight price change may have landed. For example, with 35000 reported and "P 3
        // 45000" in flight, a stored 45000 is accepted.
        if (flight == QLatin1String("P") && flightKey == it.key()
            && stored == m_inFlight.value(2).toLongLong())
            continue;
        ++r.missing;
        r.details << QStringLiteral("цена товара %1: %2, сообщено %3").arg(it.key()).arg(stored).arg(it.value());
    }

    int extraOrders = 0;
    for (auto it = orders.cbegin(); it != orders.cend(); ++it) {
        if (!m_orders.contains(it.key()))
            ++extraOrders;
    }
    int extraLines = 0;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        if (!m_lines.contains(it.key()))
            ++extraLines;
    }
    // An in-flight insert may have committed one unreported row of its own kind. If a line insert
    // was in flight and two unreported lines exist, phantom is 1.
    const int allowedOrders = flight == QLatin1String("O") ? 1 : 0;
    const int allowedLines = flight == QLatin1String("L") ? 1 : 0;
    if (extraOrders > allowedOrders || extraLines > allowedLines) {
        r.phantom += qMax(0, extraOrders - allowedOrders) + qMax(0, extraLines - allowedLines);
        // The detail gives the total extra rows, not only the excess over what is allowed.
        r.details << QStringLiteral("лишние строки: заказов %1, строк заказов %2").arg(extraOrders).arg(extraLines);
    }

    // What the store holds now is the base of the next round.
    m_orders = orders;
    m_lines = lines;
    m_prices = prices;
    m_inFlight.clear();
    return r;
}

} // namespace tarvo::crashtest
