#pragma once

#include "data/RecordList.h"

namespace tarvo {

// A list whose rows are edited in place: with an update table, rows are
// edited, inserted and deleted, and each post goes to that table at once,
// refused when another program changed the record since it was read (the
// typed values stay). What dialogs and line edits write through. A list of
// keyed pages is read only: editing it is refused.
//
// Errors of the store and of the layer are thrown as DataError.
class DataSet : public RecordList
{
    Q_OBJECT
public:
    using RecordList::RecordList;

    // Makes the data set updatable: posts go to `table`, rows are identified
    // by `keyField`, assigned by the store on insert.
    void setUpdateTable(const QString &table, const QString &keyField);
    bool isUpdatable() const { return !m_updateTable.isEmpty(); }

    void edit();
    // A new row in front of the current one.
    void insert();
    // A new row at the end.
    void append();
    // Writes the row being edited or inserted. An update or delete reaches
    // exactly one row of the update table: one that would reach several
    // (identical rows of a table without a key) is refused and changes nothing.
    // An update of a row another program changed or deleted since it was
    // read is refused with record::Conflict and writes nothing; the typed
    // values stay, the stored ones become the row's former values (cancel()
    // shows them, posting again writes over them).
    void post();
    void cancel();
    // Deletes the current row from the store and the list. A row another
    // program changed since it was read is not deleted: it is read again and
    // record::Conflict thrown.
    void remove();

    // Called when edit() fails; the error is thrown afterwards.
    void setEditErrorHandler(std::function<void(DataSet &, const DataError &)> handler);

protected:
    void finishEdit() override { post(); }
    void dropEdit() override { cancel(); }

private:
    void newRow(int position);
    void requireUpdatable() const;
    // What the store holds now becomes the row's former values after a
    // refused update, the typed values staying; throws the conflict.
    [[noreturn]] void refuseUpdate(int keyIndex);
    // The fields another program changed, with their stored values, for the
    // refusal's message.
    QString changesText(const QList<int> &changed) const;

    std::function<void(DataSet &, const DataError &)> m_editErrorHandler;
    QString m_updateTable;
    // The row's values when its editing began: what an update expects the
    // store to hold still.
    QVariantList m_savedRow;
};

} // namespace tarvo
