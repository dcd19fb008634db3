#include "data/Collation.h"

#include "data/SqliteHandle.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <cstring>

namespace tarvo::collation {

namespace {

// The Russian alphabetical order without regard to case: letters that differ
// only in case weigh the same, Ё weighs as Е with a mark (so it sorts right
// after the same word with Е).
const QCollator &russian()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// What decides a text's place: its sort key in the alphabet and, where
// the keys tie, its case-folded self (as compare() does).
struct Weights
{
    QCollatorSortKey alphabetical;
    QString folded;
};

int compareWeights(const Weights &a, const Weights &b)
{
    const int alphabetical = a.alphabetical.compare(b.alphabetical);
    if (alphabetical != 0)
        return alphabetical;
    return a.folded.compare(b.folded, Qt::CaseSensitive);
}

Weights weightsOf(const QString &text)
{
    return {russian().sortKey(text), text.toCaseFolded()};
}

// The weights of the texts the store compared last, by their UTF-8 bytes:
// a sort of n texts compares each about log2 n times, and making a text's
// key once costs less than one full comparison. Dropped as a whole when
// full.
class WeightsCache
{
public:
    // Room for two more texts: the weights of one stay valid while the
    // other's are made.
    void makeRoom()
    {
        if (m_weights.size() + 2 > MaxTexts)
            m_weights.clear();
    }
    const Weights &of(const void *text, int length)
    {
        const std::string_view bytes(static_cast<const char *>(text), size_t(std::max(length, 0)));
        const auto found = m_weights.find(bytes);
        if (found != m_weights.end())
            return found->second;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        return m_weights.emplace(std::string(bytes), weightsOf(decoded)).first->second;
    }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t MaxTexts = 16384;
    std::unordered_map<std::string, Weights, Hash, std::equal_to<>> m_weights;
};

// The store's comparison callback: both texts come as UTF-8 of the given
// byte lengths, without a terminating zero.
int compareUtf8(void *, int length1, const void *text1, int length2, const void *text2)
{
    try {
        thread_local WeightsCache cache;
        cache.makeRoom();
        const Weights &first = cache.of(text1, length1);
        const Weights &second = cache.of(text2, length2);
        return compareWeights(first, second);
    } catch (...) {
        // No exception may cross the store's C code: fall back to the
        // byte order, which is still a consistent order.
        const int common = std::min(length1, length2);
        const int byBytes = common > 0 ? std::memcmp(text1, text2, size_t(common)) : 0;
        return byBytes != 0 ? byBytes : length1 - length2;
    }
}

} // namespace

int compare(QStringView a, QStringView b)
{
    const int alphabetical = russian().compare(a, b);
    if (alphabetical != 0)
        return alphabetical;
    // Texts the alphabet cannot tell apart but that differ in more than case
    // (a character the order ignores): the case-folded texts decide, so that
    // only texts differing in case alone are equal and the order is total.
    return a.toString().toCaseFolded().compare(b.toString().toCaseFolded(), Qt::CaseSensitive);
}

QList<int> places(const QStringList &texts)
{
    std::vector<Weights> weights;
    weights.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        weights.push_back(weightsOf(t));
    const auto order = [&](qsizetype a, qsizetype b) { return compareWeights(weights[size_t(a)], weights[size_t(b)]); };
    std::vector<qsizetype> byOrder(size_t(texts.size()));
    for (size_t i = 0; i < byOrder.size(); ++i)
        byOrder[i] = qsizetype(i);
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](qsizetype a, qsizetype b) { return order(a, b) < 0; });
    QList<int> out(texts.size());
    int place = 0;
    for (size_t i = 0; i < byOrder.size(); ++i) {
        if (i == 0 || order(byOrder[i - 1], byOrder[i]) != 0)
            ++place;
        out[byOrder[i]] = place;
    }
    return out;
}

bool install(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    sqlite3 *connection = sqliteHandle(db);
    if (!connection)
        return false;
    // The store keeps its text as UTF-8: a comparison for that encoding
    // replaces SQLite's own NOCASE on this connection.
    return sqlite3_create_collation_v2(connection, Name, SQLITE_UTF8, nullptr, compareUtf8, nullptr)
           == SQLITE_OK;
}

} // namespace tarvo::collation
