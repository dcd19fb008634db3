#include "tax/PeriodsUnit.h"

#include "data/DataSet.h"
#include "tax/NspReport.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int ListWidth = 193;
constexpr int VisibleRows = 4;

} // namespace

TfmPeriods::TfmPeriods(QWidget *parent)
    : ui::Form(QStringLiteral("fmPeriods"), QStringLiteral("Введите период"), 301, 173, parent)
    , m_aqPeriods(new DataSet(QStringLiteral("aqPeriods"), this))
{
    NspReport::setUpPeriodList(m_aqPeriods);

    Label1 = new QLabel(QStringLiteral("Квартал"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    dlbPeriods = new QComboBox(this);
    dlbPeriods->setObjectName(QStringLiteral("dlbPeriods"));
    dlbPeriods->setFixedWidth(ListWidth);
    dlbPeriods->setMaxVisibleItems(VisibleRows);
    dlbPeriods->setEditable(false);
    dlbPeriods->setPlaceholderText(QStringLiteral("<не выбранно>"));
    Label1->setBuddy(dlbPeriods);

    rsbOk = ui::FlatButton::ok(this);
    RxSpeedButton2 = ui::FlatButton::cancel(this);
    for (ui::FlatButton *b : {rsbOk, RxSpeedButton2})
        b->setFixedSize(90, 30);

    auto *list = new QVBoxLayout;
    list->setSpacing(2);
    list->addWidget(Label1);
    list->addWidget(dlbPeriods);
    auto *listRow = new QHBoxLayout;
    listRow->addStretch(1);
    listRow->addLayout(list);
    listRow->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(rsbOk);
    buttons->addSpacing(12);
    buttons->addWidget(RxSpeedButton2);
    buttons->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 14, 12, 12);
    main->addLayout(listRow);
    main->addStretch(1);
    main->addLayout(buttons);

    connect(rsbOk, &QToolButton::clicked, this, &QDialog::accept);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    ui::connectGuarded(dlbPeriods, &QComboBox::currentIndexChanged, this, [this](int index) {
        pick(index);
        dlbPeriodsChange();
    });
    // The list shows the periods of the open list, nothing while it is closed.
    connect(m_aqPeriods, &DataSet::reset, this, &TfmPeriods::fillList);
}

QString TfmPeriods::chosenPeriod() const
{
    return dlbPeriods->currentIndex() >= 0 ? dlbPeriods->currentText() : QString();
}

void TfmPeriods::fillList()
{
    QStringList names;
    if (m_aqPeriods->isActive()) {
        const int column = m_aqPeriods->fieldIndex(QStringLiteral("Period"));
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
    if (!m_aqPeriods->isActive() || !m_aqPeriods->locate(QStringLiteral("Period"), name)) {
        const QSignalBlocker block(dlbPeriods);
        dlbPeriods->setCurrentIndex(-1);
    }
}

void TfmPeriods::dlbPeriodsChange()
{
    rsbOk->setEnabled(!chosenPeriod().isEmpty());
}

} // namespace tarvo
