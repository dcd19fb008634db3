/*
 * Gives the shared confirmation form its roll-back design: a red question, the latest-advance
 * query, and that query's Data and Summa fields as the period and amount.
 */
#include "tax/DelAvansUnit.h"

#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

namespace tarvo {

using namespace fields::tax;

namespace {

AvansConfirm::Design delAvansDesign()
{
    AvansConfirm::Design d;
    d.objectName = QStringLiteral("fmDelAvans");
    d.width = 303;
    d.question = QStringLiteral("Удалить авансовый платёж?");
    d.colour = QColor(0xFF, 0x00, 0x00);
    d.select = QString::fromLatin1(sql::LatestAvansSelect);
    d.fields = {FieldDef::data(Data, FieldType::DateTime),
                FieldDef::data(Summa, FieldType::Currency)};
    // Data fills the period box and Summa the amount box.
    d.periodField = Data;
    d.amountField = Summa;
    return d;
}

} // namespace

TfmDelAvans::TfmDelAvans(QWidget *parent)
    : AvansConfirm(delAvansDesign(), parent)
{
}

} // namespace tarvo
