#include "orders/OrderKeys.h"

#include "orders/OrdersFields.h"
#include "orders/OrdersSql.h"

#include "data/Collation.h"


#include <algorithm>
#include <optional>

namespace tarvo {

namespace {

bool same(const QString &field, QLatin1StringView name)
{
    return field.compare(name, Qt::CaseInsensitive) == 0;
}

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// The sort of the list when its text is the orders list's: the stored
// query's own order (by number) without a sort; none for another text.
std::optional<KeyReader::Sort> sortOf(const KeyReader::Query &query)
{
    if (query.sql.isEmpty() || query.sql.first() != text(sql::OrderListSelect))
        return std::nullopt;
    if (query.sort)
        return query.sort;
    if (query.sql.size() == 1)
        return KeyReader::Sort{QString::fromLatin1(fields::orders::IdOrder), false};
    return std::nullopt;
}

// The statement listing the distributors with a distributor's column, null
// for another column.
const char *distributorsBy(const QString &field)
{
    if (same(field, fields::orders::Fio))
        return sql::DistributorsFio;
    if (same(field, fields::orders::Address))
        return sql::DistributorsAddress;
    if (same(field, fields::orders::Phone))
        return sql::DistributorsPhone;
    return nullptr;
}

// The order line of a column of the orders themselves, null for another.
const char *ordersBy(const QString &field, bool descending)
{
    if (same(field, fields::orders::IdOrder))
        return descending ? sql::OrderKeysByIdDesc : sql::OrderKeysById;
    if (same(field, fields::orders::Date))
        return descending ? sql::OrderKeysByDateDesc : sql::OrderKeysByDate;
    if (same(field, fields::orders::IdDistributor))
        return descending ? sql::OrderKeysByDistributorDesc : sql::OrderKeysByDistributor;
    return nullptr;
}

// The distributors in order: pairs of distributor and place, by place and
// code. A place is the text's in the Russian order (case ignored, Ё beside
// Е), which the program gives each of the few distributors once rather than
// the store comparing texts for every pair.
struct Places
{
    QList<qint64> pairs;
    qsizetype size() const { return pairs.size() / 2; }
    qint64 distributor(qsizetype i) const { return pairs[2 * i]; }
    qint64 place(qsizetype i) const { return pairs[2 * i + 1]; }

    static QList<qint64> read(const RowSource &source, const char *distributors)
    {
        const RowSource::Result r = source.all({text(distributors), {}}, 0);
        QStringList texts;
        texts.reserve(r.rows.size());
        for (const QVariantList &row : r.rows)
            texts << row.value(1).toString();
        const QList<int> placeOf = collation::places(texts);
        std::vector<std::pair<qint64, qint64>> byPlace;
        byPlace.reserve(size_t(r.rows.size()));
        for (qsizetype i = 0; i < r.rows.size(); ++i)
            byPlace.emplace_back(placeOf[i], r.rows[i].value(0).toLongLong());
        std::sort(byPlace.begin(), byPlace.end());
        QList<qint64> pairs;
        pairs.reserve(qsizetype(2 * byPlace.size()));
        for (const auto &[place, distributor] : byPlace)
            pairs << distributor << place;
        return pairs;
    }
};

// Every order in the distributors' order: the orders of each place by number
// (those of distributors of equal values merged), places descending and
// numbers descending for a descending sort.
QList<qint64> allByPlace(const RowSource &source, const Places &places, bool descending)
{
    // Pairs of distributor and order, by distributor and number.
    const QList<qint64> pairs = source.integers({text(sql::OrderKeysByDistributorPairs), {}}, 2);
    const qint64 lastPlace = places.size() == 0 ? 0 : places.place(places.size() - 1);
    QHash<qint64, qint64> placeOf;
    placeOf.reserve(places.size());
    for (qsizetype i = 0; i < places.size(); ++i)
        placeOf.insert(places.distributor(i), places.place(i));
    // Counting sort by place: each place's orders follow one another, by
    // number within each distributor.
    std::vector<qsizetype> start(size_t(lastPlace) + 2, 0);
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const qint64 place = placeOf.value(pairs[i], 0);
        if (place > 0)
            ++start[size_t(place) + 1];
    }
    for (size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    QList<qint64> keys(start.back());
    std::vector<qsizetype> next(start.begin(), start.end() - 1);
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const qint64 place = placeOf.value(pairs[i], 0);
        if (place > 0)
            keys[next[size_t(place)]++] = pairs[i + 1];
    }
    // A place held by several distributors: its orders by number.
    for (qsizetype i = 1; i < places.size(); ++i) {
        if (places.place(i) == places.place(i - 1)) {
            const size_t p = size_t(places.place(i));
            std::sort(keys.begin() + start[p], keys.begin() + start[p + 1]);
        }
    }
    if (descending)
        std::reverse(keys.begin(), keys.end());
    return keys;
}

// The first `limit` orders in the distributors' order, a place at a time:
// as many statements as places reached, however many orders there are.
QList<qint64> firstByPlace(const RowSource &source, const Places &places, bool descending, qsizetype limit)
{
    QList<qint64> keys;
    const char *ofDistributor = descending ? sql::OrderKeysOfDistributorDesc : sql::OrderKeysOfDistributor;
    qsizetype i = descending ? places.size() - 1 : 0;
    while (keys.size() < limit && i >= 0 && i < places.size()) {
        // The distributors of one place, then their orders by number.
        QList<qint64> orders;
        const qint64 place = places.place(i);
        for (; i >= 0 && i < places.size() && places.place(i) == place; i += descending ? -1 : 1)
            orders << source.integers({text(ofDistributor), {places.distributor(i), limit - keys.size()}}, 1);
        if (descending)
            std::sort(orders.begin(), orders.end(), std::greater<qint64>());
        else
            std::sort(orders.begin(), orders.end());
        keys << orders.mid(0, limit - keys.size());
    }
    return keys;
}

// The sort of the orders list when it is read through the indexes or the
// distributors' places; none for another text or field.
std::optional<KeyReader::Sort> indexedSort(const KeyReader::Query &query)
{
    const std::optional<KeyReader::Sort> sort = sortOf(query);
    if (!sort || (!ordersBy(sort->field, false) && !distributorsBy(sort->field)))
        return std::nullopt;
    return sort;
}

} // namespace

std::optional<KeyReader::Query> OrderKeys::reversed(const Query &query) const
{
    const std::optional<Sort> sort = indexedSort(query);
    if (!sort)
        return std::nullopt;
    Query backwards = query;
    backwards.sort = Sort{sort->field, !sort->descending};
    return backwards;
}

qint64 OrderKeys::count(const RowSource &source, const Query &query) const
{
    const std::optional<Sort> sort = indexedSort(query);
    if (!sort)
        return KeyReader::count(source, query);
    // The number the store keeps in ORDER_COUNT with every order added or
    // deleted: one row read at any size of the store.
    const Connection::ChangeStamp stamp = source.changeStamp({QStringLiteral("ORDER_COUNT")});
    if (!m_count || m_count->stamp != stamp) {
        const QList<qint64> n = source.integers({text(sql::OrderKeysCount), {}}, 1);
        m_count = KeptCount{stamp, n.isEmpty() ? 0 : n.first()};
    }
    return m_count->count;
}

QList<qint64> OrderKeys::placesBy(const RowSource &source, const char *distributors) const
{
    // The distributors table alone.
    const Connection::ChangeStamp stamp = source.changeStamp({QStringLiteral("DISTRIBUTOR")});
    if (!m_places || m_places->stamp != stamp || m_places->statement != distributors)
        m_places = KeptPlaces{stamp, distributors, Places::read(source, distributors)};
    return m_places->pairs;
}

QList<qint64> OrderKeys::keys(const RowSource &source, const Query &query, qsizetype limit) const
{
    const std::optional<Sort> sort = sortOf(query);
    if (!sort)
        return KeyReader::keys(source, query, limit);
    if (const char *order = ordersBy(sort->field, sort->descending)) {
        QString query = text(sql::OrderKeysSelect) + QLatin1Char('\n') + text(order);
        QVariantList params;
        if (limit >= 0) {
            query += QLatin1Char('\n') + text(sql::OrderKeysLimit);
            params << QVariant(qint64(limit));
        }
        return source.integers({query, params}, 1);
    }
    if (const char *distributors = distributorsBy(sort->field)) {
        const Places places{placesBy(source, distributors)};
        return limit < 0 ? allByPlace(source, places, sort->descending)
                         : firstByPlace(source, places, sort->descending, limit);
    }
    return KeyReader::keys(source, query, limit);
}

} // namespace tarvo
