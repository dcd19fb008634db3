#include "tax/AvansConfirm.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/FlatButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int BoxHeight = 25;

QLabel *boldLabel(const char *name, const QString &text, QWidget *parent, int pointSize = 0)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// A sunken box with a centred text inside.
QFrame *sunkenBox(const char *name, const char *textName, QLabel **text, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setFixedHeight(BoxHeight);
    *text = new QLabel(box);
    (*text)->setObjectName(QString::fromLatin1(textName));
    (*text)->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(*text);
    return box;
}

} // namespace

AvansConfirm::AvansConfirm(const Design &design, QWidget *parent)
    : ui::Form(design.objectName, QStringLiteral("Авансовый платеж налога с продаж"), design.width, 217, parent)
    , m_aqAvans(new DataSet(QStringLiteral("aqAvans"), this))
{
    m_aqAvans->setSql({design.select});
    m_aqAvans->setFieldDefs(design.fields);
    dsAvans = new DataSetModel(m_aqAvans, this);
    dsAvans->setObjectName(QStringLiteral("dsAvans"));
    dsAvans->setFields({design.periodField, design.amountField});

    Label3 = boldLabel("Label3", design.question, this, 12);
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, design.colour);
    Label3->setPalette(palette);
    Label3->setAlignment(Qt::AlignCenter);
    Label1 = boldLabel("Label1", QStringLiteral("Период"), this);
    Panel1 = sunkenBox("Panel1", "DBText1", &DBText1, this);
    Label2 = boldLabel("Label2", QStringLiteral("Сумма"), this);
    Panel2 = sunkenBox("Panel2", "DBText2", &DBText2, this);

    rsbOk = ui::FlatButton::ok(this);
    RxSpeedButton2 = ui::FlatButton::cancel(this);
    for (ui::FlatButton *b : {rsbOk, RxSpeedButton2})
        b->setFixedSize(90, 30);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(rsbOk);
    buttons->addSpacing(12);
    buttons->addWidget(RxSpeedButton2);
    buttons->addStretch(1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 10, 12, 10);
    main->setSpacing(2);
    main->addWidget(Label3);
    main->addSpacing(8);
    main->addWidget(Label1);
    main->addWidget(Panel1);
    main->addSpacing(6);
    main->addWidget(Label2);
    main->addWidget(Panel2);
    main->addStretch(1);
    main->addLayout(buttons);

    connect(rsbOk, &QToolButton::clicked, this, &QDialog::accept);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    // The boxes follow the query's first row as it opens and closes.
    connect(dsAvans, &QAbstractItemModel::modelReset, this, &AvansConfirm::showRow);
    connect(dsAvans, &QAbstractItemModel::dataChanged, this, &AvansConfirm::showRow);
    showRow();
}

QString AvansConfirm::periodText() const
{
    return DBText1->text();
}

QString AvansConfirm::amountText() const
{
    return DBText2->text();
}

void AvansConfirm::showRow()
{
    const bool row = dsAvans->rowCount() > 0;
    DBText1->setText(row ? dsAvans->index(0, 0).data().toString() : QString());
    DBText2->setText(row ? dsAvans->index(0, 1).data().toString() : QString());
}

} // namespace tarvo
