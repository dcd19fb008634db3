#include "data/RowBuffer.h"

namespace tarvo {

void RowBuffer::setRows(QList<QVariantList> rows)
{
    m_rows = std::move(rows);
    m_keys.clear();
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

void RowBuffer::setKeys(QList<qint64> keys, int keyColumn)
{
    m_rows = QList<QVariantList>(keys.size());
    m_keys = std::move(keys);
    m_keyed = true;
    m_keyColumn = keyColumn;
    touchAll();
}

void RowBuffer::clear()
{
    m_rows.clear();
    m_keys.clear();
    m_keyed = false;
    m_keyColumn = -1;
    touchAll();
}

void RowBuffer::setField(int row, int column, QVariant value)
{
    m_rows[row][column] = std::move(value);
    touch(column);
}

void RowBuffer::place(int row, QVariantList values)
{
    m_rows[row] = std::move(values);
    // The key of a keyed row stays the one listed; the other columns change.
    const ColumnIndex keyIndex = m_keyed ? m_indexes.value(m_keyColumn) : ColumnIndex();
    touchAll();
    if (m_keyed && keyIndex.generation != 0)
        m_indexes.insert(m_keyColumn, ColumnIndex{m_generation, keyIndex.index});
}

void RowBuffer::insert(int position, QVariantList values, qint64 key)
{
    m_rows.insert(position, std::move(values));
    if (m_keyed)
        m_keys.insert(position, key);
    touchAll();
}

void RowBuffer::remove(int row)
{
    m_rows.removeAt(row);
    if (m_keyed)
        m_keys.removeAt(row);
    touchAll();
}

QList<int> RowBuffer::unreadPage(int row, int pageSize) const
{
    QList<int> out;
    if (!m_keyed || row < 0 || row >= m_rows.size())
        return out;
    const int first = row - row % pageSize;
    const int end = std::min<int>(first + pageSize, int(m_rows.size()));
    for (int r = first; r < end; ++r) {
        if (m_rows.at(r).isEmpty())
            out << r;
    }
    return out;
}

int RowBuffer::find(int column, const QVariant &value) const
{
    ColumnIndex &ci = m_indexes[column];
    if (ci.generation != m_generation) {
        if (m_keyed && column == m_keyColumn)
            ci.index.buildKeys(m_keys);
        else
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
