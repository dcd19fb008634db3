#include "ui/LookupComboBox.h"

#include "data/DataSetModel.h"
#include "data/StoreValue.h"

namespace tarvo::ui {

namespace {
constexpr int ShownColumn = 0;
constexpr int KeyColumn = 1;
} // namespace

LookupComboBox::LookupComboBox(RecordList *lookup, const QString &resultField, const QString &keyField,
                               QWidget *parent)
    : QComboBox(parent)
    , m_rows(new DataSetModel(lookup, this))
{
    // The rows are read from the data set itself: no copy, its own order.
    m_rows->setFields({resultField, keyField});
    setModel(m_rows);
    setModelColumn(ShownColumn);
    setEditable(false);
    setMaxVisibleItems(8);
    // A list dropping down under the field with that many rows, also in
    // styles whose choices pop up over the field instead.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

QVariant LookupComboBox::keyAt(int row) const
{
    if (row < 0 || row >= m_rows->rowCount())
        return QVariant();
    return m_rows->index(row, KeyColumn).data(ValueRole);
}

QVariant LookupComboBox::currentKey() const
{
    return keyAt(currentIndex());
}

void LookupComboBox::setCurrentKey(const QVariant &key)
{
    if (key.isValid() && !key.isNull()) {
        const QVariant wanted = storevalue::toStore(key);
        for (int r = 0; r < m_rows->rowCount(); ++r) {
            if (storevalue::toStore(keyAt(r)) == wanted) {
                setCurrentIndex(r);
                return;
            }
        }
    }
    setCurrentIndex(-1);
}

} // namespace tarvo::ui
