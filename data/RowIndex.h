#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo {

// A key-to-row map over one column of a data set's rows: the first row that
// holds each value. Values compare as the store compares them: numbers by
// value whatever their width (2 equals 2.0), texts exactly, null with null.
// Money, dates and booleans are compared in their store form (see
// storevalue::toStore), so callers pass values through it first.
class RowIndex
{
public:
    // Indexes `column` of `rows` (values in store form or plain ints/texts).
    void build(const QList<QVariantList> &rows, int column);
    void clear();
    // The first row whose value equals `value`; -1 when there is none.
    int find(const QVariant &value) const;
    qsizetype size() const { return m_rows.size(); }

    // The normalised form of a value used as the map's key.
    struct Key
    {
        enum Kind : quint8 { Null, Integer, Real, Text } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QString text;
        bool operator==(const Key &o) const
        {
            return kind == o.kind && integer == o.integer && real == o.real && text == o.text;
        }
    };
    static Key keyOf(const QVariant &value);

private:
    QHash<Key, int> m_rows;
};

size_t qHash(const RowIndex::Key &key, size_t seed = 0) noexcept;

} // namespace tarvo
