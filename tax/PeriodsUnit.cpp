/*
 * Runs the period dialog: a combo box of the period names read from m_aqPeriods, refilled whenever
 * that data set is reset or renews its rows and left empty while it is closed. A pick in the combo
 * moves the data set's current row to the first row of that name, and chosen() reads the period
 * from that row, so the combo's text only says whether a choice stands. Every refill and every
 * showing clear the choice and disable OK. After that, each change of choice sets OK from whether
 * a name is chosen.
 */
#include "tax/PeriodsUnit.h"

#include "data/DataSet.h"
#include "tax/NspReport.h"
#include "tax/TaxFields.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo {

using namespace fields::tax;

namespace {

constexpr int ListWidth = 193;
constexpr int VisibleRows = 4;

} // namespace

TfmPeriods::TfmPeriods(QWidget *parent)
    : ui::Form(QStringLiteral("fmPeriods"), QStringLiteral("Введите период"), 301, 173, parent)
    , m_aqPeriods(new DataSet(QStringLiteral("aqPeriods"), this))
{
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmPeriods::FormShow);
    NspReport::setUpPeriodList(m_aqPeriods);

    Label1 = ui::boldLabel(QStringLiteral("Квартал"), this, QStringLiteral("Label1"));

    dlbPeriods = new QComboBox(this);
    dlbPeriods->setObjectName(QStringLiteral("dlbPeriods"));
    dlbPeriods->setFixedWidth(ListWidth);
    dlbPeriods->setMaxVisibleItems(VisibleRows);
    dlbPeriods->setEditable(false);
    dlbPeriods->setPlaceholderText(QStringLiteral("<не выбранно>"));
    Label1->setBuddy(dlbPeriods);

    const ui::OkCancelRow buttons = ui::okCancelRow(this);
    rsbOk = buttons.ok;
    RxSpeedButton2 = buttons.cancel;

    auto *list = new QVBoxLayout;
    list->setSpacing(2);
    list->addWidget(Label1);
    list->addWidget(dlbPeriods);
    auto *listRow = new QHBoxLayout;
    listRow->addStretch(1);
    listRow->addLayout(list);
    listRow->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 14, 12, 12);
    main->addLayout(listRow);
    main->addStretch(1);
    main->addLayout(buttons.row);

    // pick runs first because it may drop the choice back to -1 with signals blocked;
    // dlbPeriodsChange then reads that outcome and disables OK rather than enabling it for a name
    // that was not found.
    ui::connectGuarded(dlbPeriods, &QComboBox::currentIndexChanged, this, [this](int index) {
        pick(index);
        dlbPeriodsChange();
    });
    // The list shows the periods of the open list, nothing while it is closed.
    connect(m_aqPeriods, &DataSet::reset, this, &TfmPeriods::fillList);
    connect(m_aqPeriods, &DataSet::rowsRenewed, this, &TfmPeriods::fillList);
}

QString TfmPeriods::chosenPeriod() const
{
    return dlbPeriods->currentIndex() >= 0 ? dlbPeriods->currentText() : QString();
}

std::optional<Period> TfmPeriods::chosen() const
{
    if (chosenPeriod().isEmpty())
        return std::nullopt;
    return NspReport::currentPeriod(*m_aqPeriods);
}

void TfmPeriods::fillList()
{
    QStringList names;
    if (m_aqPeriods->isActive()) {
        const int column = m_aqPeriods->fieldIndex(PeriodName);
        for (int row = 0; row < m_aqPeriods->rowCount(); ++row)
            names << m_aqPeriods->valueAt(row, column).toString();
    }
    // A list read afresh starts with nothing chosen.
    const QSignalBlocker block(dlbPeriods);
    dlbPeriods->clear();
    dlbPeriods->addItems(names);
    dlbPeriods->setCurrentIndex(-1);
    rsbOk->setEnabled(false);
}

void TfmPeriods::FormShow()
{
    const QSignalBlocker block(dlbPeriods);
    dlbPeriods->setCurrentIndex(-1);
    rsbOk->setEnabled(false);
}

void TfmPeriods::pick(int index)
{
    if (index < 0)
        return;
    const QString name = dlbPeriods->itemText(index);
    // A closed list or a name no longer in it leaves the data set's row unmoved, so the combo goes
    // back to no choice, blocked so that pick is not entered again.
    if (!m_aqPeriods->isActive() || !m_aqPeriods->locate(PeriodName, name)) {
        const QSignalBlocker block(dlbPeriods);
        dlbPeriods->setCurrentIndex(-1);
    }
}

void TfmPeriods::dlbPeriodsChange()
{
    rsbOk->setEnabled(!chosenPeriod().isEmpty());
}

} // namespace tarvo
