#include "data/RowBuffer.h"

#include <QSet>

namespace tarvo {

void RowBuffer::setRows(QList<QVariantList> rows)
{
    m_rows = std::move(rows);
    m_count = 0;
    m_keys.clear();
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

void RowBuffer::setKeys(QList<qint64> keys, int count, int keyColumn)
{
    m_rows.clear();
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
    while (whole && m_keys.size() < count)
        m_keys.append(0);
    touchAll();
}

void RowBuffer::clear()
{
    m_rows.clear();
    m_keys.clear();
    m_count = 0;
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

void RowBuffer::holdUpTo(int row)
{
    if (m_keyed && row >= m_rows.size())
        m_rows.resize(row + 1);
}

QVariantList &RowBuffer::row(int row)
{
    holdUpTo(row);
    return m_rows[row];
}

const QVariantList &RowBuffer::row(int row) const
{
    static const QVariantList notRead;
    if (m_keyed && row >= m_rows.size())
        return notRead;
    return m_rows.at(row);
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
        if (position > 0)
            holdUpTo(position - 1);
        m_keys.insert(position, key);
        ++m_count;
    }
    m_rows.insert(position, std::move(values));
    touchAll();
}

void RowBuffer::remove(int row)
{
    if (m_keyed) {
        m_keys.removeAt(row);
        --m_count;
    }
    if (row < m_rows.size())
        m_rows.removeAt(row);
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
        return int(m_keys.indexOf(wanted));
    }
    ColumnIndex &ci = m_indexes[column];
    if (ci.generation != m_generation) {
        ci.index.build(m_rows, column);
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
