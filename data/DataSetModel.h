#pragma once

#include "data/CurrentRowModel.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo {

class DataSet;
class RecordList;
struct FieldDef;

// An item model over a list of records for the grids: one row per record,
// one column per chosen field. The model's current row is the list's current
// row. Display text follows the field's display format; boolean fields also
// answer Qt::CheckStateRole. Editable only when switched on and the list is
// a data set that is updatable; an edit puts the record into editing first, and an edit that
// changes nothing leaves the record as it was.
//
// Rows are added and removed through the data set: insertRows at the end
// appends a record, elsewhere inserts one in front of that row; removeRows
// deletes the record from the store. A new record stays "untouched" until a
// value is entered into it (DataSet::isModified); moving away from an
// untouched new record drops it instead of posting an empty record.
//
// data never throws (a text its format cannot show shows unformatted and is
// reported through failed() after the drawing). setData, insertRows and
// removeRows never throw: a refusal returns false,
// keeps the data set where it was and reports the message through failed().
class DataSetModel : public CurrentRowModel
{
    Q_OBJECT
public:
    explicit DataSetModel(RecordList *dataSet, QObject *parent = nullptr);

    RecordList *dataSet() const { return m_dataSet; }
    // The fields shown, in column order; empty: every field of the data set.
    void setFields(const QStringList &fields);
    QString fieldName(int column) const;
    int columnOf(const QString &field) const;
    // The definition of a column's field; null when the data set lacks it.
    const FieldDef *fieldDefAt(int column) const;
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // Text shown instead of a cell's value where the window has none to
    // show (an amount that cannot be computed); nullopt: the value's text.
    using CellText = std::function<std::optional<QString>(int row, int column)>;
    void setCellText(CellText cellText);

    // The row's values are read already (a data set of keyed pages reads a
    // row with its page when its values are first asked for).
    bool isRowLoaded(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A column's title: the field's name unless one was set (a grid sets the
    // title it shows, which assistive technology reads).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // One row at a time.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    int currentRow() const override;
    // Moves the data set (an untouched new record is dropped first); errors
    // of the move (a refused post) are thrown. Ignored while the data set is
    // itself adding, removing or re-reading rows.
    void setCurrentRow(int row) override;

    RowState rowState() const override;
    bool isNewRowUntouched() const override;
    bool dropUntouchedNewRow() override;
    // The data set renews itself when another commit made it stale.
    void renewBeforeMove() override;

private:
    int fieldIndexOf(int column) const;
    // A cell's text for DisplayRole; never throws.
    QString displayText(int row, int field) const;
    // Runs an operation Qt asked for; a refusal is reported, never thrown.
    bool attempt(const std::function<void()> &operation);

    RecordList *m_dataSet;
    // The same list when it is a data set, whose rows may be edited; null
    // for a list that is only read.
    DataSet *m_edits;
    QStringList m_fields;
    QHash<int, QString> m_titles;   // by column, set through setHeaderData
    CellText m_cellText;
    bool m_editable = false;
    bool m_changingRows = false;    // the data set is adding, removing or re-reading rows
    // The data set's field of each column, Unknown until first asked for.
    static constexpr int Unknown = -2;
    mutable QList<int> m_fieldOf;
    mutable QSet<int> m_toldUnformatted;   // fields whose text failed, told since the last reading
};

} // namespace tarvo
