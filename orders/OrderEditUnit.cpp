/*
 * Builds the order header dialog in code and wires its checks. The orders window calls the setters
 * before showing. Showing reads the distributor list afresh and raises the date to the lock date;
 * every change of the date or the distributor reruns CheckOk to enable OK; closing closes the
 * list. After acceptance the caller reads orderDate and distributorKey.
 */
#include "orders/OrderEditUnit.h"

#include "data/DataSet.h"
#include "orders/OrdersFields.h"
#include "orders/OrdersSql.h"
#include "ui/DateEdit.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"
#include "ui/LookupChoice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

using namespace fields::orders;

namespace {

// Fixed widget sizes in pixels: FieldHeight is shared by the number panel, the date field and the
// distributor choice.
constexpr int FieldWidth = 121;
constexpr int FieldHeight = 21;
constexpr int ChoiceWidth = 409;
constexpr int ButtonWidth = 113;
constexpr int ButtonHeight = 27;


} // namespace

TfmOrderEdit::TfmOrderEdit(QWidget *parent)
    : ui::Form(QStringLiteral("fmOrderEdit"), QStringLiteral("Заказ"), 463, 224, parent)
    , aqDistributors(new DataSet(QStringLiteral("aqDistributors"), this))
{
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmOrderEdit::FormShow);
    ui::connectGuarded(this, &ui::Form::closing, this, &TfmOrderEdit::FormClose);
    aqDistributors->setSql({QString::fromLatin1(sql::OrderEditDistributorsSelect),
                            QString::fromLatin1(sql::OrderEditDistributorsOrder)});
    // Only BIRTHDAY gets an explicit definition here, as a date-time.
    aqDistributors->setFieldDefs({FieldDef::data(Birthday, FieldType::DateTime)});

    paOrderNum = new QLabel(this);
    paOrderNum->setObjectName(QStringLiteral("paOrderNum"));
    paOrderNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paOrderNum->setAlignment(Qt::AlignCenter);
    paOrderNum->setFixedSize(FieldWidth, FieldHeight);

    // Created in their tab order: the distributor before the date.
    rlcDistributors = new ui::LookupChoice(this);
    rlcDistributors->setObjectName(QStringLiteral("rlcDistributors"));
    rlcDistributors->setFixedSize(ChoiceWidth, FieldHeight);
    // The choice is keyed by ID_DISTRIBUTOR and lists name, code, phone and address from
    // aqDistributors.
    rlcDistributors->setListSource(aqDistributors, IdDistributor,
                                   {Fio, IdDistributor, Phone, Address});
    deOrderDate = new ui::DateEdit(this);
    deOrderDate->setObjectName(QStringLiteral("deOrderDate"));
    deOrderDate->setFixedSize(FieldWidth, FieldHeight);
    setTabOrder(rlcDistributors, deOrderDate);

    rsbOk = ui::FlatButton::ok(this);
    rsbOk->setFixedSize(ButtonWidth, ButtonHeight);
    RxSpeedButton2 = ui::FlatButton::cancel(this);
    RxSpeedButton2->setFixedSize(ButtonWidth, ButtonHeight);

    QLabel *numberLabel = ui::boldLabel(QStringLiteral("Номер заказа"), this, QStringLiteral("lbOrderNum"));
    QLabel *dateLabel = ui::boldLabel(QStringLiteral("Дата"), this, QStringLiteral("lbOrderDate"));
    dateLabel->setBuddy(deOrderDate);
    QLabel *distributorLabel = ui::boldLabel(QStringLiteral("Дистрибьютор"), this, QStringLiteral("lbDistributor"));
    distributorLabel->setBuddy(rlcDistributors);

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(24);
    top->setVerticalSpacing(2);
    top->addWidget(numberLabel, 0, 0);
    top->addWidget(paOrderNum, 1, 0);
    top->addWidget(dateLabel, 0, 1);
    top->addWidget(deOrderDate, 1, 1);
    top->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(rsbOk);
    buttons->addWidget(RxSpeedButton2);
    buttons->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 10, 16, 12);
    main->setSpacing(2);
    main->addLayout(top);
    main->addSpacing(10);
    main->addWidget(distributorLabel);
    main->addWidget(rlcDistributors);
    main->addStretch(1);
    main->addLayout(buttons);

    // OK accepts and Cancel rejects; the caller reads the entries only when showModal returns
    // Accepted.
    connect(rsbOk, &QToolButton::clicked, this, &QDialog::accept);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    ui::connectGuarded(deOrderDate, &ui::DateEdit::changed, this, &TfmOrderEdit::deOrderDateChange);
    ui::connectGuarded(rlcDistributors, &ui::LookupChoice::changed, this, &TfmOrderEdit::rlcDistributorsChange);
}

void TfmOrderEdit::setOrderNumber(const QString &text)
{
    paOrderNum->setText(text);
}

void TfmOrderEdit::setOrderDate(DateTime date)
{
    // Day 0 is no date: the field then shows today's date.
    deOrderDate->setDate(date.days() == 0.0 ? DateTime::today() : date);
}

void TfmOrderEdit::setDistributorKey(const QVariant &key)
{
    rlcDistributors->setKey(key);
}

void TfmOrderEdit::setLockDate(DateTime lockDate)
{
    m_lockDate = lockDate;
    // A lock date of day 0 removes the calendar's lower bound; any other lock date becomes the
    // earliest day the calendar offers.
    deOrderDate->setCalendarMinimum(lockDate.days() == 0.0 ? std::nullopt : std::optional<DateTime>(lockDate));
}

DateTime TfmOrderEdit::orderDate() const
{
    const std::optional<DateTime> d = deOrderDate->date();
    // The time of day is dropped. A field without a date reads as today, though CheckOk keeps OK
    // disabled in that case.
    return d ? d->dateOnly() : DateTime::today();
}

QVariant TfmOrderEdit::distributorKey() const
{
    return rlcDistributors->key();
}

void TfmOrderEdit::FormShow()
{
    // The list is read afresh; the choice looks up the key it was given. A
    // list that cannot be read leaves no distributor to choose: the date
    // still follows the lock date and "&OK" the entries, and the error is
    // shown once.
    try {
        // Close before open so that the list is read again even when it is still active from an
        // earlier showing.
        aqDistributors->close();
        aqDistributors->open();
    } catch (...) {
        // The date and OK are brought up to date on both paths before the error is passed on.
        showDate();
        throw;
    }
    showDate();
}

void TfmOrderEdit::showDate()
{
    // For example, with the lock date on the 10th and the order dated the 5th, the field is set to
    // the 10th. With no lock date (day 0), dates after day 0 stay as they are.
    if (orderDate() < m_lockDate)
        deOrderDate->setDate(m_lockDate);
    CheckOk();
}

void TfmOrderEdit::FormClose()
{
    aqDistributors->close();
}

void TfmOrderEdit::CheckOk()
{
    const std::optional<DateTime> typed = deOrderDate->date();
    // A text that is no valid date would be taken as today's date: it does
    // not count as a date, just as a blank field does not.
    const bool hasDate = typed && typed->days() != 0.0 && !deOrderDate->isBlank();
    bool distributor = false;
    if (aqDistributors->isActive()) {
        const QVariant key = rlcDistributors->key();
        bool numeric = false;
        // A key such as "12" gives code 12 with numeric true, while an invalid key gives numeric
        // false, so no distributor counts as chosen. The code is compared with the list's current
        // row, so OK needs that row to hold the chosen ID_DISTRIBUTOR.
        const int code = key.isValid() ? key.toString().toInt(&numeric) : 0;
        distributor = numeric && aqDistributors->row() >= 0
                      && code == aqDistributors->asInteger(IdDistributor);
    }
    // OK is enabled only when both the date and the distributor pass.
    rsbOk->setEnabled(hasDate && distributor);
}

} // namespace tarvo
