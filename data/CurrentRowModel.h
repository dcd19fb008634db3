#pragma once

#include <QAbstractTableModel>

namespace tarvo {

// A table model with a current row, the row a data set stands on. Grids keep
// their current index in step with it both ways: a click moves the row, a
// move of the row moves the grid's selection.
//
// A model that edits rows also tells the grid the editing state of the
// current row. Its overrides that Qt calls (setData, insertRows, removeRows)
// never throw: a refused operation returns false and reports the store's
// message through failed().
class CurrentRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum class RowState { Browse, Edit, Insert };

    // -1 when there is no row.
    virtual int currentRow() const = 0;
    // Moves the current row; emits currentRowChanged when it moved. Errors of
    // the move (a refused post of a pending change) are thrown.
    virtual void setCurrentRow(int row) = 0;

    // The editing state of the current row; Browse for models that do not edit.
    virtual RowState rowState() const { return RowState::Browse; }
    // The current row is new and nothing has been entered into it yet.
    virtual bool isNewRowUntouched() const { return false; }
    // Drops the current row when it is new and untouched; true when it did.
    virtual bool dropUntouchedNewRow() { return false; }
    // Before a move by position (Ctrl+End, PgDn): the rows are brought in
    // line with the store, so that the move lands where the store says.
    // Never throws: a refusal is reported through failed().
    virtual void renewBeforeMove() {}

Q_SIGNALS:
    void currentRowChanged(int row);
    // The editing state of the current row changed.
    void rowStateChanged();
    // An operation asked of the model was refused; `message` is the store's
    // (or the layer's) own text, for the error box.
    void failed(const QString &message);
};

// Roles the data models answer besides the standard ones.
enum DataRole {
    // The field's value as a QVariant of its type (Money, DateTime, bool,
    // int, double, QString); invalid when null.
    ValueRole = Qt::UserRole + 1,
    // int(FieldType) of the column's field.
    FieldTypeRole,
    // Looked-up columns: the key the row's value is looked up by. Setting it
    // chooses the looked-up row by its key, never by the shown text.
    LookupKeyRole,
};

} // namespace tarvo
