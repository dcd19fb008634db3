#include "data/RowBuffer.h"

#include <QSet>

namespace tarvo {

void RowBuffer::setRows(QList<QVariantList> rows)
{
    m_rows = std::move(rows);
    m_read.clear();
    m_tail.clear();
    m_count = 0;
    m_keys.clear();
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

void RowBuffer::setKeys(QList<qint64> keys, int count, int keyColumn)
{
    m_rows.clear();
    m_read.clear();
    m_tail.clear();
    m_count = int(std::max<qsizetype>(count, keys.size()));
    m_keys = std::move(keys);
    m_keyed = true;
    m_keyColumn = keyColumn;
    touchAll();
}

void RowBuffer::completeKeys(const QList<qint64> &all)
{
    extendKeys(all, true);
}

void RowBuffer::extendKeys(const QList<qint64> &first, bool whole)
{
    const QList<qint64> &all = first;
    if (!m_keyed || hasAllKeys())
        return;
    const qsizetype count = m_count;
    m_keys.reserve(count);
    // The list as opened is the start of the whole one unless the store
    // changed in between: then the keys known are left out of the rest.
    qsizetype from = m_keys.size();
    bool sameStart = all.size() >= from;
    for (qsizetype i = 0; sameStart && i < from; ++i)
        sameStart = all.at(i) == m_keys.at(i);
    if (sameStart) {
        for (qsizetype i = from; i < all.size() && m_keys.size() < count; ++i)
            m_keys.append(all.at(i));
    } else {
        const QSet<qint64> known(m_keys.cbegin(), m_keys.cend());
        for (qsizetype i = 0; i < all.size() && m_keys.size() < count; ++i) {
            if (!known.contains(all.at(i)))
                m_keys.append(all.at(i));
        }
    }
    if (whole) {
        // The whole list as read: the tail read before is part of it.
        m_tail.clear();
        while (m_keys.size() < count)
            m_keys.append(0);
    } else {
        joinTail();
    }
    // The rows read stay where they are: no search index goes stale (the
    // key column is searched in the keys themselves).
}

void RowBuffer::setTailKeys(QList<qint64> last)
{
    if (!m_keyed || hasAllKeys() || last.size() <= m_tail.size())
        return;
    m_tail = std::move(last);
    if (m_tail.size() > m_count)
        m_tail.remove(0, m_tail.size() - m_count);
    joinTail();
}

void RowBuffer::joinTail()
{
    if (m_tail.isEmpty())
        return;
    const qsizetype tailStart = m_count - m_tail.size();
    if (m_keys.size() < tailStart)
        return;
    for (qsizetype i = m_keys.size() - tailStart; i < m_tail.size(); ++i)
        m_keys.append(m_tail.at(i));
    m_tail.clear();
}

int RowBuffer::knownRowOf(qint64 key) const
{
    const qsizetype first = m_keys.indexOf(key);
    if (first >= 0)
        return int(first);
    const qsizetype last = m_tail.indexOf(key);
    return last < 0 ? -1 : int(m_count - m_tail.size() + last);
}

void RowBuffer::clear()
{
    m_rows.clear();
    m_read.clear();
    m_tail.clear();
    m_keys.clear();
    m_count = 0;
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

bool RowBuffer::isLoaded(int row) const
{
    if (!m_keyed)
        return true;
    const auto it = m_read.find(row);
    return it != m_read.end() && !it->second.isEmpty();
}

QVariantList &RowBuffer::row(int row)
{
    return m_keyed ? m_read[row] : m_rows[row];
}

const QVariantList &RowBuffer::row(int row) const
{
    static const QVariantList notRead;
    if (!m_keyed)
        return m_rows.at(row);
    const auto it = m_read.find(row);
    return it == m_read.end() ? notRead : it->second;
}

void RowBuffer::shiftRead(int from, int by)
{
    // Moved from the end when rows move down, from the start when up, so
    // that no number is taken twice on the way.
    std::map<int, QVariantList> moved;
    for (auto it = m_read.lower_bound(from); it != m_read.end();) {
        moved.emplace(it->first + by, std::move(it->second));
        it = m_read.erase(it);
    }
    m_read.merge(moved);
}

void RowBuffer::setField(int row, int column, QVariant value)
{
    this->row(row)[column] = std::move(value);
    touch(column);
}

void RowBuffer::place(int row, QVariantList values)
{
    this->row(row) = std::move(values);
    touchAll();
}

void RowBuffer::insert(int position, QVariantList values, qint64 key)
{
    if (m_keyed) {
        m_keys.insert(position, key);
        ++m_count;
        shiftRead(position, 1);
        m_read[position] = std::move(values);
    } else {
        m_rows.insert(position, std::move(values));
    }
    touchAll();
}

void RowBuffer::remove(int row)
{
    if (m_keyed) {
        m_keys.removeAt(row);
        --m_count;
        m_read.erase(row);
        shiftRead(row + 1, -1);
    } else {
        m_rows.removeAt(row);
    }
    touchAll();
}

QList<int> RowBuffer::unreadPage(int row, int pageSize) const
{
    QList<int> out;
    if (!m_keyed || row < 0 || row >= m_count)
        return out;
    const int first = row - row % pageSize;
    const int end = std::min<int>(first + pageSize, m_count);
    for (int r = first; r < end; ++r) {
        if (!isLoaded(r))
            out << r;
    }
    return out;
}

int RowBuffer::find(int column, const QVariant &value) const
{
    if (m_keyed && column == m_keyColumn) {
        // The keys scanned: a keyed list may list a million of them, and an
        // index of them would take many times the memory of the list.
        const RowIndex::Key key = RowIndex::keyOf(value);
        qint64 wanted = key.integer;
        if (key.kind == RowIndex::Key::Real) {
            if (key.real != double(qint64(key.real)))
                return -1;
            wanted = qint64(key.real);
        } else if (key.kind != RowIndex::Key::Integer) {
            return -1;
        }
        return knownRowOf(wanted);
    }
    ColumnIndex &ci = m_indexes[column];
    if (ci.generation != m_generation) {
        if (m_keyed) {
            // Every row is read before another column than the key is
            // searched (the caller's part).
            QList<QVariantList> all(m_count);
            for (const auto &[r, values] : m_read)
                all[r] = values;
            ci.index.build(all, column);
        } else {
            ci.index.build(m_rows, column);
        }
        ci.generation = m_generation;
    }
    return ci.index.find(value);
}

void RowBuffer::touchAll()
{
    ++m_generation;
}

void RowBuffer::touch(int column)
{
    m_indexes.remove(column);
}

} // namespace tarvo
