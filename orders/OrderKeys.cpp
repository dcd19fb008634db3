#include "orders/OrderKeys.h"

#include "orders/OrdersSql.h"

#include <QHash>
#include <QRegularExpression>

namespace tarvo {

namespace {

struct SortLine
{
    QString field;
    bool descending = false;
};

// The sort line as the lists' title click writes it: "order by FIELD",
// " collate NOCASE" for a text field, " desc" for a descending sort.
std::optional<SortLine> parseSortLine(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*order\\s+by\\s+(\\w+)(\\s+collate\\s+nocase)?(\\s+desc)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return SortLine{m.captured(1).toUpper(), !m.captured(3).isEmpty()};
}

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// The orders in the distributors' order: each distributor's orders by number.
QList<qint64> byDistributorRank(const RowSource &source, const char *distributorsInOrder, bool descending)
{
    const QList<qint64> ranks = source.integers({text(distributorsInOrder), {}}, 1);
    // Pairs of distributor and order, by distributor and number.
    const QList<qint64> pairs = source.integers({text(sql::OrderKeysByDistributorPairs), {}}, 2);
    QHash<qint64, std::pair<qsizetype, qsizetype>> ranges;   // distributor -> [first, end) of its pairs
    ranges.reserve(ranks.size());
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        auto it = ranges.find(pairs[i]);
        if (it == ranges.end())
            ranges.insert(pairs[i], {i, i + 2});
        else
            it->second = i + 2;
    }
    QList<qint64> keys;
    keys.reserve(pairs.size() / 2);
    for (qint64 distributor : ranks) {
        const auto it = ranges.constFind(distributor);
        if (it == ranges.constEnd())
            continue;
        if (descending) {
            for (qsizetype i = it->second - 2; i >= it->first; i -= 2)
                keys << pairs[i + 1];
        } else {
            for (qsizetype i = it->first; i < it->second; i += 2)
                keys << pairs[i + 1];
        }
    }
    return keys;
}

} // namespace

QList<qint64> OrderKeys::read(const RowSource &source, const QStringList &sqlLines,
                              const RowSource::Statement &statement)
{
    if (sqlLines.isEmpty() || sqlLines.first() != text(sql::OrderListSelect))
        return source.keys(statement, QStringLiteral("ID_ORDER"));
    // The stored query's own order is by number.
    const std::optional<SortLine> sort = sqlLines.size() > 1 ? parseSortLine(sqlLines.at(1))
                                                              : std::optional<SortLine>(SortLine{QStringLiteral("ID_ORDER"), false});
    if (!sort)
        return source.keys(statement, QStringLiteral("ID_ORDER"));
    const bool desc = sort->descending;
    const auto orders = [&](const char *asc, const char *descending) {
        return source.integers({text(sql::OrderKeysSelect) + QLatin1Char('\n') + text(desc ? descending : asc), {}},
                               1);
    };
    if (sort->field == QLatin1String("ID_ORDER"))
        return orders(sql::OrderKeysById, sql::OrderKeysByIdDesc);
    if (sort->field == QLatin1String("DATE"))
        return orders(sql::OrderKeysByDate, sql::OrderKeysByDateDesc);
    if (sort->field == QLatin1String("ID_DISTRIBUTOR"))
        return orders(sql::OrderKeysByDistributor, sql::OrderKeysByDistributorDesc);
    if (sort->field == QLatin1String("FIO"))
        return byDistributorRank(source, desc ? sql::DistributorsByFioDesc : sql::DistributorsByFio, desc);
    if (sort->field == QLatin1String("ADDRESS"))
        return byDistributorRank(source, desc ? sql::DistributorsByAddressDesc : sql::DistributorsByAddress, desc);
    if (sort->field == QLatin1String("PHONE"))
        return byDistributorRank(source, desc ? sql::DistributorsByPhoneDesc : sql::DistributorsByPhone, desc);
    return source.keys(statement, QStringLiteral("ID_ORDER"));
}

} // namespace tarvo
