#pragma once

#include "data/RecordCheck.h"
#include "directories/SortableListForm.h"

#include <optional>

namespace tarvo {

class DataSet;
class StoredProc;
class TfmGoodEdit;

// The window "Товары": the goods list. Add and change go through the dialog
// TfmGoodEdit and the procedures Good_Insert and Good_Update; a change or
// insert the store refuses is reported and the dialog comes back with what
// was typed. Delete asks first and runs Good_Delete; a good that order lines
// still use is answered with "Нельзя удалить  запись т.к. есть подчиненные",
// any other failure with the store's own message. A change or delete of a
// good another program changed meanwhile is not written unasked
// (ui::changeUntilStored, ui::removeUnchanged).
class TfmGoodsList : public SortableListForm
{
    Q_OBJECT
public:
    explicit TfmGoodsList(QWidget *parent = nullptr);

    // The dialog "&Добавить" and "&Изменить" open; handed in by the shell
    // before the window is shown.
    void setEditDialog(TfmGoodEdit *dialog) { m_editDialog = dialog; }

protected:
    void sbAddClick() override;
    void sbChangeClick() override;
    void sbDeleteClick() override;

private:
    TfmGoodEdit *m_editDialog = nullptr;
    // Whether order lines refer to the good; nullopt when the store cannot tell.
    std::optional<bool> goodInUse(int idGood);
    // The current row as the list read it: what a change or delete starts from.
    record::Record currentRecord() const;

    DataSet *aqGoods;
    DataSet *aqGoodLines;
    StoredProc *aspInsert;
    StoredProc *aspUpdate;
    StoredProc *aspDelete;
};

} // namespace tarvo
