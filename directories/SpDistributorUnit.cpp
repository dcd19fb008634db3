/*
 * Builds the distributors list on SortableListForm and supplies its three commands.
 * distributorsLayout fixes the window, the query and five columns, and the constructor adds
 * insert, update and delete procedures whose parameters are filled by position. Add runs the edit
 * dialog through editUntilStored. Change and delete first make sure the row still exists, then
 * pass currentRecord to ui::changeUntilStored or ui::removeUnchanged, which compare it with the
 * store, and finish with the re-read that fits the result. A missing phone is written as NoPhone
 * and read back as empty.
 */
#include "directories/SpDistributorUnit.h"

#include "data/DataSet.h"
#include "data/StoredProc.h"
#include "directories/AddressBox.h"
#include "directories/DirectoriesFields.h"
#include "directories/DirectoriesSql.h"
#include "directories/DistrbutorEditUnit.h"
#include "ui/GuardedSave.h"
#include "ui/MessageBoxes.h"
#include "ui/Required.h"

namespace tarvo {

using namespace fields::directories;

namespace {

// Only Birthday needs a field definition here, a DateTime shown as a short date. Its width of 0
// makes the base size that column from displayChars and its title.
SortableListForm::Layout distributorsLayout()
{
    SortableListForm::Layout l;
    l.objectName = QStringLiteral("fmDistributorList");
    l.caption = QStringLiteral("Дистрибьютеры");
    l.width = 767;
    l.height = 423;
    l.gridName = QStringLiteral("ehgDistributors");
    l.queryName = QStringLiteral("aqDistributors");
    l.sourceName = QStringLiteral("dsDistributors");
    l.selectLine = QString::fromLatin1(sql::DistributorListSelect);
    l.codeOrderLine = QString::fromLatin1(sql::DistributorListOrderById);
    // The code column comes first, so the base makes it the key field and the column marked on
    // showing.
    l.columns = {
        {IdDistributor, QStringLiteral("Код Дистрибьютора"), 125, Qt::AlignCenter, false},
        {Fio, QStringLiteral("ФИО"), 142, Qt::AlignLeft | Qt::AlignVCenter, false},
        {Address, QStringLiteral("Адрес"), 224, Qt::AlignLeft | Qt::AlignVCenter, false},
        {Phone, QStringLiteral("Телефон"), 106, Qt::AlignCenter, false},
        {Birthday, QStringLiteral("День рождения"), 0, Qt::AlignCenter, false},
    };
    l.fields = {FieldDef::data(Birthday, FieldType::DateTime, QStringLiteral("shortdate"))};
    return l;
}

} // namespace

// aqDistributors is the base's query under its own name. The procedures take parameters by
// position: insert takes the four entry values, update takes the same four plus the code at index
// 4, and delete takes only the code.
TfmDistributorList::TfmDistributorList(QWidget *parent)
    : SortableListForm(distributorsLayout(), parent)
    , aqDistributors(query())
    , aspInsert(new StoredProc(QStringLiteral("aspInsert"), QString::fromLatin1(sql::DistributorInsertProc),
                               {{QStringLiteral("P_FIO"), FieldType::Text},
                                {QStringLiteral("P_ADDRESS"), FieldType::Text},
                                {QStringLiteral("P_PHONE"), FieldType::Text},
                                {QStringLiteral("P_BIRTHDAY"), FieldType::DateTime}},
                               this))
    , aspUpdate(new StoredProc(QStringLiteral("aspUpdate"), QString::fromLatin1(sql::DistributorUpdateProc),
                               {{QStringLiteral("P_FIO"), FieldType::Text},
                                {QStringLiteral("P_ADDRESS"), FieldType::Text},
                                {QStringLiteral("P_PHONE"), FieldType::Text},
                                {QStringLiteral("P_BIRTHDAY"), FieldType::DateTime},
                                {QStringLiteral("P_ID_DISTRIBUTOR"), FieldType::Integer}},
                               this))
    , aspDelete(new StoredProc(QStringLiteral("aspDelete"), QString::fromLatin1(sql::DistributorDeleteProc),
                               {{QStringLiteral("P_ID_DISTRIBUTOR"), FieldType::Integer}}, this))
{
}

void TfmDistributorList::setEntryParams(StoredProc *proc, const DistributorEntry &entry)
{
    proc->setParam(0, entry.fio);
    // The address lines become one text here, and AddressBox::split turns it back into lines when
    // a row is read for change.
    proc->setParam(1, AddressBox::join(entry.address));
    // An empty phone is stored as NoPhone; sbChangeClick and takeStored turn it back into an empty
    // field.
    proc->setParam(2, entry.phone.isEmpty() ? QString::fromUtf8(NoPhone) : entry.phone);
    // When there is no birthday, a null QVariant is passed.
    proc->setParam(3, entry.birthday ? QVariant::fromValue(*entry.birthday) : QVariant());
}

void TfmDistributorList::sbAddClick()
{
    // ui::required takes the dialog that setEditDialog must have set; the text names the link
    // being required.
    TfmDistributorEdit *dialog = ui::required(m_editDialog, "TfmDistributorList → TfmDistributorEdit");
    dialog->prepareAdd();
    // The lambda reads dialog->entry() on each try, so a retry after a refusal stores what the
    // user typed since.
    const bool stored = editUntilStored(dialog, [&] {
        setEntryParams(aspInsert, dialog->entry());
        aspInsert->execute();
    });
    if (stored)
        reReadAfterAdd();
}

// These stored field values are what changeUntilStored and removeUnchanged check the store
// against. The titles label the fields in their messages.
record::Record TfmDistributorList::currentRecord() const
{
    return {QStringLiteral("DISTRIBUTOR"), IdDistributor, aqDistributors->asInteger(IdDistributor),
            {{Fio, QStringLiteral("ФИО"), FieldType::Text, aqDistributors->value(Fio)},
             {Address, QStringLiteral("Адрес"), FieldType::Text, aqDistributors->value(Address)},
             {Phone, QStringLiteral("Телефон"), FieldType::Text, aqDistributors->value(Phone)},
             {Birthday, QStringLiteral("Дата рождения"), FieldType::DateTime, aqDistributors->value(Birthday)}}};
}

void TfmDistributorList::sbChangeClick()
{
    TfmDistributorEdit *dialog = ui::required(m_editDialog, "TfmDistributorList → TfmDistributorEdit");
    // The check comes before prepareChange, so the dialog is filled from the renewed row, never
    // from a vanished one.
    if (!currentRowStillStored(QStringLiteral("Дистрибьютор удалён другим пользователем")))
        return;
    const int idDistributor = aqDistributors->asInteger(IdDistributor);
    const QString phone = aqDistributors->asString(Phone);
    dialog->prepareChange(idDistributor,
                          {aqDistributors->asString(Fio),
                           AddressBox::split(aqDistributors->asString(Address)),
                           phone == QString::fromUtf8(NoPhone) ? QString() : phone,
                           aqDistributors->asDateTime(Birthday)});
    // Another program's change of the fields meanwhile comes into the
    // dialog when the user takes the stored values.
    const auto takeStored = [&](const QList<record::Field> &stored, const QList<int> &changed) {
        // The lambda starts from the dialog's current entry and overwrites only the fields listed
        // in changed, matched by column. If only the phone changed in the store, the user's other
        // edits stay.
        DistributorEntry entry = dialog->entry();
        for (int i : changed) {
            const QVariant &v = stored[i].value;
            if (stored[i].column == Fio)
                entry.fio = v.toString();
            else if (stored[i].column == Address)
                entry.address = AddressBox::split(v.toString());
            else if (stored[i].column == Phone)
                entry.phone = v.toString() == QString::fromUtf8(NoPhone) ? QString() : v.toString();
            else if (stored[i].column == Birthday)
                entry.birthday = v.isNull() ? std::nullopt : std::optional<DateTime>(v.value<DateTime>());
        }
        dialog->prepareChange(idDistributor, entry);
    };
    const ui::SaveResult result = ui::changeUntilStored(
        this, dialog, aspUpdate->connection(), currentRecord(), QStringLiteral("Дистрибьютор"), takeStored, [&] {
            setEntryParams(aspUpdate, dialog->entry());
            // The code goes at index 4, after the four entry parameters that setEntryParams
            // filled.
            aspUpdate->setParam(4, idDistributor);
            aspUpdate->execute();
        });
    // Stored keeps the row number. Gone re-reads as after a delete, and any other result leaves
    // the list untouched.
    if (result == ui::SaveResult::Stored)
        reReadAfterChange();
    else if (result == ui::SaveResult::Gone)
        reReadAfterDelete();
}

void TfmDistributorList::sbDeleteClick()
{
    if (!currentRowStillStored(QStringLiteral("Дистрибьютор удалён другим пользователем")))
        return;
    if (!ui::askYesNo(this,
                      QStringLiteral("Вы действительно хотите удалить информацию об этом дистрибьютере? ")))
        return;
    // The code is set before removeUnchanged, whose callback only executes. Cancelled re-reads in
    // place; every other result that returns re-reads as after a delete.
    aspDelete->setParam(0, aqDistributors->asInteger(IdDistributor));
    // A refusal goes to the error box (through the caller); the list is not
    // re-read and the row stays. A distributor changed meanwhile is deleted
    // only when the user confirms again.
    if (ui::removeUnchanged(this, aspDelete->connection(), currentRecord(), QStringLiteral("Дистрибьютор"),
                            [&] { aspDelete->execute(); })
        == ui::SaveResult::Cancelled)
        reReadAfterChange();   // shows what the other program stored
    else
        reReadAfterDelete();
}

} // namespace tarvo
