/*
 * Turns column values into normalised keys and keeps a hash from each key to the first row holding
 * it, so find is a single lookup. keyOf passes the value through storevalue::toStore and sorts it
 * into null, integer, real or text. qHash hashes only the part that the key's kind uses. build
 * replaces the whole map, so it must run again after the rows change.
 */
#include "data/RowIndex.h"

#include "data/StoreValue.h"

#include <cmath>
#include <limits>

namespace tarvo {

RowIndex::Key RowIndex::keyOf(const QVariant &value)
{
    const QVariant v = storevalue::toStore(value);
    Key k;
    if (!v.isValid() || v.isNull())
        return k;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        k.kind = Key::Integer;
        k.integer = v.toLongLong();
        return k;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Values above the qint64 maximum would not fit in toLongLong, so they are keyed as reals
        // instead.
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
            k.kind = Key::Integer;
            k.integer = v.toLongLong();
        } else {
            k.kind = Key::Real;
            k.real = v.toDouble();
        }
        return k;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole double equals the integer of the same value.
        const double d = v.toDouble();
        // Example: 3.0 becomes Integer 3 and so equals the int 3, while 2.5, NaN and infinities
        // stay Real. The 9.2e18 bound keeps the cast to qint64 in range.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
            k.kind = Key::Integer;
            k.integer = qint64(d);
        } else {
            k.kind = Key::Real;
            k.real = d;
        }
        return k;
    }
    // Any type not listed above is keyed by its text.
    default:
        k.kind = Key::Text;
        k.text = v.toString();
        return k;
    }
}

size_t qHash(const RowIndex::Key &key, size_t seed) noexcept
{
    switch (key.kind) {
    case RowIndex::Key::Null:
        return ::qHash(0, seed);
    case RowIndex::Key::Integer:
        return ::qHash(key.integer, seed);
    case RowIndex::Key::Real:
        return ::qHash(key.real, seed);
    case RowIndex::Key::Text:
        return ::qHash(key.text, seed);
    }
    return seed;
}

void RowIndex::build(const QList<QVariantList> &rows, int column)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    // Backwards, so that the first row of a repeated value is the one kept.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        m_rows.insert(keyOf(rows[i].value(column)), int(i));
}

void RowIndex::clear()
{
    m_rows.clear();
}

int RowIndex::find(const QVariant &value) const
{
    return m_rows.value(keyOf(value), -1);
}

} // namespace tarvo
