#pragma once

#include <QComboBox>
#include <QVariant>

namespace tarvo {
class RecordList;
class DataSetModel;
} // namespace tarvo

namespace tarvo::ui {

// The drop-down choice of a looked-up field: the rows of the lookup data set
// in that data set's own order, each shown by its result field. Typing a few
// letters jumps to the first row whose text starts with them. The choice is
// a row, handed over by its key: two rows with the same text stay two
// choices.
class LookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    LookupComboBox(RecordList *lookup, const QString &resultField, const QString &keyField,
                   QWidget *parent = nullptr);

    // The chosen row's key; invalid when nothing is chosen.
    QVariant currentKey() const;
    // Chooses the row with this key; nothing is chosen when no row has it.
    void setCurrentKey(const QVariant &key);
    // The key of a row of the list.
    QVariant keyAt(int row) const;

private:
    DataSetModel *m_rows;
};

} // namespace tarvo::ui
