/*
 * Builds the goods list on SortableListForm and supplies its commands. goodsLayout fixes the
 * window, the query and four columns; the constructor adds insert, update and delete procedures
 * and a count query over order lines. Add retries the edit dialog until the entry is stored, and
 * change is checked against the store through ui::changeUntilStored. Delete runs
 * ui::removeUnchanged inside a try; on a DataError, goodInUse asks the count query whether order
 * lines use the good, and the answer chooses the message shown. The list is re-read afterwards
 * unless the delete was cancelled.
 */
#include "directories/SpGoodUnit.h"

#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/StoredProc.h"
#include "directories/DirectoriesFields.h"
#include "directories/DirectoriesSql.h"
#include "directories/GoodEditUnit.h"
#include "ui/Guard.h"
#include "ui/GuardedSave.h"
#include "ui/MessageBoxes.h"
#include "ui/Required.h"

namespace tarvo {

using namespace fields::directories;

namespace {

// The name column has no design width, so the base sizes it for 50 characters; the price column
// gets the default 10.
SortableListForm::Layout goodsLayout()
{
    SortableListForm::Layout l;
    l.objectName = QStringLiteral("fmGoodsList");
    l.caption = QStringLiteral("Товары");
    l.width = 988;
    l.height = 686;
    l.gridName = QStringLiteral("ehgGoods");
    l.queryName = QStringLiteral("aqGoods");
    l.sourceName = QStringLiteral("dsGoods");
    l.selectLine = QString::fromLatin1(sql::GoodListSelect);
    l.codeOrderLine = QString::fromLatin1(sql::GoodListOrderById);
    // The code column comes first, so the base makes it the key field and the column marked on
    // showing.
    l.columns = {
        {IdGood, QStringLiteral("Код товара"), 90, Qt::AlignCenter, false},
        {GoodName, QStringLiteral("Наименование товара"), 0, Qt::AlignLeft | Qt::AlignVCenter, false, 50},
        {Price, QStringLiteral("Цена"), 0, Qt::AlignRight | Qt::AlignVCenter, false},
        {NsP, QStringLiteral("Облагается НсП"), 102, Qt::AlignCenter, true},
    };
    // Price is shown in currency format and NsP as a boolean, which its column draws as a check
    // box.
    l.fields = {FieldDef::data(Price, FieldType::Currency, QStringLiteral("currency")),
                FieldDef::data(NsP, FieldType::Boolean)};
    return l;
}

// The name, price and tax flag: the first three parameters of both
// Good_Insert and Good_Update. The price goes as exact decimal text in
// roubles ("150.5"), never through a double.
void setEntryParams(StoredProc *proc, const GoodEntry &entry)
{
    proc->setParam(0, entry.name);
    proc->setParam(1, QVariant::fromValue(entry.price));
    proc->setParam(2, entry.nsp);
}

} // namespace

// aqGoods is the base's query under its own name, while aqGoodLines is a separate query that only
// goodInUse opens. Update takes the three entry parameters and then the code at index 3.
TfmGoodsList::TfmGoodsList(QWidget *parent)
    : SortableListForm(goodsLayout(), parent)
    , aqGoods(query())
    , aqGoodLines(new DataSet(QStringLiteral("aqGoodLines"), this))
    , aspInsert(new StoredProc(QStringLiteral("aspInsert"), QString::fromLatin1(sql::GoodInsertProc),
                               {{QStringLiteral("P_GOOD_NAME"), FieldType::Text},
                                {QStringLiteral("P_PRICE"), FieldType::Text},
                                {QStringLiteral("P_NsP"), FieldType::Boolean}},
                               this))
    , aspUpdate(new StoredProc(QStringLiteral("aspUpdate"), QString::fromLatin1(sql::GoodUpdateProc),
                               {{QStringLiteral("P_GOOD_NAME"), FieldType::Text},
                                {QStringLiteral("P_PRICE"), FieldType::Text},
                                {QStringLiteral("P_NSP"), FieldType::Boolean},
                                {QStringLiteral("P_ID_GOOD"), FieldType::Integer}},
                               this))
    , aspDelete(new StoredProc(QStringLiteral("aspDelete"), QString::fromLatin1(sql::GoodDeleteProc),
                               {{QStringLiteral("P_ID_GOOD"), FieldType::Integer}}, this))
{
    // The count query's text is set once here; each goodInUse call only sets its IdGood parameter.
    aqGoodLines->setSql({QString::fromLatin1(sql::GoodOrderLinesCount)});
}

void TfmGoodsList::sbAddClick()
{
    TfmGoodEdit *dialog = ui::required(m_editDialog, "TfmGoodsList → TfmGoodEdit");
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

record::Record TfmGoodsList::currentRecord() const
{
    return {QStringLiteral("GOOD"), IdGood, aqGoods->asInteger(IdGood),
            {{GoodName, QStringLiteral("Наименование товара"), FieldType::Text, aqGoods->value(GoodName)},
             {Price, QStringLiteral("Цена"), FieldType::Currency, aqGoods->value(Price)},
             {NsP, QStringLiteral("Облагается НсП"), FieldType::Boolean, aqGoods->value(NsP)}}};
}

void TfmGoodsList::sbChangeClick()
{
    TfmGoodEdit *dialog = ui::required(m_editDialog, "TfmGoodsList → TfmGoodEdit");
    if (!currentRowStillStored(QStringLiteral("Товар удалён другим пользователем")))
        return;
    const int idGood = aqGoods->asInteger(IdGood);
    dialog->prepareChange(idGood, {aqGoods->asString(GoodName), aqGoods->asMoney(Price),
                                   aqGoods->asBoolean(NsP)});
    // The dialog is first filled from the current row; takeStored refills it only when the store's
    // values are taken.
    const auto takeStored = [&](const QList<record::Field> &stored, const QList<int> &changed) {
        // The lambda starts from the dialog's current entry and replaces only the changed fields,
        // matched by column. A null stored price becomes a default Money.
        GoodEntry entry = dialog->entry();
        for (int i : changed) {
            const QVariant &v = stored[i].value;
            if (stored[i].column == GoodName)
                entry.name = v.toString();
            else if (stored[i].column == Price)
                entry.price = v.isNull() ? Money() : v.value<Money>();
            else if (stored[i].column == NsP)
                entry.nsp = v.toBool();
        }
        dialog->prepareChange(idGood, entry);
    };
    const ui::SaveResult result = ui::changeUntilStored(
        this, dialog, aspUpdate->connection(), currentRecord(), QStringLiteral("Товар"), takeStored, [&] {
            setEntryParams(aspUpdate, dialog->entry());
            // The code goes at index 3, after the name, price and tax flag.
            aspUpdate->setParam(3, idGood);
            aspUpdate->execute();
        });
    // Stored keeps the row number. Gone re-reads as after a delete, and any other result leaves
    // the list.
    if (result == ui::SaveResult::Stored)
        reReadAfterChange();
    else if (result == ui::SaveResult::Gone)
        reReadAfterDelete();
}

void TfmGoodsList::sbDeleteClick()
{
    if (!currentRowStillStored(QStringLiteral("Товар удалён другим пользователем")))
        return;
    if (!ui::askYesNo(this, QStringLiteral("Вы действительно хотите удалить информацию об этом товаре? ")))
        return;
    // The code is read before the try, so the DataError handler can still pass it to goodInUse.
    const int idGood = aqGoods->asInteger(IdGood);
    try {
        aspDelete->setParam(0, idGood);
        // A good changed meanwhile is deleted only when the user confirms
        // again; one deleted meanwhile is told.
        if (ui::removeUnchanged(this, aspDelete->connection(), currentRecord(), QStringLiteral("Товар"),
                                [&] { aspDelete->execute(); })
            == ui::SaveResult::Cancelled) {
            // A cancelled delete re-reads in place to show the stored values, and the return skips
            // the re-read as after a delete.
            reReadAfterChange();
            return;
        }
    } catch (const DataError &e) {
        // The refusal the message names is a good that order lines still
        // use; the store is asked about that directly rather than reading its
        // wording. Any other failure (the store cannot be reached, the good
        // is gone) shows the store's own message.
        if (goodInUse(idGood).value_or(false))
            ui::showMessage(this, QStringLiteral("Нельзя удалить  запись т.к. есть подчиненные"));
        else
            ui::showErrorBox(e.message());
    }
    // This is reached after a completed delete, after a Gone result and after any DataError, so a
    // refused delete also re-reads with the cursor on the first row.
    reReadAfterDelete();
}

// The method opens the count query for one code and compares its LineCount with 0: a count of 3
// gives true, and 0 gives false. A DataError gives nullopt, which the caller's value_or(false)
// treats as not in use.
std::optional<bool> TfmGoodsList::goodInUse(int idGood)
{
    try {
        // The query is closed before the parameter is set, so the open below reads with the new
        // code.
        aqGoodLines->close();
        aqGoodLines->setParam(IdGood, idGood);
        aqGoodLines->open();
        const bool inUse = aqGoodLines->asInteger(LineCount) > 0;
        aqGoodLines->close();
        return inUse;
    } catch (const DataError &) {
        // The query is closed on failure too, so the next call starts from a closed query.
        aqGoodLines->close();
        return std::nullopt;
    }
}

} // namespace tarvo
