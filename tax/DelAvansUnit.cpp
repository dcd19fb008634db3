#include "tax/DelAvansUnit.h"

#include "tax/TaxSql.h"

namespace tarvo {

namespace {

AvansConfirm::Design design()
{
    AvansConfirm::Design d;
    d.objectName = QStringLiteral("fmDelAvans");
    d.width = 303;
    d.question = QStringLiteral("Удалить авансовый платёж?");
    d.colour = QColor(0xFF, 0x00, 0x00);
    d.select = QString::fromLatin1(sql::LatestAvansSelect);
    d.fields = {FieldDef::data(QStringLiteral("Data"), FieldType::DateTime),
                FieldDef::data(QStringLiteral("SUMMA"), FieldType::Currency)};
    d.periodField = QStringLiteral("Data");
    d.amountField = QStringLiteral("SUMMA");
    return d;
}

} // namespace

TfmDelAvans::TfmDelAvans(QWidget *parent)
    : AvansConfirm(design(), parent)
{
}

} // namespace tarvo
