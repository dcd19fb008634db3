/*
 * Describes the window asking whether to add the advance due next: the due-advance query gives its
 * month, shown as month and year, and its currency amount, which are also named as the design's
 * period and amount fields.
 */
#include "tax/AddAvansUnit.h"

#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

namespace tarvo {

using namespace fields::tax;

namespace {

AvansConfirm::Design addAvansDesign()
{
    AvansConfirm::Design d;
    d.objectName = QStringLiteral("fmAddAvans");
    d.width = 300;
    d.question = QStringLiteral("Добавить авансовый платёж?");
    d.colour = QColor(0x00, 0x80, 0x00);
    d.select = QString::fromLatin1(sql::DueAvansSelect);
    d.fields = {FieldDef::data(NewDate, FieldType::DateTime, QStringLiteral("mmmm - yyyy года")),
                FieldDef::data(Summ, FieldType::Currency)};
    d.periodField = NewDate;
    d.amountField = Summ;
    return d;
}

} // namespace

TfmAddAvans::TfmAddAvans(QWidget *parent)
    : AvansConfirm(addAvansDesign(), parent)
{
}

} // namespace tarvo
