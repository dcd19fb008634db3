#pragma once

#include "data/RecordCheck.h"
#include "directories/SortableListForm.h"

namespace tarvo {

class DataSet;
class StoredProc;
class TfmDistributorEdit;
struct DistributorEntry;

// The window "Дистрибьютеры": the distributors list. Add and change go
// through the dialog TfmDistributorEdit and the procedures
// Distributor_Insert and Distributor_Update; an insert or change the store
// refuses is reported and the dialog comes back with what was typed. Delete
// asks first and runs Distributor_Delete; a refusal is reported and the list
// stays as it was. A change or delete of a distributor another program
// changed meanwhile is not written unasked (ui::changeUntilStored,
// ui::removeUnchanged).
//
// The address is passed as its lines, each followed by CR LF; an empty phone
// is stored as "<Нет телефона>", which shows as an empty phone field again.
class TfmDistributorList : public SortableListForm
{
    Q_OBJECT
public:
    // PHONE of a distributor without a phone.
    static constexpr const char *NoPhone = "<Нет телефона>";

    explicit TfmDistributorList(QWidget *parent = nullptr);

    // The dialog "&Добавить" and "&Изменить" open; handed in by the shell
    // before the window is shown.
    void setEditDialog(TfmDistributorEdit *dialog) { m_editDialog = dialog; }

protected:
    void sbAddClick() override;
    void sbChangeClick() override;
    void sbDeleteClick() override;

private:
    TfmDistributorEdit *m_editDialog = nullptr;
    // Fills the first four parameters, shared by insert and update.
    static void setEntryParams(StoredProc *proc, const DistributorEntry &entry);
    // The current row as the list read it: what a change or delete starts from.
    record::Record currentRecord() const;

    DataSet *aqDistributors;
    StoredProc *aspInsert;
    StoredProc *aspUpdate;
    StoredProc *aspDelete;
};

} // namespace tarvo
