#include "data/Collation.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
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

// A text of the store decoded into `buffer` (UTF-16 is never longer, in
// code units, than the UTF-8 it comes from); the store calls the comparison
// once per pair of rows, so the decoding allocates nothing for short texts.
QStringView decoded(const void *text, int length, QVarLengthArray<QChar, 256> &buffer)
{
    buffer.resize(std::max(length, 0));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = decoder.appendToBuffer(buffer.data(),
                                              QByteArrayView(static_cast<const char *>(text), std::max(length, 0)));
    return QStringView(buffer.data(), end - buffer.data());
}

// The store's comparison callback: both texts come as UTF-8 of the given
// byte lengths, without a terminating zero.
int compareUtf8(void *, int length1, const void *text1, int length2, const void *text2)
{
    try {
        QVarLengthArray<QChar, 256> first;
        QVarLengthArray<QChar, 256> second;
        return compare(decoded(text1, length1, first), decoded(text2, length2, second));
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
    // The alphabet's sort key and the case-folded text decide as compare()
    // does: the first as bytes, the second only where the first ties.
    struct Key
    {
        QCollatorSortKey alphabetical;
        QString folded;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        keys.push_back({russian().sortKey(t), t.toCaseFolded()});
    const auto order = [&](qsizetype a, qsizetype b) {
        const int alphabetical = keys[size_t(a)].alphabetical.compare(keys[size_t(b)].alphabetical);
        if (alphabetical != 0)
            return alphabetical;
        return keys[size_t(a)].folded.compare(keys[size_t(b)].folded, Qt::CaseSensitive);
    };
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
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return false;
    // The store keeps its text as UTF-8: a comparison for that encoding
    // replaces SQLite's own NOCASE on this connection.
    return sqlite3_create_collation_v2(connection, Name, SQLITE_UTF8, nullptr, compareUtf8, nullptr)
           == SQLITE_OK;
}

} // namespace tarvo::collation
