/*
 * Builds the goods dialog on the shared EditDialog frame: the sales tax flag, the name and the
 * price in tab order, with the code and button rows. CheckOk enables "&OK" only with a name, a
 * price text and a decided flag. It runs on each showing and on every change of the three fields.
 * Every field's keys pass the dialog's Enter filter.
 */
#include "directories/GoodEditUnit.h"

#include "ui/Guard.h"
#include "ui/CurrencyEdit.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/TriStateCheckBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr int PriceWidth = 121;
}

TfmGoodEdit::TfmGoodEdit(QWidget *parent)
    : EditDialog(QStringLiteral("fmGoodEdit"), QStringLiteral("Товар"), 399, 178, parent)
{
    // Recheck "&OK" each time the dialog is shown, after the list has filled the fields.
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmGoodEdit::FormShow);
    // Created in their tab order: the flag, the name, the price.
    cbNsP = new ui::TriStateCheckBox(QStringLiteral("Облагается НсП"), this);
    cbNsP->setObjectName(QStringLiteral("cbNsP"));
    cbNsP->setFont(ui::boldFont());
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(NameLength);
    cePrice = new ui::CurrencyEdit(this);
    cePrice->setObjectName(QStringLiteral("cePrice"));
    cePrice->setFixedWidth(PriceWidth);
    setTabOrder(cbNsP, edName);
    setTabOrder(edName, cePrice);

    QLabel *nameLabel = ui::boldLabel(QStringLiteral("Наименование"), this, QStringLiteral("lbName"));
    nameLabel->setBuddy(edName);
    QLabel *priceLabel = ui::boldLabel(QStringLiteral("Цена"), this, QStringLiteral("lbPrice"));
    priceLabel->setBuddy(cePrice);

    auto *price = new QVBoxLayout;
    price->setSpacing(2);
    price->addWidget(priceLabel);
    price->addWidget(cePrice);
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(24);
    priceRow->addLayout(price);
    priceRow->addWidget(cbNsP, 0, Qt::AlignBottom);
    priceRow->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 6, 8, 8);
    main->setSpacing(2);
    main->addWidget(codeRow());
    main->addSpacing(2);
    main->addWidget(nameLabel);
    main->addWidget(edName);
    main->addSpacing(6);
    main->addLayout(priceRow);
    main->addStretch(1);
    main->addLayout(buttonRow());

    for (QWidget *field : {static_cast<QWidget *>(cbNsP), static_cast<QWidget *>(edName),
                           static_cast<QWidget *>(cePrice)})
        previewKeys(field);
    // A move to or from undecided changes whether "&OK" may be enabled.
    connect(cbNsP, &QCheckBox::stateChanged, this, &TfmGoodEdit::CheckOk);
    connect(edName, &QLineEdit::textChanged, this, &TfmGoodEdit::cePriceChange);
    // The price text, not its value, is watched. Typing a first digit into an empty field enables
    // "&OK" even when the amount stays zero.
    connect(cePrice, &ui::CurrencyEdit::valueTextChanged, this, &TfmGoodEdit::cePriceChange);

    prepareAdd();
}

void TfmGoodEdit::prepareAdd()
{
    hideCode();
    // A zero amount shows as an empty field, which keeps "&OK" disabled until a price is typed.
    cePrice->setValue(Money());
    // Partially checked is the undecided state that CheckOk refuses.
    cbNsP->setCheckState(Qt::PartiallyChecked);
    edName->clear();
}

void TfmGoodEdit::prepareChange(int idGood, const GoodEntry &good)
{
    showCode(idGood);
    cePrice->setValue(good.price);
    cbNsP->setCheckState(good.nsp ? Qt::Checked : Qt::Unchecked);
    edName->setText(good.name);
}

GoodEntry TfmGoodEdit::entry() const
{
    // Only a checked flag gives true. An undecided flag would give false, but "&OK" cannot be
    // pressed while it is undecided.
    return {edName->text(), cePrice->value(), cbNsP->checkState() == Qt::Checked};
}

void TfmGoodEdit::FormShow()
{
    CheckOk();
}

void TfmGoodEdit::cePriceChange()
{
    CheckOk();
}

void TfmGoodEdit::CheckOk()
{
    // An empty price text, not a zero price, keeps "&OK" disabled.
    rsbOk->setEnabled(!edName->text().isEmpty() && !cePrice->isTextEmpty() && !cbNsP->isUndecided());
}

} // namespace tarvo
