// The list reading one record again: by its key, put in place, added or
// dropped as the store now holds it.

#include "data/RecordList.h"

#include "data/DataError.h"
#include "data/KeyedPages.h"
#include "data/RowIndex.h"
#include "data/StoreValue.h"

namespace tarvo {

// ---------------------------------------------------------------- keyed re-read

int RecordList::requireKeyIndex() const
{
    const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
    if (key < 0)
        throw DataError(QStringLiteral("У набора данных «%1» нет ключевого поля.").arg(objectName()));
    return key;
}

bool RecordList::rereadRow(int rowIndex)
{
    const int key = requireKeyIndex();
    const QVariant keyValue = valueAt(rowIndex, key);
    if (!keyValue.isValid() || keyValue.isNull())
        return false;
    QList<QVariantList> found = readRecord(keyValue);
    if (found.isEmpty())
        return false;
    QVariantList row = m_rows.row(rowIndex);
    const QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = fresh[i];
    }
    m_rows.place(rowIndex, std::move(row));
    recalc(rowIndex);
    return true;
}

int RecordList::refreshRecord(const QVariant &key)
{
    requireActive();
    const int keyIndex = requireKeyIndex();
    if (isEditing())
        finishEdit();
    QList<QVariantList> found = readRecord(key);
    // The current record (a line posted for it) is found without a search.
    int r = -1;
    if (m_row >= 0 && RowIndex::keyOf(valueAt(m_row, keyIndex))
                          == RowIndex::keyOf(storevalue::convert(key, m_fields[keyIndex].type)))
        r = m_row;
    else
        r = findRowInColumn(keyIndex, storevalue::convert(key, m_fields[keyIndex].type));
    if (found.isEmpty()) {
        if (r >= 0)
            dropRow(r, false);
        return -1;
    }
    if (r < 0) {
        // A record new to the list goes to its end.
        r = int(m_rows.size());
        Q_EMIT aboutToInsertRow(r);
        const qint64 newKey = found.first().value(keyIndex).toLongLong();
        m_rows.insert(r, std::move(found.first()), newKey);
        try {
            recalc(r);
        } catch (...) {
            Q_EMIT rowInserted(r);
            throw;
        }
        Q_EMIT rowInserted(r);
        if (m_row < 0) {
            m_row = r;
            m_bof = m_eof = false;
            Q_EMIT currentRowChanged(m_row);
            Q_EMIT afterScroll();
            rereadDetails();
        }
        return r;
    }
    if (!m_rows.isLoaded(r)) {
        // Not read yet: read with its page when it is asked for.
        return r;
    }
    QVariantList row = m_rows.row(r);
    QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = std::move(fresh[i]);
    }
    m_rows.place(r, std::move(row));
    recalc(r);
    Q_EMIT rowChanged(r);
    if (r == m_row)
        rereadDetails();
    return r;
}

void RecordList::refreshCurrentRecord()
{
    requireActive();
    if (isEditing())
        finishEdit();
    requireRow();
    refreshRecord(valueAt(m_row, requireKeyIndex()));
}

void RecordList::dropRow(int rowIndex, bool deleted)
{
    // The rows after it move up: their keys must be listed.
    listAllKeys();
    const bool wasCurrent = rowIndex == m_row;
    const bool shifted = rowIndex < m_row;
    Q_EMIT aboutToRemoveRow(rowIndex);
    m_rows.remove(rowIndex);
    if (wasCurrent)
        m_row = m_rows.isEmpty() ? -1 : qMin(rowIndex, int(m_rows.size()) - 1);
    else if (shifted)
        --m_row;
    m_eof = m_rows.isEmpty();
    Q_EMIT rowRemoved(rowIndex);
    if (wasCurrent || shifted)
        Q_EMIT currentRowChanged(m_row);
    if (deleted)
        Q_EMIT afterDelete();
    if (wasCurrent) {
        if (m_row >= 0)
            Q_EMIT afterScroll();
        rereadDetails();
    }
}

} // namespace tarvo
