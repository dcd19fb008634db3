#pragma once

#include "data/RowIndex.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <map>

namespace tarvo {

// The rows a data set holds, with their search indexes. A full buffer holds
// every row. A keyed buffer has its exact number of rows and holds the list
// of keys in the order in effect, and a row only once it was read (a page at
// a time); a row not read yet is empty. Its list of keys may be its first
// part only (a long list is read whole when a row past it is asked for):
// the caller completes it (completeKeys) before it asks for a key past it,
// searches the key column, or adds or removes a row.
//
// A keyed buffer holds the rows read only, by their number, so that opening
// a long list costs no more than its first page and its memory follows the
// rows read, not the length of the list.
//
// Search indexes map a column's values to the first row holding them. Each
// is built at the first search after its column changed: setting one field
// makes that column's index stale only, adding, removing or replacing rows
// all of them. The key column of a keyed buffer is searched in its list of
// keys, without an index.
class RowBuffer
{
public:
    void setRows(QList<QVariantList> rows);
    // `count` rows, of which `keys` are the first ones' keys (all of them
    // when there are `count`).
    void setKeys(QList<qint64> keys, int count, int keyColumn);
    // The whole list of keys, in the order in effect, given after the first
    // part: the keys known keep their places, the rest follow in the list's
    // order without those known, up to the row count. Places the list does
    // not fill (records gone since the count was taken) keep the key 0: no
    // record has it, so their rows read empty.
    void completeKeys(const QList<qint64> &all);
    // A longer first part of the list of keys (`whole`: the whole list, as
    // completeKeys): the keys known keep their places and the list grows
    // with the next ones, up to the row count.
    void extendKeys(const QList<qint64> &first, bool whole);
    void clear();

    int size() const { return m_keyed ? m_count : int(m_rows.size()); }
    bool isEmpty() const { return size() == 0; }
    bool isKeyed() const { return m_keyed; }
    int keyColumn() const { return m_keyColumn; }
    bool isLoaded(int row) const;
    // The key of a row of a keyed buffer, read or not (a row whose key is
    // known: hasKeyAt()).
    qint64 keyAt(int row) const
    {
        return row < m_keys.size() ? m_keys.at(row) : m_tail.at(row - (m_count - m_tail.size()));
    }
    bool hasKeyAt(int row) const
    {
        return row >= 0 && (row < m_keys.size() || (row >= m_count - m_tail.size() && row < m_count));
    }
    // The keys of the first part of the list (the tail's not counted).
    int knownKeys() const { return int(m_keys.size()); }
    int tailKeys() const { return int(m_tail.size()); }
    // The row of a key among those known, -1 when none (a linear search).
    int knownRowOf(qint64 key) const;
    bool hasAllKeys() const { return !m_keyed || m_keys.size() == m_count; }
    // The keys of the last `last.size()` rows, read before those between
    // (a jump to the end of a long list); a longer tail replaces a shorter
    // one. Once the first part reaches them, they continue it.
    void setTailKeys(QList<qint64> last);

    // A row read (the caller makes sure it is); a row of a keyed buffer not
    // read yet is empty.
    QVariantList &row(int row);
    const QVariantList &row(int row) const;
    // One field changed: only its column's index goes stale.
    void setField(int row, int column, QVariant value);
    // A read row put in place (a page read, a record read again).
    void place(int row, QVariantList values);

    // Rows added or removed; a keyed buffer takes the row's key with it.
    void insert(int position, QVariantList values, qint64 key = 0);
    void remove(int row);

    // The rows of the page around `row` that are not read yet, page-aligned.
    QList<int> unreadPage(int row, int pageSize) const;

    // The first row whose `column` holds `value` (in store form), -1 when
    // none. In a keyed buffer only the key column can be searched without
    // every row read; the caller reads them first for other columns.
    int find(int column, const QVariant &value) const;
    // Every index goes stale (the caller changed rows in place).
    void touchAll();
    void touch(int column);

private:
    // Keyed: the rows from `from` on move by `by` (a row added or removed).
    void shiftRead(int from, int by);
    // The first part reached the tail: the tail continues it.
    void joinTail();

    QList<QVariantList> m_rows;   // a full buffer's rows
    std::map<int, QVariantList> m_read;   // a keyed buffer's rows read, by number
    QList<qint64> m_keys;
    QList<qint64> m_tail;   // the keys of the last rows, when read before those between
    int m_count = 0; // keyed: the number of rows
    bool m_keyed = false;
    int m_keyColumn = -1;

    quint64 m_generation = 1;
    struct ColumnIndex
    {
        quint64 generation = 0;
        RowIndex index;
    };
    mutable QHash<int, ColumnIndex> m_indexes;
};

} // namespace tarvo
