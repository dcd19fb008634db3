/*
 * Builds the advances window and runs its commands. The list query feeds a model and a read-only
 * grid of month, year and amount. Each command opens a dialog's own query, asks for confirmation,
 * then runs a stored procedure or the accrual. Afterwards it reads the list again, stands on its
 * last row and updates the enabled commands through CheckDelete. A StoreFollower reads the list
 * again when a commit changes it. The dialogs and the payment-order holder are set from outside
 * and fetched through ui::required.
 */
#include "tax/AvansUnit.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/StoredProc.h"
#include "tax/AddAvansUnit.h"
#include "tax/AdvanceAccrual.h"
#include "tax/DelAvansUnit.h"
#include "tax/PPRepUnit.h"
#include "tax/TaxFields.h"
#include "tax/TaxSql.h"
#include "ui/DataGrid.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/Required.h"
#include "ui/StoreFollower.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace tarvo {

using namespace fields::tax;

TfmAvans::TfmAvans(QWidget *parent)
    : ui::Form(QStringLiteral("fmAvans"), QStringLiteral("Авансы"), 624, 540, parent)
    , m_aqAvans(new DataSet(QStringLiteral("aqAvans"), this))
    , aspAddAvans(new StoredProc(QStringLiteral("aspAddAvans"), QString::fromLatin1(sql::AddAvansProc), {}, this))
    , aspDelAvans(new StoredProc(QStringLiteral("aspDelAvans"), QString::fromLatin1(sql::DeleteAvansProc), {}, this))
{
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmAvans::FormShow);
    ui::connectGuarded(this, &ui::Form::closing, this, &TfmAvans::FormClose);
    m_aqAvans->setSql({QString::fromLatin1(sql::AvansListSelect)});
    FieldDef id = FieldDef::data(IdAvans, FieldType::Integer);
    id.readOnly = true;
    m_aqAvans->setFieldDefs({
        id,
        FieldDef::data(Data, FieldType::DateTime),
        FieldDef::data(Summa, FieldType::Currency),
        FieldDef::data(Month, FieldType::DateTime, QStringLiteral("mmmm")),
        FieldDef::data(Year, FieldType::DateTime, QStringLiteral("yyyy")),
    });
    m_aqAvans->setKeyField(IdAvans);

    dsAvans = new DataSetModel(m_aqAvans, this);
    dsAvans->setObjectName(QStringLiteral("dsAvans"));
    // Only Month, Year and Summa become model columns, in this order, and the grid's columns 0 to
    // 2 below index them so. Month and Year both show a date, formatted "mmmm" and "yyyy".
    dsAvans->setFields({Month, Year, Summa});

    ehgAvans = new ui::DataGrid(this);
    ehgAvans->setObjectName(QStringLiteral("ehgAvans"));
    ehgAvans->setModel(dsAvans);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    ehgAvans->setColumns({
        ui::GridColumn::make(0, QStringLiteral("Месяц"), 200, centred),
        ui::GridColumn::make(1, QStringLiteral("Год"), 120, centred),
        ui::GridColumn::make(2, QStringLiteral("Сумма"), 200, Qt::AlignRight | Qt::AlignVCenter),
    });
    ehgAvans->setRowIndicatorShown(true);
    ehgAvans->setEditable(false);
    ehgAvans->setAutoSortMarking(false);

    const ui::CommandPanel commands = ui::commandPanel(QStringLiteral("Panel3"), this);
    Panel3 = commands.frame;
    // The buttons are as wide as their captions need.
    sbAdd = ui::panelButton(QStringLiteral("sbAdd"), QStringLiteral("&Начислить Аванс"), Panel3, ui::FitCaption);
    sbDelete = ui::panelButton(QStringLiteral("sbDelete"), QStringLiteral("&Откатить последний аванс"), Panel3,
                               ui::FitCaption);
    sbPrint = ui::panelButton(QStringLiteral("sbPrint"), QStringLiteral("&Распечатать платёжное поручение"), Panel3,
                              ui::FitCaption, ui::FlatButton::Glyph::Print);
    sbBank = ui::panelButton(QStringLiteral("sbBank"), QStringLiteral("Выгрузить в банк..."), Panel3, ui::FitCaption);
    SpeedButton4 = ui::panelButton(QStringLiteral("SpeedButton4"), QStringLiteral("&Выход"), Panel3, ui::FitCaption);

    // Five commands share the panel's width: each may give up the lists'
    // 109 pixels and the room around its caption down to a narrow margin,
    // so that every caption stays whole.
    for (ui::FlatButton *b : {sbAdd, sbDelete, sbPrint, sbBank, SpeedButton4}) {
        // Example: "&Выход" has no icon, so its minimum is the width of "Выход" plus 8. The print
        // button adds its icon's width plus 4.
        const int glyph = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + glyph + 8);
    }

    QHBoxLayout *buttons = commands.row;
    buttons->addWidget(sbAdd);
    buttons->addWidget(sbDelete);
    buttons->addWidget(sbPrint);
    buttons->addWidget(sbBank);
    // The stretch pushes "&Выход" to the right edge, while the other four commands stay packed at
    // the left.
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton4);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(ehgAvans, 1);
    main->addWidget(Panel3);

    ui::connectGuarded(sbAdd, &QToolButton::clicked, this, &TfmAvans::sbAddClick);
    ui::connectGuarded(sbDelete, &QToolButton::clicked, this, &TfmAvans::sbDeleteClick);
    ui::connectGuarded(sbPrint, &QToolButton::clicked, this, &TfmAvans::sbPrintClick);
    ui::connectGuarded(sbBank, &QToolButton::clicked, this, &TfmAvans::sbBankClick);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfmAvans::SpeedButton4Click);
    // The list follows the store: read again, on the same advance, when a
    // commit of this program or another changed it.
    new ui::StoreFollower(this, [this] {
        // The buttons are updated only when renew() returns true.
        if (m_aqAvans->renew())
            CheckDelete();
    });
}

void TfmAvans::FormShow()
{
    // The rule first: a list that fails to open leaves nothing to roll back.
    CheckDelete();
    reopenOnLast();
    // This second call follows the freshly opened list. If the reopening throws, the first call
    // has already set the buttons from the closed list, so roll-back and bank stay disabled.
    CheckDelete();
}

void TfmAvans::FormClose()
{
    // Closing here means the next showing reads the list afresh through FormShow.
    m_aqAvans->close();
}

void TfmAvans::reopenOnLast()
{
    // Closing first makes an already open list read again rather than kept. last() stands on the
    // latest advance, the current row that printing and the bank export use.
    m_aqAvans->close();
    m_aqAvans->open();
    m_aqAvans->last();
}

void TfmAvans::CheckDelete()
{
    // `any` is false for a closed list as well as for an empty one.
    const bool any = m_aqAvans->isActive() && m_aqAvans->rowCount() > 0;
    sbDelete->setEnabled(any);
    // A bank takes no payment order without an advance.
    sbBank->setEnabled(any);
}

void TfmAvans::sbAddClick()
{
    TfmAddAvans *dialog = ui::required(m_addAvans, "TfmAvans → TfmAddAvans");
    DataSet *due = dialog->aqAvans();
    // The guard closes the dialog's query on every way out: nothing due, Cancel, a thrown accrual,
    // or success.
    const auto closeDue = qScopeGuard([due] { due->close(); });
    due->open();
    if (due->isEmpty()) {
        ui::showMessage(this, QStringLiteral("Нет ни одного заказа по которому нужно уплачивать НсП !"));
        return;
    }
    // What the dialog showed is what is accrued, or nothing (see
    // AdvanceAccrual).
    const AdvanceAccrual::Due confirmed{due->asDateTime(NewDate).value_or(DateTime()), due->asMoney(Summ)};
    if (dialog->showModal() != QDialog::Accepted)
        return;
    // If run() throws, the steps below do not run and the list is left as it was.
    AdvanceAccrual(aspAddAvans->connection(), aspAddAvans, confirmed).run();
    // From here the list holds the new advance: the roll-back rule follows
    // it even when the payment order fails.
    const auto rule = qScopeGuard([this] { CheckDelete(); });
    reopenOnLast();
    // Previews the payment order of the current row, which reopenOnLast has just set to the new
    // advance.
    sbPrintClick();
}

void TfmAvans::sbDeleteClick()
{
    TfmDelAvans *dialog = ui::required(m_delAvans, "TfmAvans → TfmDelAvans");
    DataSet *latest = dialog->aqAvans();
    const auto closeLatest = qScopeGuard([latest] { latest->close(); });
    // Opened before showing so the dialog displays the latest advance. The guard above closes it
    // on every exit.
    latest->open();
    if (dialog->showModal() != QDialog::Accepted)
        return;
    // A throw here comes before the guard below, so the list is neither read again nor its rule
    // updated.
    aspDelAvans->execute();
    const auto rule = qScopeGuard([this] { CheckDelete(); });
    reopenOnLast();
}

void TfmAvans::sbPrintClick()
{
    // The payment order is given the list itself, so it works from the row the list stands on.
    ui::required(m_paymentOrder, "TfmAvans → TrepPP")->print(m_aqAvans);
}

void TfmAvans::sbBankClick()
{
    ui::required(m_paymentOrder, "TfmAvans → TrepPP")->exportToBank(m_aqAvans);
}

void TfmAvans::SpeedButton4Click()
{
    close();
}

} // namespace tarvo
